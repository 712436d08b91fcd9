/*
 * Rolls products for homeland producers, counts what is harvested from them and moves them from
 * stage to stage. ElementProductLogic picks a group object by the element's group type and passes
 * the element on; the group objects work on the product records of HomelandContext::LandDetail,
 * which they look up by element id. A stage ends by time, when ScheduleStageEnd finds its end
 * reached, or by harvest, when IsFinished holds; both ways lead to NextStage. Init has to hand
 * over the timers before elements are set up, because InitElement is what arms them.
 */
#include "game/homeland/ProductGroups.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/InputTextUtil.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementLookups.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/TimerService.h"
#include "game/app/ConfigTables.h"
#include "model/ElementConfig.h"
#include "model/RoleBird.h"
#include "protocol/model/ItemKey.h"
#include "protocol/model/ModelConstants.h"

using namespace homeland_model;
using ::Core::Model::WorldV2::Element::ElementProductData;
using ::Core::Model::WorldV2::Element::ProductGroupStageData;
using ::Core::Model::WorldV2::ElementConfig::ProductStageDetailCfg;

namespace {
// Null while no land with product data is present. The pointer is borrowed from the current
// LandDetail, so callers fetch it again for each operation and do not store it.
ElementProductData* Products() {
    auto d = HomelandContext::LandDetail;
    return d && d->LocalData && d->LocalData->eleProduct ? d->LocalData->eleProduct.get() : nullptr;
}
// The shared copy keeps the record alive for the caller even if the map entry is replaced
// meanwhile, as CreateStage does with SetItem.
std::shared_ptr<ProductStageData> StageOf(int32_t id) {
    std::shared_ptr<ProductStageData> data;
    ElementDataExtensions::TryGetProductStage(id, data);
    return data;
}
// Without a shared copy, for the read-mostly paths of a harvest.
ProductStageData* StageAt(int32_t id) { return element_lookups::FindProductStage(id); }
// Null when the profile has no stages, the number is unknown or its entry is empty; callers take
// that as "no such stage".
[[gnu::always_inline]] inline const ProductStageDetailCfg* StageCfg(const ElementInfoProfile& profile, int32_t stage) {
    if (!profile.attr || !profile.attr->productStage) return nullptr;
    const auto* cfg = profile.attr->productStage->productStages.Find(stage);
    return cfg && *cfg ? cfg->get() : nullptr;
}
int32_t GroupIdOf(const ElementInfoProfile& profile) { return profile.basic ? profile.basic->groupId : 0; }
int32_t InitStageOf(const ElementInfoProfile& profile) {
    return profile.attr && profile.attr->init ? profile.attr->init->initStage : 0;
}
// Holds every member the land lists for the group, built or not; callers that want built ones
// filter with LevelOf.
const engine::HashSet<int32_t>* MembersOf(int32_t groupId) {
    auto d = HomelandContext::LandDetail;
    return d ? d->ElementsByGroup.Find(groupId) : nullptr;
}
// Gives -1 when the element or its level is not there, so a test for `> 0` leaves out both missing
// and unbuilt elements.
int32_t LevelOf(int32_t id) {
    std::shared_ptr<ElementData> e;
    if (!ElementDataExtensions::TryGetElementData(id, e) || !e || !e->levelStage) return -1;
    return e->levelStage->lv.Value();
}
// Takes what the take map asks of each slot, bounded by what is left; `put(key, count)` gets the
// items for the taken units when `give` holds. True: a slot still holds units after it (false:
// none does, or the slots were not looked at).
template <class Put>
[[gnu::always_inline]] inline bool TakeUnits(ProductStageData& data, const ElementProductLogic::TakeMap& takeMap, bool give, Put&& put) {
    if (takeMap.empty()) return false;
    bool open = false;
    for (const auto& [slot, info] : data.productInfoMap) {
        if (!info) continue;
        const int32_t cnt = info->productCnt.Value(), all = info->allProductCnt.Value();
        if (cnt >= all) continue;
        auto want = takeMap.find(slot);
        // The request is cut to what is left: with 3 of 5 units taken, a want of 4 takes 2 and
        // fills the slot, while a want of 1 leaves a unit and sets `open`. Slots missing from the
        // take map count as a want of 0 but still keep the stage open.
        const int32_t n = want == takeMap.end() ? 0 : std::clamp(want->second, 0, all - cnt);
        if (n < all - cnt) open = true;
        if (n == 0) continue;
        info->productCnt.SetValue(cnt + n);
        // A unit stands for `preResCnt` items, so 2 units at 3 each give 6. The product is widened
        // to 64 bits before multiplying so that it cannot overflow 32.
        if (give) put(info->resId, static_cast<int64_t>(info->preResCnt) * n);
    }
    return open;
}
void TakeUnits(ProductStageData& data, const ElementProductLogic::TakeMap& takeMap, bool give,
               std::vector<public_::Item>& products) {
    TakeUnits(data, takeMap, give, [&](int32_t key, int64_t count) { products.push_back(protocol::ItemFromKey(key, count)); });
}
[[gnu::always_inline]] inline bool TakeUnits(ProductStageData& data, const ElementProductLogic::TakeMap& takeMap, bool give,
                                             ElementProductLogic::Taken& taken) {
    return TakeUnits(data, takeMap, give, [&](int32_t key, int64_t count) { taken.emplace_back(key, count); });
}
}  // namespace

// --- ProductGroupBase ---------------------------------------------------------------------------

void ProductGroupBase::Create(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    if (ElementProductLogic::TryGetProducer(elementId, profile)) CreateStage(profile);
}

int32_t ProductGroupBase::InitialStage(const ElementInfoProfile& profile) { return InitStageOf(profile); }

// Asks the virtual InitialStage where to begin, which lets a stage group place a newcomer at the
// stage the group has reached. Without a config for that stage no record is made.
void ProductGroupBase::CreateStage(const std::shared_ptr<ElementInfoProfile>& profile) {
    auto* products = Products();
    if (!products || !profile->basic) return;
    const auto* cfg = StageCfg(*profile, InitialStage(*profile));
    if (!cfg) return;
    auto data = std::make_shared<ProductStageData>();
    // The record has to be in the map before EnterStage, whose ScheduleStageEnd finds it by
    // element id.
    products->productMap.SetItem(profile->basic->id, data);
    EnterStage(*profile, *data, *cfg);
}

void ProductGroupBase::ResetTaken(ProductStageData& data) {
    for (const auto& [slot, info] : data.productInfoMap)
        if (info) info->productCnt.SetValue(0);
}

void ProductGroupBase::EnterStage(const ElementInfoProfile& profile, ProductStageData& data, const ProductStageDetailCfg& cfg) {
    ResetTaken(data);
    // Products are rolled anew when the config asks for it or the record is still at stage 0;
    // otherwise the old ones carry over with their taken counts back at 0. The test reads the
    // stage being left, so it must come before the stage is set below.
    if (cfg.updateProductFlag || data.stage.Value() == 0) {
        data.productInfoMap.Clear();
        ElementProductLogic::RollProducts(profile, data);
    }
    data.endTime.SetValue(ElementProductLogic::RollStageEndTime(cfg));
    data.stage.SetValue(cfg.stageId);
    // Comes last because it reads the end time just written and may go straight on to NextStage,
    // which reads the stage.
    if (profile.basic) ScheduleStageEnd(profile.basic->id);
}

// An end time of 0 means the stage has no timed end. An end already reached moves the element on
// at once, and since NextStage enters a stage through EnterStage, which calls back here, several
// short stages can pass in one call.
void ProductGroupBase::ScheduleStageEnd(int32_t elementId) {
    auto data = StageOf(elementId);
    if (!data || data->endTime.Value() == 0) return;
    const int64_t remaining = data->endTime.Value() - TimeKit::GetServerTime();
    if (remaining < 1) {
        NextStage(elementId);
        return;
    }
    if (!timers_) return;
    const std::string key = ElementProductLogic::TimerKey(elementId);
    timers_->RemoveTimer(key);  // a stage entered before the old timer's pass
    // The callback does not move the stage itself but comes back here and compares the times
    // again, so a timer that fires early is simply armed for the rest.
    timers_->AddTimer(key, static_cast<float>(remaining), [this, elementId] { ScheduleStageEnd(elementId); });
}

void ProductGroupBase::Resume(int32_t elementId) { ScheduleStageEnd(elementId); }

// Only takes units; the stage stays as it is even when the last one goes. In a stage without
// `isProductFlag` the units are still marked as taken, but `products` stays empty.
void ProductGroupBase::Harvest(int32_t elementId, const ElementProductLogic::TakeMap& takeMap,
                               std::vector<public_::Item>& products) {
    products.clear();
    const ElementInfoProfile* profile = ElementProductLogic::FindProducer(elementId);
    if (!profile) return;
    auto* data = StageAt(elementId);
    if (!data) return;
    const auto* cfg = StageCfg(*profile, data->stage.Value());
    if (!cfg) return;
    TakeUnits(*data, takeMap, cfg->isProductFlag, products);
}

namespace {
// Null means there was nothing to take from: no producer or no record. A record whose stage has no
// config is returned untouched with `open` false, which leaves it to the caller to ask IsFinished.
[[gnu::always_inline]] inline ProductStageData* BaseTake(const ElementInfoProfile& profile, int32_t elementId,
                                                         const ElementProductLogic::TakeMap& takeMap,
                                                         ElementProductLogic::Taken& taken, bool& open) {
    taken.clear();
    open = false;
    if (!profile.attr || !profile.attr->product || !profile.attr->productStage) return nullptr;  // not a producer
    auto* data = StageAt(elementId);
    if (!data) return nullptr;
    const auto* cfg = StageCfg(profile, data->stage.Value());
    if (!cfg) return data;
    open = TakeUnits(*data, takeMap, cfg->isProductFlag, taken);
    return data;
}
}  // namespace

ProductStageData* ProductGroupBase::Take(const ElementInfoProfile& profile, int32_t elementId,
                                        const ElementProductLogic::TakeMap& takeMap, ElementProductLogic::Taken& taken,
                                        bool& open) {
    return BaseTake(profile, elementId, takeMap, taken, open);
}

// ---- ElementProductLogic: the groups it owns and hands each element to ----

ElementProductLogic::ElementProductLogic() {
    // The None group must exist, since TryGetGroup falls back to it for unknown types and uses the
    // result without a check.
    groups_[public_::GroupTypeNone] = std::make_unique<SingleProductGroup>();
    groups_[public_::GroupTypeStage] = std::make_unique<StageProductGroup>();
    groups_[public_::GroupTypeProduct] = std::make_unique<RandomProductGroup>();
    static_assert(public_::GroupType_MAX < 3, "byType_ holds every group type");
    for (auto& [type, group] : groups_) byType_[type] = group.get();
    // The harvest runs their take inline: neither may have one of its own.
    static_assert(std::is_same_v<decltype(&SingleProductGroup::Take), decltype(&ProductGroupBase::Take)> &&
                  std::is_same_v<decltype(&StageProductGroup::Take), decltype(&ProductGroupBase::Take)>);
    // Set for the types whose Take is the base one, so HarvestAndAdvance can call BaseTake
    // directly. The product type is left out because RandomProductGroup has a Take of its own.
    baseTake_[public_::GroupTypeNone] = baseTake_[public_::GroupTypeStage] = true;
}
ElementProductLogic::~ElementProductLogic() = default;

// While a group has no timers its ScheduleStageEnd still moves on stages that are over, but arms
// nothing for those that end later.
void ElementProductLogic::Init(TimerService* timers) {
    for (auto& [type, group] : groups_) group->SetTimers(timers);
}

// False only when the element has no profile; `group` is then left as it was. A profile without
// basic data counts as group id 0.
bool ElementProductLogic::TryGetGroup(int32_t elementId, IProductGroup*& group) const {
    const auto* profile = ElementDataExtensions::FindProfile(elementId);
    if (!profile) return false;
    const int32_t groupId = profile->basic ? profile->basic->groupId : 0;
    auto it = groups_.find(ElementGroupInfo::ToGroupType(groupId));
    if (it == groups_.end()) it = groups_.find(public_::GroupTypeNone);
    group = it->second.get();
    return true;
}

// An element with a product record goes on where it was, with its end time checked again; one
// without gets a new record. Calling this again for the same element therefore does not replace
// its record.
void ElementProductLogic::InitElement(int32_t elementId) {
    IProductGroup* group = nullptr;
    if (!TryGetGroup(elementId, group)) return;
    std::shared_ptr<ProductStageData> data;
    if (ElementDataExtensions::TryGetProductStage(elementId, data) && data)
        group->Resume(elementId);
    else
        group->Create(elementId);
}

void ElementProductLogic::Harvest(int32_t elementId, const TakeMap& takeMap, std::vector<public_::Item>& products) {
    products.clear();
    IProductGroup* group = nullptr;
    if (!TryGetGroup(elementId, group)) return;
    group->Harvest(elementId, takeMap, products);
}

bool ElementProductLogic::TryStartProducing(int32_t elementId) {
    IProductGroup* group = nullptr;
    return TryGetGroup(elementId, group) && group && group->TryStartProducing(elementId);
}

bool ElementProductLogic::TryStopProducing(int32_t elementId) {
    IProductGroup* group = nullptr;
    return TryGetGroup(elementId, group) && group && group->TryStopProducing(elementId);
}

// The second step after Harvest, which leaves the stage alone. HarvestAndAdvance does both in one
// pass.
void ElementProductLogic::AdvanceIfFinished(int32_t elementId) {
    IProductGroup* group = nullptr;
    if (TryGetGroup(elementId, group) && group->IsFinished(elementId)) group->NextStage(elementId);
}

// Here, beside the groups' take, so that the base groups' take is inlined.
[[gnu::flatten]] ProductStageData* ElementProductLogic::HarvestAndAdvance(int32_t elementId, const TakeMap& takeMap, Taken& taken) {
    const auto* profile = element_lookups::FindProfile(elementId);
    if (!profile) {
        taken.clear();
        return StageAt(elementId);
    }
    auto type = ElementGroupInfo::ToGroupType(profile->basic ? profile->basic->groupId : 0);
    // Guards the index into `byType_` and `baseTake_`, with the same fallback as TryGetGroup.
    if (type < 0 || type >= 3) type = public_::GroupTypeNone;
    IProductGroup* group = byType_[type];
    // The stage the take walked is still the element's: its walk already relies on the records
    // staying put while it writes the counts. Moving on to the next stage may replace records.
    bool open = false;
    ProductStageData* data = baseTake_[type] ? BaseTake(*profile, elementId, takeMap, taken, open)
                                             : group->Take(*profile, elementId, takeMap, taken, open);
    // Units left in a slot already rule out a finished stage, so `open` spares the second walk
    // over the slots and the look at the clock.
    if (data && (open || !group->IsFinished(elementId, *data))) return data;
    // With a record at hand the line above has already found it finished; without one the group is
    // asked by id.
    if (data || group->IsFinished(elementId)) group->NextStage(elementId);
    // Looked up again because NextStage may have replaced what `data` points to.
    return StageAt(elementId);
}

bool ProductGroupBase::IsFinished(int32_t elementId) {
    const auto* data = StageAt(elementId);
    return data && ProductGroupBase::IsFinished(elementId, *data);
}

bool ProductGroupBase::IsFinished(int32_t, const ProductStageData& data) {
    return ElementProductLogic::IsAllTaken(data) && !ElementProductLogic::IsGrowing(data);  // the clock only when all is taken
}

// Follows the `nextStage` of the current config. When that is 0 or has no config, the element
// keeps its stage and end time and only the taken counts go back to 0.
void ProductGroupBase::NextStage(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    if (!ElementProductLogic::TryGetProducer(elementId, profile)) return;
    auto data = StageOf(elementId);
    if (!data) return;
    const auto* cur = StageCfg(*profile, data->stage.Value());
    const int32_t next = cur ? cur->nextStage : 0;
    const auto* cfg = next != 0 ? StageCfg(*profile, next) : nullptr;
    if (cfg)
        EnterStage(*profile, *data, *cfg);
    else
        ResetTaken(*data);  // the last stage offers its products again
}

// --- StageProductGroup --------------------------------------------------------------------------

void StageProductGroup::CreateStage(const std::shared_ptr<ElementInfoProfile>& profile) {
    // The base makes the record first, and the group entry is then built from the stage it really
    // entered. The first member of a group creates the entry; later ones find it and leave it
    // alone.
    ProductGroupBase::CreateStage(profile);
    auto* products = Products();
    if (!products || !profile->basic) return;
    auto data = StageOf(profile->basic->id);
    const int32_t groupId = GroupIdOf(*profile);
    if (!data || products->productGroupMap.ContainsKey(groupId)) return;
    const auto* cfg = StageCfg(*profile, data->stage.Value());
    if (!cfg) return;
    auto group = std::make_shared<ProductGroupStageData>();
    group->id = groupId;
    group->stage.SetValueWithoutEvent(data->stage.Value());
    group->nexStage.SetValueWithoutEvent(cfg->nextStage);
    products->productGroupMap.SetItem(groupId, group);
}

// A member that joins late starts at the group's stage, not at its own initial one, so that it
// does not hold the others back.
int32_t StageProductGroup::InitialStage(const ElementInfoProfile& profile) {
    auto* products = Products();
    const std::shared_ptr<ProductGroupStageData>* group = products ? products->productGroupMap.Find(GroupIdOf(profile)) : nullptr;
    return group && *group ? (*group)->stage.Value() : InitStageOf(profile);
}

// The test on the record at hand comes first as the cheap way out; only when it holds is the group
// looked up.
bool StageProductGroup::IsFinished(int32_t elementId, const ProductStageData& data) {
    return ProductGroupBase::IsFinished(elementId, data) && IsFinished(elementId);
}

bool StageProductGroup::IsFinished(int32_t elementId) {
    if (!ProductGroupBase::IsFinished(elementId)) return false;
    std::shared_ptr<ElementInfoProfile> profile;
    auto* products = Products();
    if (!ElementDataExtensions::TryGetProfile(elementId, profile) || !profile || !products) return false;
    const auto* group = products->productGroupMap.Find(GroupIdOf(*profile));
    auto data = StageOf(elementId);
    // A member already in the group's next stage has to wait. With the group at stage 1 and
    // `nexStage` 2, a member in stage 1 may move on, while one in stage 2 is not finished until
    // CheckGroup has set `nexStage` to 3.
    return group && *group && data && data->stage.Value() != (*group)->nexStage.Value();
}

void StageProductGroup::NextStage(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    if (!ElementProductLogic::TryGetProducer(elementId, profile)) return;
    auto data = StageOf(elementId);
    auto* products = Products();
    if (!data || !products) return;
    const int32_t groupId = GroupIdOf(*profile);
    const auto* group = products->productGroupMap.Find(groupId);
    // The target comes from the group and not from the element's own config, which keeps all
    // members on the same path.
    const int32_t next = group && *group ? (*group)->nexStage.Value() : 0;
    const auto* cfg = next != 0 ? StageCfg(*profile, next) : nullptr;
    if (!cfg) {
        ProductGroupBase::ResetTaken(*data);
        return;
    }
    EnterStage(*profile, *data, *cfg);
    // Has to follow EnterStage, as the member that just moved may be the last one the group waited
    // for.
    CheckGroup(groupId);
}

void StageProductGroup::CheckGroup(int32_t groupId) {
    auto* products = Products();
    const auto* members = MembersOf(groupId);
    if (!products || !members) return;
    const auto* found = products->productGroupMap.Find(groupId);
    if (!found || !*found) return;
    auto group = *found;
    const int32_t target = group->nexStage.Value();
    // One member with a record in another stage is enough to keep the group where it is. Members
    // without a record do not count.
    for (int32_t id : *members) {
        auto data = StageOf(id);
        if (data && data->stage.Value() != target) return;
    }
    std::shared_ptr<ElementInfoProfile> profile;
    const ProductStageDetailCfg* cfg = nullptr;
    // Any member's config for the target will do, so the first one found is used.
    for (int32_t id : *members)
        if (ElementDataExtensions::TryGetProfile(id, profile) && profile && (cfg = StageCfg(*profile, target))) break;
    if (!cfg) return;
    // The group takes one step: from stage 1 with `nexStage` 2 it goes to stage 2 with the
    // `nextStage` of stage 2's config, and its members may finish again.
    group->nexStage.SetValue(cfg->nextStage);
    group->stage.SetValue(cfg->stageId);
}

// --- RandomProductGroup -------------------------------------------------------------------------

void RandomProductGroup::Create(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    auto* products = Products();
    if (!ElementProductLogic::TryGetProducer(elementId, profile) || !products) return;
    // A record without products is an idle element. It has to exist before the refill, because
    // StartProducing skips elements without one; whether this element is started is left to the
    // draw.
    if (!products->productMap.ContainsKey(elementId))
        products->productMap.SetItem(elementId, std::make_shared<ProductStageData>());
    RefillGroup(elementId);
}

void RandomProductGroup::Resume(int32_t elementId) {
    // Runs before the refill so that a spell that ended in the meantime is closed first and no
    // longer counts as producing.
    ScheduleStageEnd(elementId);
    RefillGroup(elementId);
}

void RandomProductGroup::RefillGroup(int32_t elementId) {
    // A spell that ends at once can come back here through NextStage; the outer pass decides.
    if (refilling_) return;
    refilling_ = true;
    // Clears the flag on each of the returns below; left set, it would block every later refill.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{refilling_};
    std::shared_ptr<ElementInfoProfile> profile;
    auto d = HomelandContext::LandDetail;
    if (!ElementDataExtensions::TryGetProfile(elementId, profile) || !profile || !d) return;
    const int32_t groupId = GroupIdOf(*profile);
    const auto* info = d->ElementGroups.Find(groupId);
    const auto* members = MembersOf(groupId);
    if (!info || !*info || !members) return;
    const auto& group = **info;
    // The bonus is a fraction and the limits are percent: 0.25 adds 25 to both, and each is then
    // kept within 0 to 100.
    const int32_t extra = static_cast<int32_t>(ElementProductLogic::InitCountBonus(*profile) * 100.0f);
    const int32_t lo = std::clamp(group.randomMin + extra, 0, 100);
    const int32_t hi = std::clamp(group.randomMax + extra, 0, 100);
    if (lo > hi)
        engine::Log::Warning("Product group " + std::to_string(groupId) + ": share minimum " + std::to_string(lo) +
                             " above maximum " + std::to_string(hi) + "; the minimum is taken.");
    const int32_t percent = InputTextUtil::Random().Next(lo, hi);
    std::vector<int32_t> candidates;
    for (int32_t id : *members)
        if (LevelOf(id) > 0) candidates.push_back(id);
    // Taken before the producing ones are removed, since the share is meant of all built members.
    const auto size = static_cast<int32_t>(candidates.size());
    int32_t producing = 0;
    // Goes backwards so that erasing an entry does not shift those still to be looked at. A fully
    // harvested element counts as producing for as long as it keeps its product entries.
    for (auto i = candidates.size(); i-- > 0;) {
        auto data = StageOf(candidates[i]);
        if (data && data->productInfoMap.Count() > 0) {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            ++producing;
        }
    }
    // Rounds down: 30 percent of 7 gives 2, and 20 percent of 4 gives 0. The refill only adds;
    // when enough members produce already, none is stopped.
    const auto target = static_cast<int32_t>(0.01 * percent * size);
    if (producing >= target) return;
    auto& random = InputTextUtil::Random();
    // Shuffles from the back, swapping each place with a random one at or before it, so the first
    // entries started below are a random pick.
    for (auto n = candidates.size(); n > 1; --n) {
        const auto k = static_cast<size_t>(random.Next(0, static_cast<int32_t>(n)));
        std::swap(candidates[k], candidates[n - 1]);
    }
    const auto start = std::min<size_t>(candidates.size(), static_cast<size_t>(target - producing));
    for (size_t i = 0; i < start; ++i) StartProducing(candidates[i], group);
}

// Starts one element on request, whatever share the group has rolled. False if it has products
// already, has no record or its group has no data.
bool RandomProductGroup::TryStartProducing(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    auto d = HomelandContext::LandDetail;
    if (!ElementDataExtensions::TryGetProfile(elementId, profile) || !profile || !d) return false;
    const auto* info = d->ElementGroups.Find(GroupIdOf(*profile));
    auto data = StageOf(elementId);
    if (!info || !*info || !data || data->productInfoMap.Count() > 0) return false;
    StartProducing(elementId, **info);
    // Checked afterwards, because the fill may give nothing and a spell that is over at once may
    // have been cleared again by NextStage.
    return data->productInfoMap.Count() > 0;
}

bool RandomProductGroup::TryStopProducing(int32_t elementId) {
    auto data = StageOf(elementId);
    if (!data || data->productInfoMap.Count() == 0) return false;
    // A timer left running would call RefillGroup when it fires and could start elements again.
    // For the same reason no refill is made here: the count asked for should stand.
    if (timers_) timers_->RemoveTimer(ElementProductLogic::TimerKey(elementId));
    data->stage.SetValue(0);
    data->endTime.SetValue(0);
    data->productInfoMap.Clear();
    return true;
}

// Fills the record from the unlocked part of the group's pool and rolls how long the spell lasts.
// The length comes from the group's interval and not from the stage config.
void RandomProductGroup::StartProducing(int32_t elementId, const ElementGroupInfo& group) {
    std::shared_ptr<ElementInfoProfile> profile;
    if (!ElementProductLogic::TryGetProducer(elementId, profile)) return;
    auto data = StageOf(elementId);
    if (!data) return;
    data->productInfoMap.Clear();
    ElementProductLogic::FillProducts(*data, ElementProductLogic::RollProductCount(*profile, *profile->attr->product),
                                      ElementProductLogic::OutputBonus(*profile), FilterPoolByUnlock(group));
    int32_t start = group.intervalTsStart, end = group.intervalTsEnd;
    if (start > end) {
        engine::Log::Warning("Product group " + std::to_string(group.id) + ": interval start " + std::to_string(start) +
                             " after its end " + std::to_string(end) + "; the start is taken.");
        end = start;
    }
    // The upper bound is not drawn itself, hence the `+ 1`: an interval of 60 to 90 asks for 60 up
    // to 91 and can give 90. INT32_MAX is passed as it is, because adding 1 would overflow.
    const int32_t span = InputTextUtil::Random().Next(start, end == INT32_MAX ? end : end + 1);
    data->endTime.SetValue(TimeKit::GetServerTime() + span);
    data->stage.SetValue(InitStageOf(*profile));
    // Needs the end time set above; a span of 0 ends the spell within this call.
    ScheduleStageEnd(elementId);
}

// Drops birds whose `unlockPercent` lies above the share of the group's members that are built.
// With 3 of 4 built the share is 0.75, so a bird asking 0.5 stays. Entries without a bird config
// are kept, and without a member list the whole pool is used.
ElementProductLogic::Pool RandomProductGroup::FilterPoolByUnlock(const ElementGroupInfo& group) {
    const auto* members = MembersOf(group.id);
    if (!members) return group.randomPool;
    int32_t unlocked = 0, all = 0;
    for (int32_t id : *members) {
        ++all;
        if (LevelOf(id) > 0) ++unlocked;
    }
    const float share = all > 0 ? static_cast<float>(unlocked) / static_cast<float>(all) : 0.0f;
    const auto& birds = ConfigTables::Birds;
    ElementProductLogic::Pool pool;
    for (const auto& e : group.randomPool) {
        if (birds && e && e->item) {
            const auto* bird = birds->birdBasicCfg.Find(protocol::ItemKeyOf(*e->item));
            if (bird && *bird && share + ModelConstants::PerTenThousand < (*bird)->unlockPercent) continue;
        }
        pool.push_back(e);
    }
    return pool;
}

void RandomProductGroup::ScheduleStageEnd(int32_t elementId) {
    auto data = StageOf(elementId);
    if (!data || data->endTime.Value() == 0) return;
    const int64_t remaining = data->endTime.Value() - TimeKit::GetServerTime();
    if (remaining < 1) {
        NextStage(elementId);
        return;
    }
    if (!timers_) return;
    const std::string key = ElementProductLogic::TimerKey(elementId);
    timers_->RemoveTimer(key);
    // Refills as well, since NextStage does so only when the element returns to its initial stage.
    // If the timer fired early, the first call arms it again.
    timers_->AddTimer(key, static_cast<float>(remaining), [this, elementId] {
        ScheduleStageEnd(elementId);
        RefillGroup(elementId);
    });
}

void RandomProductGroup::Harvest(int32_t elementId, const ElementProductLogic::TakeMap& takeMap,
                                 std::vector<public_::Item>& products) {
    products.clear();
    // The units are marked as taken but no items are handed out, whatever the stage config says;
    // Take does the same.
    if (auto* data = StageAt(elementId)) TakeUnits(*data, takeMap, false, products);
}

ProductStageData* RandomProductGroup::Take(const ElementInfoProfile&, int32_t elementId,
                                          const ElementProductLogic::TakeMap& takeMap, ElementProductLogic::Taken& taken,
                                          bool& open) {
    taken.clear();
    auto* data = StageAt(elementId);
    open = data && TakeUnits(*data, takeMap, false, taken);
    return data;
}

bool RandomProductGroup::IsFinished(int32_t elementId) {
    const auto* data = StageAt(elementId);
    return data && ElementProductLogic::IsAllTaken(*data) && !ElementProductLogic::IsGrowing(*data);  // the clock only when all is taken
}

void RandomProductGroup::NextStage(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    if (!ElementProductLogic::TryGetProducer(elementId, profile)) return;
    auto data = StageOf(elementId);
    if (!data) return;
    const auto* cur = StageCfg(*profile, data->stage.Value());
    const int32_t next = cur ? cur->nextStage : 0;
    // With no next stage the record is left entirely as it is, taken counts included.
    if (next == 0) return;
    // Back at the initial stage the spell is over: the element turns idle and the group draws
    // again, with this element among the candidates. The record must be cleared first, or it would
    // still count as producing.
    if (next == InitStageOf(*profile)) {
        data->stage.SetValue(0);
        data->endTime.SetValue(0);
        data->productInfoMap.Clear();
        RefillGroup(elementId);
        return;
    }
    ProductGroupBase::ResetTaken(*data);
    // With no end time ScheduleStageEnd leaves this stage alone, so it lasts until a harvest
    // finishes it. The products stay with their counts at 0, and the element still counts as
    // producing in RefillGroup.
    data->endTime.SetValue(0);
    data->stage.SetValue(next);
}
