/*
 * Seats birds for ripe crops on perches and replaces those that flee. On init a group collects its
 * crops, then the perch clusters of its region, then seats what it can; a later stage change flies
 * a bird in. Each present bird is recorded in seated_, occupied_ and perchOf_, which must change
 * together. A fleeing bird moves from seated_ to leaving_, which keeps it alive until its flight
 * ends and the group looks for birds to fly in again. Clusters find their group's answer through
 * CanAccept and report the player's visits on the event bus.
 */
#include "game/birds/BirdPerches.h"

#include <algorithm>

#include "engine/base/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/birds/HomelandBird.h"
#include "game/birds/PointPlacement.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/homeland/MapGrid.h"
#include "game/birds/BirdOperations.h"
#include "game/app/ConfigTables.h"
#include "game/survival/CharacterPlayer.h"
#include "game/birds/ui/BirdView.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/RoleBird.h"
#include "protocol/model/ItemKey.h"

namespace {
// Borrowed pointers: Awake adds a cluster and OnDestroy removes it, so an entry does not outlive
// its component.
std::vector<DropPointRoot*> gRoots;

// The event is dropped when there is no event bus.
void PublishSpot(bool inRange) {
    EventBusObj* o = EventBusObj::Instance();
    EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr;
    if (e) e->Publish(CameraSpotEvent{inRange});
}

// Null covers three cases alike: tables not loaded, no entry for the region, or an empty entry.
const ::Core::Model::WorldV2::BirdConfig::BirdGatherPointCfg* GatherCfg(int32_t regionId) {
    const auto& birds = ConfigTables::Birds;
    if (!birds) return nullptr;
    const auto* cfg = birds->birdFlockingCfg.Find(regionId);
    return cfg && *cfg ? cfg->get() : nullptr;
}

// Returns 0 when the tile or its basic data can't be found; RegionId takes 0 as not yet known.
int32_t RegionOfTile(int32_t tileId) {
    std::shared_ptr<homeland_model::TileInfoProfile> tile;
    if (!LandDetailExtensions::TryGetTileProfile(tileId, tile) || !tile || !tile->basic) return 0;
    return tile->basic->regionId;
}
}  // namespace

// --- CropBirdEntity -----------------------------------------------------------------------------

void CropBirdEntity::OnInit() {
    std::shared_ptr<homeland_model::ProductStageData> stage;
    if (ElementDataExtensions::TryGetProductStage(id, stage) && stage) {
        // The record is kept so that OnRelease unregisters from the very one registered here, even
        // if a lookup by id would then give another.
        subscribed_ = stage;
        stage->stage.ViewRegister(engine::Delegate<void(int32_t)>(this, &CropBirdEntity::OnStageChanged), this, true);
    }
}

void CropBirdEntity::OnRelease() {
    if (subscribed_) subscribed_->stage.ViewUnRegister(engine::Delegate<void(int32_t)>(this, &CropBirdEntity::OnStageChanged));
    subscribed_.reset();
}

void CropBirdEntity::OnStageChanged(int32_t) {
    if (StageChanged) StageChanged(this);
}

bool CropBirdEntity::Ripe() const {
    std::shared_ptr<homeland_model::ProductStageData> stage;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    ElementDataExtensions::TryGetProductStage(id, stage);
    ElementDataExtensions::TryGetProfile(id, profile);
    return ElementProductLogic::CanHarvest(stage.get(), profile.get());
}

// --- DropPointRoot ------------------------------------------------------------------------------

const std::vector<DropPointRoot*>& DropPointRoot::Registry() { return gRoots; }

void DropPointRoot::Awake() {
    // The search keeps a cluster from being listed twice, which would offer its perches twice in
    // CollectRoots.
    if (std::find(gRoots.begin(), gRoots.end(), this) == gRoots.end()) gRoots.push_back(this);
}

void DropPointRoot::OnDestroy() { std::erase(gRoots, this); }

void DropPointRoot::Reset() {
    // The child object is made once; later calls only apply the current radius again.
    if (!trigger) {
        engine::GameObject* go = engine::GameObject::Create("Trigger", GetTransform());
        trigger = go->AddComponent<engine::SphereCollider>();
        go->AddComponent<TriggerRelay>()->SetOnlyListener(this);
    }
    trigger->isTrigger = true;
    trigger->radius = radius;
}

bool DropPointRoot::BelongsToRegion(int32_t regionId) const {
    const auto& land = HomelandContext::LandDetail;
    if (!land || entities.empty()) return false;
    // The region comes from the map tile under the cluster's own position, not from its perches.
    const int32_t* tile = land->TileByGridKey.Find(MapGrid::CellKey(GetTransform()->Position()));
    return tile && RegionOfTile(*tile) == regionId;
}

void DropPointRoot::OnActorEnter(Character* actor) {
    // Other characters neither open nor close the camera spot.
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    if (CanAccept && CanAccept(entities)) PublishSpot(true);
}

void DropPointRoot::OnActorExit(Character* actor) {
    if (dynamic_cast<CharacterPlayer*>(actor)) PublishSpot(false);
}

// --- CropBirdPointGroupEntity -------------------------------------------------------------------

CropBirdPointGroupEntity::CropBirdPointGroupEntity() = default;
// After a normal release the containers are already empty and this does nothing; it covers a group
// destroyed without one.
CropBirdPointGroupEntity::~CropBirdPointGroupEntity() { DestroyAll(); }

void CropBirdPointGroupEntity::OnGroupInit() {
    CollectBirds();
    CollectRoots();
    SeatAll();
}

void CropBirdPointGroupEntity::OnGroupRelease() {
    for (auto& [id, crop] : birds_) {
        // Both callbacks capture this group, so they are cleared before its birds go; a crop that
        // changes later then calls nothing.
        crop->Unlocked = nullptr;
        crop->StageChanged = nullptr;
    }
    DestroyAll();
}

void CropBirdPointGroupEntity::DestroyAll() {
    for (auto& [id, bird] : seated_) bird->Destroy();
    seated_.clear();
    for (auto& bird : leaving_) bird->Destroy();
    leaving_.clear();
    perchOf_.clear();
    occupied_.clear();
}

// The region of the first initialised member with a known tile, cached once it is not 0. While it
// is 0, each call searches again, so members that get their data late are still picked up.
int32_t CropBirdPointGroupEntity::RegionId() {
    if (regionId_ != 0) return regionId_;
    for (EleEntity* e : entities) {
        if (!e || !e->IsInitialised() || !e->Info || !e->Info->basic) continue;
        if (const int32_t r = RegionOfTile(e->Info->basic->tileId)) {
            regionId_ = r;
            break;
        }
    }
    return regionId_;
}

void CropBirdPointGroupEntity::CollectBirds() {
    for (EleEntity* e : entities) {
        auto* crop = dynamic_cast<CropBirdEntity*>(e);
        if (!crop) continue;
        // An unlock only rebuilds the cluster list; birds are flown in by stage changes or by
        // FlyInAll.
        crop->Unlocked = [this](CropBirdEntity*) { CollectRoots(); };
        crop->StageChanged = [this](CropBirdEntity* c) { FlyInBird(c); };
        // A repeated id keeps the first crop and enters the order once, so birdOrder_ and birds_
        // hold the same ids and the at() lookups below can't fail.
        if (birds_.emplace(crop->id, crop).second) birdOrder_.push_back(crop->id);
    }
}

// Rebuilds the list from scratch. Without a gather configuration it stays empty, so no bird finds
// a perch.
void CropBirdPointGroupEntity::CollectRoots() {
    roots_.clear();
    const auto* cfg = GatherCfg(RegionId());
    if (!cfg) {
        engine::Log::Error("BirdPointEntityGroup: No available Config");
        return;
    }
    std::vector<std::pair<uint32_t, DropPointRoot*>> large, small;
    for (DropPointRoot* root : DropPointRoot::Registry()) {
        if (!root->BelongsToRegion(RegionId())) continue;
        // Lets the cluster ask whether one of its perches is taken by a bird of this group; only
        // then does the player's entry publish the camera spot.
        root->CanAccept = [this](const std::vector<DropPoint*>& perches) { return AnyOccupied(perches); };
        // With minPoint 4, a cluster of 5 perches is large and one of 3 is small.
        auto& list = static_cast<int32_t>(root->entities.size()) >= cfg->minPoint ? large : small;
        list.emplace_back(engine::Random::NextUInt(), root);
    }
    for (auto* list : {&large, &small}) {
        // Sorting by the random keys shuffles each list by itself, so large clusters still come
        // before small ones, in a new order on each rebuild.
        std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, root] : *list) roots_.push_back(root);
    }
}

void CropBirdPointGroupEntity::SeatAll() {
    for (int32_t id : birdOrder_) SeatBird(birds_.at(id));
}

void CropBirdPointGroupEntity::FlyInAll() {
    for (int32_t id : birdOrder_) FlyInBird(birds_.at(id));
}

bool CropBirdPointGroupEntity::CanSeat(CropBirdEntity* crop) const {
    // The seated_ test lets SeatAll, FlyInAll and repeated stage changes run over the same crops
    // without giving one a second bird.
    return crop && crop->IsInitialised() && crop->Ripe() && !seated_.count(crop->id);
}

DropPoint* CropBirdPointGroupEntity::FindPoint() const {
    // Reads the cached region directly because the method is const; it relies on CollectRoots
    // having called RegionId() before.
    const auto* cfg = GatherCfg(regionId_);
    if (!cfg) return nullptr;
    for (DropPointRoot* root : roots_) {
        if (root->entities.empty()) continue;
        std::vector<DropPoint*> free;
        // An inactive perch is not free, yet it still counts in the cluster's total below.
        for (DropPoint* p : root->entities)
            if (p && !occupied_.count(p->InstanceId()) && p->GetGameObject()->ActiveInHierarchy()) free.push_back(p);
        if (free.empty()) continue;
        const float share = static_cast<float>(free.size()) / static_cast<float>(root->entities.size());
        // Fills a cluster until the free share is no longer above 1 - minFill, then moves to the
        // next. With minFill 0.5 and 4 active perches, free shares of 1 and 0.75 accept a bird and
        // 0.5 does not, so 2 are seated. The share is taken before the new bird counts: 5 perches
        // accept at 0.6 and end with 3.
        if (share > 1.0f - cfg->minFill) return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(free.size())))];
    }
    return nullptr;
}

// Makes the bird named by the crop's first non-null product. It returns null, and records nothing,
// when the item has no bird configuration or the bird gets no view.
std::unique_ptr<HomelandBird> CropBirdPointGroupEntity::CreateBird(CropBirdEntity* crop) {
    std::shared_ptr<homeland_model::ProductStageData> stage;
    ElementDataExtensions::TryGetProductStage(crop->id, stage);
    int32_t key = 0;
    if (stage)
        for (const auto& [slot, info] : stage->productInfoMap)
            if (info) {
                key = info->resId;
                break;
            }
    BirdData data;
    data.ElementId = crop->id;
    data.ElementInfo = crop->Info;
    if (const auto& birds = ConfigTables::Birds)
        if (const auto* cfg = birds->birdBasicCfg.Find(key)) data.Config = *cfg;
    if (!data.Config) {
        engine::Log::Warning("bird crop " + std::to_string(crop->id) + ": no bird configuration for item " + std::to_string(key) +
                             "; no bird");
        return nullptr;
    }
    data.IsRare = ItemAssets::Rarity(key) > 1;
    data.Mode = BirdMode::Fall;
    // The bird reports its fright to this group, which owns it.
    data.OnFlee = [this](HomelandBird* b) { OnBirdFlee(b); };
    auto bird = std::make_unique<HomelandBird>(std::move(data));
    if (!bird->HasView()) return nullptr;
    return bird;
}

void CropBirdPointGroupEntity::SeatBird(CropBirdEntity* crop) {
    if (!CanSeat(crop)) return;
    DropPoint* perch = FindPoint();
    if (!perch) return;
    auto bird = CreateBird(crop);
    // The perch is marked only after the bird exists, so a failed creation leaves it free.
    if (!bird) return;
    // The plain pointer is taken before the move, as the unique_ptr is empty afterwards.
    HomelandBird* b = bird.get();
    seated_[crop->id] = std::move(bird);
    occupied_.insert(perch->InstanceId());
    perchOf_[b] = perch;
    b->DropPoint = perch->GetTransform();
    // The view is put on the perch before Land, so a bird seated on init is there at once;
    // FlyInBird leaves the way there to FlyTo.
    b->View->GetTransform()->SetPosition(perch->GetTransform()->Position());
    b->View->GetTransform()->SetRotation(perch->GetTransform()->Rotation());
    b->Land();
}

void CropBirdPointGroupEntity::FlyInBird(CropBirdEntity* crop) {
    if (!CanSeat(crop)) return;
    DropPoint* perch = FindPoint();
    if (!perch) return;
    auto bird = CreateBird(crop);
    if (!bird) return;
    HomelandBird* b = bird.get();
    seated_[crop->id] = std::move(bird);
    // The perch is taken when the flight starts, not on arrival, so no second bird can be sent to
    // it meanwhile.
    occupied_.insert(perch->InstanceId());
    perchOf_[b] = perch;
    b->DropPoint = perch->GetTransform();
    b->FlyTo(perch->GetTransform()->Position(), perch->GetTransform()->Rotation(), nullptr);
}

bool CropBirdPointGroupEntity::AnyOccupied(const std::vector<DropPoint*>& perches) const {
    return std::any_of(perches.begin(), perches.end(), [this](const DropPoint* p) { return Occupied(p); });
}

// A borrowed pointer, or null. A bird that has fled is no longer found here, though it may still
// be flying off.
HomelandBird* CropBirdPointGroupEntity::Seated(int32_t cropId) const {
    auto it = seated_.find(cropId);
    return it == seated_.end() ? nullptr : it->second.get();
}

void CropBirdPointGroupEntity::OnBirdFlee(HomelandBird* bird) {
    auto it = seated_.find(bird->Data.ElementId);
    // A bird already moved to leaving_ stops here, so a second fright neither collects the crop
    // again nor frees a perch twice.
    if (it == seated_.end() || it->second.get() != bird) return;  // not one of the perched
    // The result is not used: the bird leaves even when there was no crop data to collect.
    BirdCatch::Send(*bird);
    if (auto p = perchOf_.find(bird); p != perchOf_.end()) {
        occupied_.erase(p->second->InstanceId());
        perchOf_.erase(p);
    }
    // Ownership moves before the entry is erased; erasing first would destroy the bird that is
    // about to fly.
    leaving_.push_back(std::move(it->second));
    seated_.erase(it);
    engine::Transform* t = bird->View->GetTransform();
    const engine::Vector3 target = PointPlacement::OffsetAlong(t->Position(), t->Forward(), 100, 10, 0, 0);
    bird->FlyTo(target, t->Rotation(), [this, bird] { OnBirdGone(bird); });
}

void CropBirdPointGroupEntity::OnBirdGone(HomelandBird* bird) {
    auto it = std::find_if(leaving_.begin(), leaving_.end(), [bird](const auto& b) { return b.get() == bird; });
    if (it == leaving_.end()) return;
    // Taken out of the list before erasing, so the bird stays alive until this function returns,
    // through its Destroy and the search for successors.
    std::unique_ptr<HomelandBird> gone = std::move(*it);
    leaving_.erase(it);
    gone->Destroy();
    // Goes over all crops in member order, so the freed perch goes to the first ripe crop without
    // a bird that FindPoint can place. It may stay empty if none is waiting.
    FlyInAll();
}
