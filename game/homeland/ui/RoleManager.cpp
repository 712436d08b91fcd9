/*
 * Creates, moves and removes the animal characters of the current land and sets up the player's
 * character. Characters sit in two maps: `slotNpcs_`, by animal id, for animals placed in an
 * element, and `boundNpcs_`, by element id, for those waiting at an element still locked. Init
 * fills both, and later changes of the placement map run SyncSlotAnimals, which may turn a waiting
 * character into a placed one. `slotNpcAnimal_` is the way back from character to animal and must
 * change together with `slotNpcs_`. Release undoes all of it.
 */
#include "game/homeland/ui/RoleManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/l10n/Localization.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/survival/RoleQuery.h"
#include "game/app/GameData.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/FavorabilityMainTipDialog.h"
#include "model/Animal.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/RoleBird.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ModelConstants.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

constexpr int32_t kAnimalElementType = 5;

using Simple = engine::Delegate<void()>;
using GenderListener = engine::Delegate<void(int32_t)>;

// Copies the observable map into a plain one, which is the form the characters take their
// attributes in.
std::map<int32_t, float> AttributesOf(const Vantor::Observables::Runtime::ObservableDictionary<int32_t, float>& map) {
    std::map<int32_t, float> out;
    for (const auto& [key, value] : map) out.emplace(key, value);
    return out;
}

}  // namespace

// The order matters. Locations must be loaded before characters are placed, and waiting animals
// must exist before the slot sync, which can take them over. Listeners are added once, after the
// first sync.
void RoleManager::Init() {
    land_ = HomelandContext::LandDetail;
    SetUpPlayer();
    LoadLocations();
    SpawnWaitingAnimals();
    SyncSlotAnimals();
    if (subscribed_) return;
    subscribed_ = true;
    if (auto& social = GameData::User().social) social->gender.Register(GenderListener(this, &RoleManager::OnGenderChanged));
    if (land_ && land_->Data) land_->Data->animalInElementMap.Register(Simple(this, &RoleManager::SyncSlotAnimals));
}

// Listeners go first, so no change can start a sync while the maps are being emptied. `land_` is
// dropped last because unregistering needs it.
void RoleManager::Release() {
    if (subscribed_) {
        subscribed_ = false;
        if (auto& social = GameData::User().social) social->gender.UnRegisterEvent(GenderListener(this, &RoleManager::OnGenderChanged));
        if (land_ && land_->Data) land_->Data->animalInElementMap.UnRegisterEvent(Simple(this, &RoleManager::SyncSlotAnimals));
    }
    if (player) player->Release();
    for (auto& [id, npc] : slotNpcs_) DestroyNpc(npc);
    for (auto& [id, npc] : boundNpcs_) DestroyNpc(npc);
    slotNpcs_.clear();
    slotNpcAnimal_.clear();
    boundNpcs_.clear();
    locations_.clear();
    land_.reset();
}

void RoleManager::OnDestroy() {
    // After an explicit Release nothing is left to do, and the check keeps the player from being
    // released a second time.
    if (subscribed_ || !slotNpcs_.empty() || !boundNpcs_.empty()) Release();
}

// Looks up by element id. An entry whose character has since been destroyed counts as not found,
// and `npc` is then null.
bool RoleManager::TryGetWaitingAnimal(int32_t elementId, CharacterNPC*& npc) const {
    const auto it = boundNpcs_.find(elementId);
    npc = it == boundNpcs_.end() ? nullptr : it->second.Get();
    return npc != nullptr;
}

// Searches by the character's own id, which is the key of neither map, so both are walked through.
bool RoleManager::TryGetNpc(int32_t id, CharacterNPC*& npc) const {
    npc = nullptr;
    for (const auto* map : {&slotNpcs_, &boundNpcs_})
        for (const auto& [key, ref] : *map)
            if (CharacterNPC* c = ref.Get(); c && c->Id() == id) {
                npc = c;
                return true;
            }
    return false;
}

// The pointer serves only as a key and is not followed. An unknown character gives false and an id
// of 0.
bool RoleManager::TryGetAnimalId(const CharacterNPC* npc, int32_t& animalId) const {
    const auto it = slotNpcAnimal_.find(npc);
    animalId = it == slotNpcAnimal_.end() ? 0 : it->second;
    return it != slotNpcAnimal_.end();
}

CharacterNPC* RoleManager::SlotNpc(int32_t animalId) const {
    const auto it = slotNpcs_.find(animalId);
    return it == slotNpcs_.end() ? nullptr : it->second.Get();
}

void RoleManager::SetUpPlayer() {
    if (!player) return;
    player->Init();
    const auto& social = GameData::User().social;
    // The gender listener is added later in Init and reports changes, so the present value is
    // applied by hand; without social data it is 0.
    OnGenderChanged(social ? social->gender.Value() : 0);
    const auto* profile = land_ ? land_->ElementProfiles.Find(player->Id()) : nullptr;
    if (!profile || !*profile || !(*profile)->basic || (*profile)->basic->worldPos.size() < 3) return;  // no spot configured
    engine::Vector3 at = MapCreator::WorldPosition((*profile)->basic->worldPos, land_->ScaleFactor);
    at.y = 1;  // stands on the land whatever height the element was placed at
    player->GetTransform()->SetPosition(at);
}

void RoleManager::OnGenderChanged(int32_t gender) {
    if (!player) return;
    if (auto* skin = player->GetComponentInChildren<CharacterPlayerSkin>(true)) skin->ApplyGender(gender);
}

// Maps an element id to the character config bound to it, for Place to read. On other lands the
// map stays empty and Place falls back to the map's elements. If two configs share a `bindId`, the
// one visited last wins.
void RoleManager::LoadLocations() {
    locations_.clear();
    const auto* roles = RoleQuery::GetRoleCfg();
    if (!land_ || land_->LandType != kAdventureLand || !roles) return;
    for (const auto& [key, cfg] : roles->animalModelCfg)
        if (cfg && cfg->bindId != 0) locations_[cfg->bindId] = cfg;
}

// Puts a character at each bound element that is tagged to be visible while locked and has not
// reached level 1. An element without data or level stage counts as locked. Elements already in
// `boundNpcs_` are skipped, so a repeated call adds no second character.
void RoleManager::SpawnWaitingAnimals() {
    const auto* roles = RoleQuery::GetRoleCfg();
    const auto& animals = GameData::User().animal;
    if (!land_ || land_->LandType != kAdventureLand || !roles || !animals) return;
    for (const auto& [key, cfg] : roles->animalModelCfg) {
        if (!cfg || cfg->bindId == 0 || boundNpcs_.count(cfg->bindId)) continue;
        const auto* profile = land_->ElementProfiles.Find(cfg->bindId);
        if (!profile || !*profile || !(*profile)->attr || !(*profile)->attr->tags.Contains("visible_when_locked")) continue;
        const auto* data = land_->Data ? land_->Data->elementMap.Find(cfg->bindId) : nullptr;
        if (data && *data && (*data)->levelStage && (*data)->levelStage->lv.Value() > 0) continue;
        const auto* view = animals->viewAnimal.Find(cfg->modelId);
        if (!view || !*view) continue;
        if (CharacterNPC* npc = CreateNpc(key, cfg->bindId, AttributesOf((*view)->attrMap))) boundNpcs_[cfg->bindId] = npc;
    }
}

// Brings the slot characters in line with the placement map: first removes those that no longer
// fit, then creates the missing ones. It also runs with no placement data, in which case all slot
// characters are removed.
void RoleManager::SyncSlotAnimals() {
    const auto* placed = land_ && land_->Data ? &land_->Data->animalInElementMap : nullptr;
    stale_.clear();
    for (const auto& [animalId, npc] : slotNpcs_) {
        const int32_t* element = placed ? placed->Find(animalId) : nullptr;
        const CharacterNPC* live = npc.Get();
        // Stale means the animal is no longer placed, its character is gone, or it stands at
        // another element. Ids are only collected here, because erasing from `slotNpcs_` would
        // break the loop over it.
        if (!element || !live || *element != live->BindElementId()) stale_.push_back(animalId);
    }
    for (int32_t animalId : stale_) {
        const auto it = slotNpcs_.find(animalId);
        // Once the character is gone its pointer can't be had from the Ref, so the reverse entry
        // is found by animal id instead.
        for (auto back = slotNpcAnimal_.begin(); !it->second && back != slotNpcAnimal_.end(); ++back)
            if (back->second == animalId) {
                slotNpcAnimal_.erase(back);  // its character went with its scene
                break;
            }
        // Has to come before the destruction, while the Ref still yields the pointer used as key.
        slotNpcAnimal_.erase(it->second.Get());
        DestroyNpc(it->second);
        slotNpcs_.erase(it);
    }
    if (!placed || slotNpcs_.size() == static_cast<size_t>(placed->Count())) return;  // every placed animal has its character
    const auto& animals = GameData::User().animal;
    auto create = [&](int32_t animalId, int32_t elementId) {
        const auto* animal = animals ? animals->animalMap.Find(animalId) : nullptr;
        if (!animal || !*animal) return;  // not the player's
        CharacterNPC* npc = CreateNpc((*animal)->modelId, elementId, AttributesOf((*animal)->attrMap));
        if (!npc) return;
        slotNpcs_[animalId] = npc;
        slotNpcAnimal_[npc] = animalId;
    };
    // Every character left stands for a placed animal. When the moved animals (still placed, their
    // characters just gone) are as many as the placed ones without a character, they are all of them.
    size_t moved = 0;
    // Moved animals can be recreated without scanning the whole placement map. With five placed
    // and one moved, four characters remain, 4 + 1 matches 5, and only that one is created.
    for (int32_t animalId : stale_) moved += placed->Find(animalId) ? 1 : 0;
    if (slotNpcs_.size() + moved == static_cast<size_t>(placed->Count())) {
        for (int32_t animalId : stale_)
            if (const int32_t* elementId = placed->Find(animalId)) create(animalId, *elementId);
        return;
    }
    // Reached when other placed animals lack a character too, as on the first sync. Those that
    // `create` passes over are tried again at the next change.
    for (const auto& [animalId, elementId] : *placed)
        if (!slotNpcs_.count(animalId)) create(animalId, elementId);
}

// Gives the character for a place, either a waiting one taken over or a new one, and null if the
// model has no usable template. The caller must store the result, as no map holds it on return.
CharacterNPC* RoleManager::CreateNpc(int32_t modelId, int32_t placeKey, const std::map<int32_t, float>& attributes) {
    if (const auto it = boundNpcs_.find(placeKey); it != boundNpcs_.end()) {
        CharacterNPC* waiting = it->second.Get();
        // A waiting character only stands in for an animal of its own model.
        if (waiting && waiting->ModelId() == modelId) {
            // Leaves the waiting map because the caller files it under its animal id; in both maps
            // it would be treated as waiting and placed at once. It keeps its id and position, and
            // only the attributes are replaced.
            boundNpcs_.erase(it);
            waiting->SetBaseAttributes(attributes);
            return waiting;
        }
    }
    const std::string path = RoleQuery::GetNpcAssetName(modelId);
    if (!engine::Template::IsRegistered(path)) {
        // `insert` reports true only for a new entry, so each model is warned about once however
        // often the sync runs.
        if (warnedModels_.insert(modelId).second)
            engine::Log::Warning("RoleManager: no character template " + path + " for model " + std::to_string(modelId));
        return nullptr;
    }
    engine::Vector3 position{};
    // The starting values stand where Place finds nothing better; its last fallback sets the
    // position alone.
    engine::Quaternion rotation = engine::Quaternion::Euler(0, 0, -1);
    Place(placeKey, position, rotation);
    engine::Transform* parent = player ? player->GetTransform()->Parent() : nullptr;
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(path), position, rotation, parent);
    auto* npc = go ? go->GetComponent<CharacterNPC>() : nullptr;
    if (!npc) {
        if (warnedModels_.insert(modelId).second) engine::Log::Warning("RoleManager: template " + path + " makes no character");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    ++npcCount_;
    // Runs from 1 up to the maximum and then starts at 1 again, so neighbouring spawns get
    // different priorities.
    avoidancePriority_ = avoidancePriority_ >= ModelConstants::MaxAvoidancePriority ? 1 : avoidancePriority_ + 1;
    NpcSpawnArgs args;
    // `npcCount_` was raised just before and Release does not reset it, so an id is not given out
    // again after the land is released.
    args.Id = kAnimalElementType + npcCount_ * ModelConstants::Hundred;
    args.ModelId = modelId;
    args.BindElementId = placeKey;
    args.BehaviourTreePath = kBehaviourTree;
    args.HasBackItems = true;
    args.UseSharedAudio = false;
    args.AvoidFullTargets = true;
    args.AvoidBusyTargets = false;
    args.AvoidancePriority = avoidancePriority_;
    npc->Init(args, attributes);
    return npc;
}

// Tries three sources in turn: the location bound to the element, the element on the map, and the
// player's position.
void RoleManager::Place(int32_t placeKey, engine::Vector3& position, engine::Quaternion& rotation) const {
    if (const auto it = locations_.find(placeKey); it != locations_.end() && it->second) {
        const auto& pos = it->second->worldPos;
        const float scale = land_ ? land_->ScaleFactor : 1.0f;
        // Missing coordinates become 0: a position of {2, 4} at scale 1.5 gives (3, 6, 0).
        auto at = [&](size_t i) { return i < pos.size() ? pos[i] * scale : 0.0f; };
        position = {at(0), at(1), at(2)};
        rotation = engine::Quaternion::Euler(0, static_cast<float>(it->second->worldRotate), 0);
        return;
    }
    if (HomelandContext::MapData)
        if (const auto* view = HomelandContext::MapData->Elements().Find(placeKey); view && *view) {
            EleEntity* entity = view->Get();
            auto* building = dynamic_cast<BuildingEntity*>(entity);
            // A building's trigger point is preferred for the position, but the rotation is taken
            // from the building itself.
            position = building && building->triggerPoint ? building->triggerPoint->GetTransform()->Position()
                                                          : entity->GetTransform()->Position();
            rotation = entity->GetTransform()->Rotation();
            return;
        }
    if (player) position = player->GetTransform()->Position();
}

// Leaves the maps alone, so it can be called while looping over them; callers erase the entries
// themselves. A character that is already gone is skipped.
void RoleManager::DestroyNpc(const engine::Ref<CharacterNPC>& ref) {
    CharacterNPC* npc = ref.Get();
    if (!npc) return;
    npc->Release();
    engine::Destroy(npc->GetGameObject());
}

// After idle rewards are claimed, lets one animal at each element that yielded products say a
// line. Elements without products, owned animals or configured lines are passed over, and several
// elements can each open a dialog.
void RoleManager::OnOperateResult(const response::ElementOperateResp& resp) {
    if (resp.behavior() != public_::ElementOperateClaimIdleRwd || !land_ || !land_->Data) return;
    const auto& animals = GameData::User().animal;
    const auto* roles = RoleQuery::GetRoleCfg();
    if (!animals || !roles) return;
    for (const auto& detail : resp.resplist()) {
        if (detail.products_size() == 0) continue;
        const auto* slots = land_->Data->elementSlotMap.Find(detail.id());
        if (!slots || !*slots) continue;
        std::vector<int32_t> owned;
        // Keeps only occupants found in the player's own animals. This also means the lookup by id
        // below finds an entry and can be dereferenced.
        for (const auto& slot : (*slots)->slotInfoMap)
            if (slot && animals->animalMap.ContainsKey(slot->occupant.Value())) owned.push_back(slot->occupant.Value());
        if (owned.empty()) continue;
        // The picked number is used directly as an index, so this depends on Range leaving out its
        // upper bound.
        const auto& animal = *animals->animalMap.Find(owned[engine::Random::Range(0, static_cast<int>(owned.size()))]);
        const auto* role = animal ? roles->animalModelCfg.Find(animal->modelId) : nullptr;
        const auto* lines = role && *role ? (*role)->dialogueMap.Find(kChangeAddLines) : nullptr;
        if (!lines || lines->empty()) continue;
        if (!engine::Template::IsRegistered("Dialog/FavorabilityMainTipDialog"))
            engine::Template::Register("Dialog/FavorabilityMainTipDialog", [](engine::GameObject& root) { FavorabilityMainTipDialog::Build(&root); });
        auto ctx = std::make_shared<FavorabilityTipContext>();
        ctx->NpcModelId = animal->modelId;
        ctx->Text = engine::Localization::Get((*lines)[engine::Random::Range(0, static_cast<int>(lines->size()))]);
        DialogUtil::ShowDialog<FavorabilityMainTipDialog>(ctx, DialogShowOption::ignoreQueue);
    }
}
