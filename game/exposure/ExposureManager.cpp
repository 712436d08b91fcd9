/*
 * Places waiting exposures on free spot elements around the player and removes them again. Changes
 * to the exposure map, changes to the area, full data syncs and refused claims all lead to
 * Refresh, which picks records with exhibitState 1 and gives each a random free spot through
 * Place. entities_ maps exposure ids to standing entities and occupied_ holds their spots; Place
 * and Remove have to change the two together. Init and Release pair up the subscriptions.
 */
#include "game/exposure/ExposureManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/GridCellNeighbourhood.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapGrid.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/GameData.h"
#include "game/exposure/ExposureClaims.h"
#include "game/exposure/ExposureEntity.h"
#include "game/exposure/ui/ExposureTriggers.h"
#include "model/ElementConfig.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"

using Core::Model::Exposure::ExposureData;

ExposureManager::ExposureManager() = default;
ExposureManager::~ExposureManager() = default;

void ExposureManager::Init(GridCellNeighbourhood* area) {
    // A repeated Init first undoes the earlier one, so no subscription is held twice.
    if (initialized_) Release();
    initialized_ = true;
    area_ = area;
    if (area_) area_->Changed.Add(engine::Delegate<void(GridCellNeighbourhood&)>(this, &ExposureManager::OnAreaChanged));
    Watch();
    auto& router = GameMessageRouter::Instance();
    for (const char* event : {ExposureTriggerGift::kClaimEvent, "claw.random.reward"})
        subscriptions_.emplace_back(event, router.Subscribe(event, [this](const ws_proto::GeneralMsgData& m) { OnClaimAnswer(m); }));
    // A whole record replaces the bundle: watch the new one.
    subscriptions_.emplace_back(GameMessageRouter::kUserDataSyncAll,
                                router.Subscribe(GameMessageRouter::kUserDataSyncAll, [this](const ws_proto::GeneralMsgData&) {
                                    // Unwatch needs the old bundle to unregister from it, so it
                                    // has to come before Watch replaces the pointer.
                                    Unwatch();
                                    Watch();
                                    Refresh();
                                }));
    Refresh();
}

void ExposureManager::Release() {
    if (!initialized_) return;
    initialized_ = false;
    // Ids are collected first because Remove changes entities_, which must not happen while it is
    // being walked.
    std::vector<std::string> ids;
    ids.reserve(static_cast<size_t>(entities_.Count()));
    for (const auto& [id, entity] : entities_) ids.push_back(id);
    // An exposure still standing was not claimed: it waits to be shown again on a later entry.
    if (watched_)
        for (const auto& id : ids)
            if (const auto* data = watched_->newExposureContentMap.Find(id); data && *data) (*data)->exhibitState = 1;
    for (const auto& id : ids) Remove(id);
    if (area_) area_->Changed.Remove(engine::Delegate<void(GridCellNeighbourhood&)>(this, &ExposureManager::OnAreaChanged));
    area_ = nullptr;
    Unwatch();
    auto& router = GameMessageRouter::Instance();
    for (const auto& [event, id] : subscriptions_) router.Unsubscribe(event, id);
    subscriptions_.clear();
}

void ExposureManager::OnDestroy() { Release(); }

void ExposureManager::Watch() {
    // Holding the bundle itself lets Unwatch reach the same map later, even if the user data has
    // been given a new one by then.
    watched_ = GameData::User().exposureData;
    if (watched_) watched_->newExposureContentMap.ViewRegister(engine::Delegate<void()>(this, &ExposureManager::OnMapChanged), this);
}

void ExposureManager::Unwatch() {
    if (watched_) watched_->newExposureContentMap.ViewUnRegister(engine::Delegate<void()>(this, &ExposureManager::OnMapChanged));
    watched_.reset();
}

void ExposureManager::OnMapChanged() { Refresh(); }

void ExposureManager::OnAreaChanged(GridCellNeighbourhood&) { Refresh(); }

void ExposureManager::OnClaimAnswer(const ws_proto::GeneralMsgData& message) {
    std::string key;
    if (message.event() == ExposureTriggerGift::kClaimEvent) {
        request::UserGiftClaimReq ids;
        // Only the gift event names its key, the first id of the request. Otherwise the key stays
        // empty and Settle can fall back to the oldest claim of the event.
        if (ids.ParseFromString(message.data()) && ids.ids_size() > 0) key = ids.ids(0);
    }
    const bool accepted = message.errcode() == 1;
    // Settle is called first in the condition because an accepted answer too must take its claim
    // off the list; only a refusal that matched a claim goes on.
    if (ExposureClaims::Settle(message.event(), key, accepted).empty() || accepted) return;
    if (message.event() == ClawMachine::kRandomReward) ExposureTriggerToy::OnDrawRefused();
    Refresh();
}

ExposureEntity* ExposureManager::EntityOf(const std::string& exposureId) const {
    const engine::Ref<ExposureEntity>* entity = entities_.Find(exposureId);
    return entity ? entity->Get() : nullptr;
}

void ExposureManager::Refresh() {
    // These four are scratch lists kept as members to reuse their memory; they carry nothing over
    // from the last refresh.
    pending_.clear();
    areaSpots_.Clear();
    freeSpots_.clear();
    regions_.clear();
    if (!watched_) return;
    for (const auto& [id, data] : watched_->newExposureContentMap)
        if (data && data->exhibitState == 1) pending_.push_back(&data);
    if (pending_.empty()) return;
    // Highest priority first, so when spots run short the lowest go without. Records of equal
    // priority come in no fixed order.
    std::sort(pending_.begin(), pending_.end(),
              [](const auto* a, const auto* b) { return (*a)->priority > (*b)->priority; });

    const auto& land = HomelandContext::LandDetail;
    if (area_ && land) {
        // Drops tile 0 and repeated tiles, so each region is searched once.
        for (int32_t tile : area_->NeighbourTiles)
            if (tile != 0 && std::find(regions_.begin(), regions_.end(), tile) == regions_.end()) regions_.push_back(tile);
        for (int32_t region : regions_) {
            const engine::HashSet<int32_t>* elements = land->ElementsByTile.Find(region);
            if (!elements) continue;
            for (int32_t id : *elements) {
                const std::shared_ptr<homeland_model::ElementInfoProfile>* profile = land->ElementProfiles.Find(id);
                if (!profile || !*profile || !(*profile)->attr || (*profile)->attr->eleType != kSpotType) continue;
                if (!ElementQuery::IsBuilt(id)) continue;
                if (!areaSpots_.Add(id)) continue;
                // areaSpots_ takes every built spot in reach, while freeSpots_ takes only those
                // without an entity; the loop below needs the first to tell whether a standing
                // entity is still nearby.
                if (!occupied_.Contains(id)) freeSpots_.push_back(profile->get());
            }
        }
    }
    for (const auto* entry : pending_) {
        // The records not reached keep exhibitState 1, so a later refresh tries them again.
        if (freeSpots_.empty()) break;
        const std::shared_ptr<ExposureData>& data = *entry;
        const std::string& exposureId = data->exposureId ? *data->exposureId : std::string();
        if (ExposureEntity* entity = EntityOf(exposureId)) {
            // Already standing within the area: it stays where it is and uses up no free spot.
            if (areaSpots_.Contains(entity->VirtualPointId)) {
                data->exhibitState = 0;
                continue;
            }
            // It stands on a spot outside the area, so it is taken down and placed anew nearby.
            Remove(exposureId);
        }
        // 0 takes the record out of later refreshes until Release or a refused claim sets it back
        // to 1.
        data->exhibitState = 0;
        const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(freeSpots_.size()));
        const homeland_model::ElementInfoProfile* spot = freeSpots_[static_cast<size_t>(pick)];
        // Removes the pick by moving the last spot into its place, which is cheap as order does
        // not matter: picking the first of A, B, C leaves C, B.
        freeSpots_[static_cast<size_t>(pick)] = freeSpots_.back();
        freeSpots_.pop_back();
        Place(*spot, data);
    }
    pending_.clear();
    areaSpots_.Clear();
    freeSpots_.clear();
}

void ExposureManager::Place(const homeland_model::ElementInfoProfile& spot, const std::shared_ptr<ExposureData>& data) {
    const std::string name = kTemplateFormat + std::to_string(data->templateId);
    const std::string exposureId = data->exposureId.value_or(std::string());
    if (!engine::Template::IsRegistered(name)) {
        engine::Log::Warning("Exposure " + exposureId + ": no template " + name);
        return;
    }
    const auto& land = HomelandContext::LandDetail;
    const float scale = land ? land->ScaleFactor : 1.0f;
    const engine::Vector3 at = spot.basic ? MapGrid::ToVectorFromInts(spot.basic->pos, scale) : engine::Vector3{};
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(name), at, engine::Quaternion::identity, GetTransform());
    ExposureEntity* entity = go ? go->GetComponentInChildren<ExposureEntity>(true) : nullptr;
    if (!entity) {
        engine::Log::Warning("Exposure " + exposureId + ": template " + name + " holds no exposure entity");
        if (go) engine::Destroy(go);
        return;
    }
    const int32_t spotId = spot.basic ? spot.basic->id : 0;
    // Both records are made before Init, because Init opens the entity and its trigger may then
    // ask for removal through the callback, which finds the entity by its id.
    occupied_.Add(spotId);
    entities_.Set(exposureId, engine::Ref<ExposureEntity>(entity));
    entity->Init(spotId, data, [this, exposureId] { Remove(exposureId); });
}

void ExposureManager::Remove(const std::string& exposureId) {
    engine::Ref<ExposureEntity> entity;
    if (!entities_.TryGetValue(exposureId, entity)) return;
    // Taken out before the entity is closed, so a removal asked for again during Close finds
    // nothing and returns.
    entities_.Remove(exposureId);
    if (ExposureEntity* e = entity.Get()) {
        // Frees the spot for a later refresh; the id is read from the entity, so this has to come
        // before it is destroyed.
        occupied_.Remove(e->VirtualPointId);
        if (e->IsOpen()) e->Close();
        engine::Destroy(e->GetGameObject());
    }
}
