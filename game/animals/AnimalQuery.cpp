/*
 * Answers questions about the player's animals from the shared game data and configuration, and
 * orders and marks the animal lists. The lookups by id return zero, null or a none value when
 * nothing is found, and the larger checks build on that. Sorting works on small keys made once per
 * entry, and merging is judged by equal model and star below the highest star. The new marks are
 * written to the draw data and star upgrades are queued as a request; the rest changes no shared
 * data.
 */
#include "game/animals/AnimalQuery.h"

#include <algorithm>

#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/Animal.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/DrawArena.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

using Core::Model::Animal::AnimalData;
using Core::Model::WorldV2::RoleConfig::AnimalStarConfig;
using Core::Model::WorldV2::RoleConfig::AnimalStarReqRule;

namespace {

int64_t StatOf(const Vantor::Observables::Runtime::ObservableDictionary<int32_t, int64_t>& map, int32_t career) {
    const int64_t* found = map.Find(career);
    return found ? *found : 0;
}

// The sort keys of one entry, compared descending field by field; `index` keeps equal keys in
// list order (the sort is stable).
struct Key {
    // The three flags outrank everything else, so a caller lifts a group to the front by setting
    // one. Left at 0, they leave the standard order of rarity, star, model and id.
    uint8_t first = 0, second = 0, third = 0;
    int32_t rarity = 0, star = 0, model = 0, id = 0;
    uint32_t index = 0;
};

bool Before(const Key& a, const Key& b) {
    if (a.first != b.first) return a.first > b.first;
    if (a.second != b.second) return a.second > b.second;
    if (a.third != b.third) return a.third > b.third;
    if (a.rarity != b.rarity) return a.rarity > b.rarity;
    if (a.star != b.star) return a.star > b.star;
    if (a.model != b.model) return a.model > b.model;
    return a.id > b.id;
}

Key StandardKey(const AnimalData* animal, uint32_t index) {
    Key k;
    k.index = index;
    // An entry without an animal keeps zero in every compared field, but its index is already set,
    // so it still reaches the result.
    if (!animal) return k;
    k.rarity = AnimalQuery::GetRarity(animal->modelId);
    k.star = animal->star;
    k.model = animal->modelId;
    k.id = animal->id;
    return k;
}

// Expects one key for each entry, holding that entry's position. Sorting keys rather than entries
// means rarity is looked up once per entry instead of in each comparison. The keys must arrive in
// list order for ties to stay in list order.
template <class T>
std::vector<T> Ordered(const std::vector<T>& in, std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), Before);
    std::vector<T> out;
    out.reserve(in.size());
    for (const Key& k : keys) out.push_back(in[k.index]);
    return out;
}

// Per item: whether another item of the list has its model and star, below the highest star.
std::vector<uint8_t> MergeableFlags(const std::vector<AnimalQuery::Item>& items) {
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    std::vector<std::pair<uint64_t, uint32_t>> groups;
    groups.reserve(items.size());
    for (uint32_t i = 0; i < items.size(); ++i) {
        const AnimalData* a = items[i] ? items[i]->Animal.get() : nullptr;
        // Without a star configuration the highest star is 0, so no animal of star 0 or more is
        // grouped.
        if (!a || a->star >= maxStar) continue;
        // The model fills the high half and the star the low half, so equal keys mean the same
        // model and star. The casts through uint32_t stop a negative star from spreading its sign
        // into the model's half.
        groups.emplace_back((uint64_t(uint32_t(a->modelId)) << 32) | uint32_t(a->star), i);
    }
    std::sort(groups.begin(), groups.end());
    std::vector<uint8_t> flags(items.size(), 0);
    // Walks the runs of equal keys. For stars 2, 2 and 3 of model 7 the first run has two members
    // and both are flagged; the last stands alone and stays 0.
    for (size_t i = 0; i < groups.size();) {
        size_t j = i;
        while (j < groups.size() && groups[j].first == groups[i].first) ++j;
        if (j - i >= 2)
            for (size_t k = i; k < j; ++k) flags[groups[k].second] = 1;
        i = j;
    }
    return flags;
}

}  // namespace

Core::Model::Animal::AnimalDataBundle& AnimalQuery::GetAnimalData() { return *GameData::User().animal; }
Core::Model::DrawCard::DrawCardDataBundle& AnimalQuery::GetDrawCardData() { return *GameData::User().drawCardInfo; }

// A configuration set in RoleConfig takes precedence over the loaded tables. The result is
// borrowed, so it must not be kept across a configuration change.
const AnimalStarConfig* AnimalQuery::GetStarConfig() {
    if (RoleConfig) return RoleConfig->animalStarCfg.get();
    const auto roles = GameData::Config().role();  // kept by the configuration tables
    return roles ? roles->animalStarCfg.get() : nullptr;
}

int32_t AnimalQuery::GetMaxStar() {
    const auto* cfg = GetStarConfig();
    return cfg ? cfg->AnimalMaxStar : 0;
}

std::shared_ptr<AnimalData> AnimalQuery::TryGetAnimal(int32_t animalId) {
    const auto* found = GetAnimalData().animalMap.Find(animalId);
    return found ? *found : nullptr;
}

int64_t AnimalQuery::GetCareerStat(int32_t careerType, const AnimalData& animal) {
    return StatOf(animal.careerStatMap, careerType);
}

int64_t AnimalQuery::GetNextCareerStat(int32_t careerType, const AnimalData& animal) {
    return StatOf(animal.careerNextStatMap, careerType);
}

int64_t AnimalQuery::GetCareerStatById(int32_t careerType, int32_t animalId) {
    auto animal = TryGetAnimal(animalId);
    return animal ? GetCareerStat(careerType, *animal) : 0;
}

int32_t AnimalQuery::GetModelCareerType(int32_t modelId) {
    const auto* found = GetAnimalData().viewAnimal.Find(modelId);
    return found && *found ? (*found)->careerType : 0;
}

std::shared_ptr<Core::Model::Animal::AnimalCompendium> AnimalQuery::TryGetCompendium(int32_t modelId) {
    const auto* found = GetAnimalData().animalModel.Find(modelId);
    return found ? *found : nullptr;
}

bool AnimalQuery::HasCompendium(int32_t modelId) { return GetAnimalData().animalModel.ContainsKey(modelId); }

int64_t AnimalQuery::GetBestIdleCareerStat(int32_t careerType) {
    // Starting from 0 means that no idle animal and no idle animal with a positive stat both give
    // 0.
    int64_t best = 0;
    for (const auto& [id, animal] : GetAnimalData().animalMap) {
        int32_t element = 0;
        if (!animal || ElementQuery::TryGetAnimalElement(id, element)) continue;
        best = std::max(best, GetCareerStat(careerType, *animal));
    }
    return best;
}

bool AnimalQuery::CanImproveSlot(int32_t elementId) {
    std::shared_ptr<homeland_model::ElementSlotData> slots;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    if (!ElementQuery::TryGetSlots(elementId, slots) || !slots || !ElementDataExtensions::TryGetProfile(elementId, profile) ||
        !profile || !profile->attr)
        return false;
    const int32_t career = profile->attr->effectCareer;
    const auto& owned = GetAnimalData().animalMap;
    const auto& land = HomelandContext::LandDetail;
    const int32_t working = land && land->Data ? land->Data->animalInElementMap.Count() : 0;
    // With a free slot and more animals owned than working, one idle animal with a positive stat
    // for the element's career is enough. The occupied slots are not compared in this case.
    if (ElementQuery::HasFreeSlot(*slots) && working < owned.Count()) {
        for (const auto& [id, animal] : owned) {
            int32_t element = 0;
            if (animal && !ElementQuery::TryGetAnimalElement(id, element) && GetCareerStat(career, *animal) > 0) return true;
        }
        return false;
    }
    const int64_t best = GetBestIdleCareerStat(career);
    for (const auto& entry : slots->slotInfoMap) {
        const int32_t occupant = entry ? entry->occupant.Value() : 0;
        // A slot without an occupant counts as 0, and the comparison is strict, so an equal animal
        // is no improvement. With a best idle stat of 120, occupants of 100 and 150 give true,
        // while 120 and 150 give false.
        if ((occupant == 0 ? 0 : GetCareerStatById(career, occupant)) < best) return true;
    }
    return false;
}

bool AnimalQuery::HasSlotImprovement() {
    const auto& land = HomelandContext::LandDetail;
    if (!land || !land->Data) return false;
    for (const auto& [id, slots] : land->Data->elementSlotMap)
        if (ElementQuery::IsBuilt(id) && CanImproveSlot(id)) return true;
    return false;
}

bool AnimalQuery::HasMergeableAnimals() {
    const int32_t maxStar = GetMaxStar();
    // Uses the same packing of model and star as MergeableFlags. After sorting, two animals that
    // can merge lie side by side, so one search for equal neighbours finds them.
    std::vector<uint64_t> pairs;
    for (const auto& [id, animal] : GetAnimalData().animalMap)
        if (animal && animal->star < maxStar)
            pairs.push_back((uint64_t(uint32_t(animal->modelId)) << 32) | uint32_t(animal->star));
    std::sort(pairs.begin(), pairs.end());
    return std::adjacent_find(pairs.begin(), pairs.end()) != pairs.end();
}

const AnimalStarReqRule* AnimalQuery::TryGetStarRule(int32_t star) {
    const auto* cfg = GetStarConfig();
    if (!cfg) return nullptr;
    const auto* found = cfg->AnimalStarReqRuleMap.Find(star);
    return found ? found->get() : nullptr;
}

bool AnimalQuery::IsMaterialStar(int32_t targetStar, int32_t candidateStar) {
    const auto* rule = TryGetStarRule(targetStar);
    return rule && rule->ReqAnimalStar == candidateStar;
}

int32_t AnimalQuery::GetRarity(int32_t modelId) {
    constexpr auto kNone = static_cast<int32_t>(AnimalRarity::None);
    if (!ConfigTables::Res) return kNone;
    const auto* found = ConfigTables::Res->assetsModel.Find(modelId);
    return found && *found ? (*found)->rarity : kNone;
}

std::vector<std::shared_ptr<AnimalData>> AnimalQuery::SortAnimals(const std::vector<std::shared_ptr<AnimalData>>& animals) {
    std::vector<Key> keys;
    keys.reserve(animals.size());
    for (uint32_t i = 0; i < animals.size(); ++i) keys.push_back(StandardKey(animals[i].get(), i));
    return Ordered(animals, keys);
}

std::vector<AnimalQuery::Item> AnimalQuery::SortListItems(const std::vector<Item>& items) {
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (uint32_t i = 0; i < items.size(); ++i) keys.push_back(StandardKey(items[i] ? items[i]->Animal.get() : nullptr, i));
    return Ordered(items, keys);
}

// The set holds plain pointers to the caller's items, valid only as long as those items live.
// Empty entries are never flagged, so it contains no null.
AnimalQuery::ItemSet AnimalQuery::GetMergeableItems(const std::vector<Item>& items) {
    const auto flags = MergeableFlags(items);
    ItemSet out;
    for (size_t i = 0; i < items.size(); ++i)
        if (flags[i]) out.insert(items[i].get());
    return out;
}

std::vector<AnimalQuery::Item> AnimalQuery::SortForUpgrade(const std::vector<Item>& items, ItemSet* mergeable) {
    const auto flags = MergeableFlags(items);
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (uint32_t i = 0; i < items.size(); ++i) {
        Key k = StandardKey(items[i] ? items[i]->Animal.get() : nullptr, i);
        k.first = flags[i];
        keys.push_back(k);
    }
    if (mergeable) {
        // Cleared first, so a set reused between calls keeps no entries of an older list.
        mergeable->clear();
        for (size_t i = 0; i < items.size(); ++i)
            if (flags[i]) mergeable->insert(items[i].get());
    }
    return Ordered(items, keys);
}

// Four groups result, each in standard order: usable material, the target itself, other mergeable
// entries, then the rest. If the target is not in the list, the first two are empty and the order
// equals that of SortForUpgrade.
std::vector<AnimalQuery::Item> AnimalQuery::SortForMaterialPick(const std::vector<Item>& items, int32_t targetId) {
    const AnimalListItemData* target = nullptr;
    for (const auto& item : items)
        if (item && item->Animal && item->Animal->id == targetId) {
            target = item.get();
            break;
        }
    const auto flags = MergeableFlags(items);
    const AnimalData* t = target ? target->Animal.get() : nullptr;
    const AnimalStarReqRule* rule = t ? TryGetStarRule(t->star) : nullptr;
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (uint32_t i = 0; i < items.size(); ++i) {
        const AnimalListItemData* item = items[i].get();
        const AnimalData* a = item ? item->Animal.get() : nullptr;
        Key k = StandardKey(a, i);
        // The target cannot be its own material. When the rule asks for star 2 and the target is
        // model 7, only other entries of model 7 at star 2 get this flag.
        k.first = a && t && rule && item != target && a->modelId == t->modelId && a->star == rule->ReqAnimalStar;
        k.second = item && item == target;
        k.third = flags[i];
        keys.push_back(k);
    }
    return Ordered(items, keys);
}

void AnimalQuery::SendUpgradeStar(const std::vector<request::UpdateAnimal>& updates) {
    request::AnimalUpgradeStarReq req;
    // All updates travel in one request. The local animals keep their stars here.
    for (const auto& u : updates) *req.add_updateanimalstar() = u;
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("animal.upgrade.star", &req));
}

// Only id, model and star are taken from the message; the career stat maps stay as constructed.
std::shared_ptr<AnimalData> AnimalQuery::ToAnimalData(const response::AnimalInfo& info) {
    auto animal = std::make_shared<AnimalData>();
    animal->id = info.id();
    animal->modelId = info.modelid();
    animal->star = info.star();
    return animal;
}

// The stored 0 is not read here: IsNew tests only whether the id is present, so marking an animal
// twice still leaves one mark.
void AnimalQuery::MarkNew(int32_t animalId) { GetDrawCardData().newAnimal.SetItem(animalId, 0); }

void AnimalQuery::ClearNewMark(int32_t animalId) {
    auto& marks = GetDrawCardData().newAnimal;
    if (marks.ContainsKey(animalId)) marks.Remove(animalId);
}

void AnimalQuery::ClearAllNewMarks() { GetDrawCardData().newAnimal.Clear(); }

bool AnimalQuery::IsNew(int32_t animalId) { return GetDrawCardData().newAnimal.ContainsKey(animalId); }
