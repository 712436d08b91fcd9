/*
 * Runs the scene side of the harvest map: areas and their layout, spawn and respawn points, props
 * and paired transfer points. The layout comes before Setup, and Teardown parks the cells and
 * releases the parts before the map object goes. Contacts hand out props unless the views only
 * follow the battle, and start transfers unless the field keeps the map; ShowOpen and ShowTransit
 * then show the field's state. A transfer started here runs from contact through arrival to
 * release, and both ends list the harvester's id for all that time.
 */
#include "game/harvestbattle/ui/HarvestMapView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "foundation/kit/CameraKit.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestAttribute.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/harvestbattle/ui/HarvestCellView.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/HarvesterEntity.h"
#include "game/harvestbattle/ui/HarvestLoadedMap.h"
#include "game/harvestbattle/ui/HarvestMapHarvesters.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"
#include "game/survival/TileEntity.h"
#include "game/activities/ActivityEvents.h"

using engine::Vector3;

namespace {

int32_t Draw(int32_t lo, int32_t hi) { return HarvestViewRandom::Range(lo, hi); }

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.normalized();
}

}  // namespace

// Tests the ground plane only, in the area's own axes: width along Right, length along Forward,
// half to each side of the centre, edges included. An unrotated area 6 wide and 10 long at the
// origin holds (3, 50, 4), since 3 <= 3 and 4 <= 5, but not (3.5, 0, 0).
bool HarvestMapArea::Contains(const Vector3& position) const {
    const engine::Transform* t = GetTransform();
    Vector3 offset = position - t->Position();
    offset.y = 0;
    return std::abs(Vector3::Dot(offset, Flat(t->Right()))) <= rectangleWidth * 0.5f &&
           std::abs(Vector3::Dot(offset, Flat(t->Forward()))) <= rectangleLength * 0.5f;
}

void HarvestAreaTrigger::Release() {
    cellViews.clear();
    plantViews.clear();
    bodyViews.clear();
    headViews.clear();
}

void HarvestBlockView::Init() {
    for (auto& trigger : areaTriggers)
        if (trigger) trigger->Init();
}

void HarvestBlockView::Release() {
    for (auto it = areaTriggers.rbegin(); it != areaTriggers.rend(); ++it)
        if (*it) (*it)->Release();
    areaTriggers.clear();
}

// --- the map --------------------------------------------------------------------------------------

Vector3 HarvestMapView::CellPosition(int32_t id) const {
    const int32_t columns = gridColumns > 0 ? gridColumns : 1;
    // Ids start at 1. With 10 columns, id 12 gives i = 11, row 1 and column 1, so (-6, 1, -6).
    const int32_t i = id - 1;
    return {static_cast<float>(i / columns) * -6.0f, 1.0f, static_cast<float>(i % columns) * -6.0f};
}

void HarvestMapView::ApplyAreaLayout(int32_t id) {
    mapId = id;
    ApplyAreaLayout(CsvDataModelLoader::LoadHarvestMap(id));
}

void HarvestMapView::ApplyAreaLayout(const std::map<int32_t, HarvestAreaTriggerData>& table) {
    if (!blockView) return;
    for (const auto& [key, record] : table) {
        const Vector3 cell = CellPosition(record.ID);
        for (auto& trigger : blockView->areaTriggers) {
            // A record finds its trigger by place, not by key: the trigger's local position has to
            // equal the computed cell, and a record without such a trigger changes nothing.
            if (!trigger || !(trigger->GetTransform()->LocalPosition() == cell)) continue;
            trigger->GetGameObject()->SetActive(record.Active == 1);
            trigger->plantType = record.ResType;
            break;
        }
    }
}

// Has to run once per map: a second run would list every spawn index twice and make the edge walls
// another ten times higher.
void HarvestMapView::Setup() {
    for (int32_t i = 0; i < static_cast<int32_t>(actorSpawnPoints.size()); ++i) freeSpawnIndices.push_back(i);
    for (auto& water : waterAreas)
        if (water) water->Init();
    for (auto& point : transferPoints)
        if (point) point->Init();
    if (blockView) blockView->Init();
    // Edge walls: ten times higher, on the tiles in play.
    if (!tileMap) return;
    engine::Transform* root = tileMap->GetTransform();
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::GameObject* child = root->GetChild(i)->GetGameObject();
        if (!child->ActiveSelf()) continue;
        auto* tile = child->GetComponent<TileEntity>();
        if (!tile) continue;
        for (engine::BoxCollider* wall : tile->edgeWalls)
            if (wall) wall->size.y *= 10.0f;
    }
}

engine::Transform* HarvestMapView::TakeSpawnPoint() {
    // Each index is drawn without being put back, so a spawn point is given out once. From [0, 1,
    // 2], a draw of 1 takes index 1 and leaves [0, 2]. An empty point is dropped and the next draw
    // follows; null means none are left.
    while (!freeSpawnIndices.empty()) {
        const auto at = static_cast<size_t>(Draw(0, static_cast<int32_t>(freeSpawnIndices.size())));
        const int32_t index = freeSpawnIndices[at];
        freeSpawnIndices.erase(freeSpawnIndices.begin() + static_cast<std::ptrdiff_t>(at));
        if (index >= 0 && static_cast<size_t>(index) < actorSpawnPoints.size() && actorSpawnPoints[static_cast<size_t>(index)])
            return actorSpawnPoints[static_cast<size_t>(index)].Get();
    }
    return nullptr;
}

namespace {
HarvesterView* MapHarvester(int32_t id) {
    const IHarvestMapHarvesters* harvesters = IHarvestMapHarvesters::Current();
    return harvesters ? harvesters->MapHarvesterView(id) : nullptr;
}
}  // namespace

engine::Transform* HarvestMapView::FindRespawnPoint() const {
    const IHarvestMapHarvesters* harvesters = IHarvestMapHarvesters::Current();
    engine::Transform* best = nullptr;
    float bestScore = 0;
    for (const auto& point : actorSpawnPoints) {
        if (!point) continue;
        const Vector3 at = point->Position();
        if (harvesters && harvesters->AnyHarvesterNear(at)) continue;
        // Without a roster, or without a local harvester in it, each score is infinite and the
        // first usable point wins.
        const float score = harvesters ? harvesters->DistanceToLocalHarvester(at) : std::numeric_limits<float>::infinity();
        // Strictly greater, so of equally distant points the earlier one stays. The result is null
        // when no point is clear of harvesters.
        if (score > bestScore) {
            bestScore = score;
            best = point.Get();
        }
    }
    return best;
}

void HarvestMapView::Teardown() {
    GetComponentsInChildren<HarvestCellView>(true, teardownCells_);
    HarvestCellView::ReserveParking(teardownCells_);
    for (HarvestCellView* cell : teardownCells_) cell->Park();
    teardownCells_.clear();
    HarvestCellView::ParkSpareSeedlings();
    if (blockView) blockView->Release();
    // Emptied after its release, like the lists below, so that a second Teardown finds nothing to
    // release.
    blockView = {};
    for (auto& water : waterAreas)
        if (water) water->Release();
    waterAreas.clear();
    for (auto& point : transferPoints)
        if (point) point->Release();
    transferPoints.clear();
}

// --- props ----------------------------------------------------------------------------------------

void PropView::Init(const PropModel& prop, HarvestPropPoint* at) {
    model = prop;
    point = engine::Ref<HarvestPropPoint>(at);
    if (LookAtCamera* look = GetComponentInChildren<LookAtCamera>(true)) {
        billboard = engine::Ref<LookAtCamera>(look);
        look->SetupCamera(HarvestCameraMgr::Instance() ? HarvestCameraMgr::Instance()->WorldCamera() : nullptr);
    }
    if (engine::Collider* collider = GetComponent<engine::Collider>()) trigger = engine::Ref<engine::Collider>(collider);
}

void PropView::Hide() { GetGameObject()->SetActive(false); }

// picked_ alone is not enough, since the object stays active while the shrink plays for a second.
bool PropView::Idle() const { return picked_ && !GetGameObject()->ActiveSelf(); }

// Undoes a pick-up but leaves the object's active state and scale as they are; GrowIn sets the
// scale. It has to come before Init and before onPickedUp is set, because it clears both the point
// and the callback.
void PropView::Reset() {
    picked_ = false;
    if (trigger) trigger->SetEnabled(true);
    point = {};
    onPickedUp = nullptr;
}

void PropView::OnTriggerEnter(engine::Collider* other) {
    if (IHarvestLoadedMap::ViewsOnlyFollow()) return;  // the field hands the props out
    if (HarvestBattleQueries::CurrentState() != HarvestGameState::Battle || !other) return;
    auto* blade = other->GetComponentInParent<HarvesterBladeView>();
    // PlayPickUp turns the trigger off, so a second blade touching the shrinking prop gets
    // nothing.
    if (!blade || !trigger || !trigger->Enabled()) return;
    PlayPickUp();
    if (onPickedUp) onPickedUp();
    const HarvesterView* view = blade->GetComponentInParent<HarvesterView>();
    HarvesterEntity* entity = view ? HarvestBattleQueries::GetEntity(HarvestBattleQueries::BattleData(), view->Uid()) : nullptr;
    if (entity) {
        // A non-zero TriggerType adds the prop to the entity's count; zero applies its buff on the
        // spot and publishes the event.
        if (model.TriggerType != 0) {
            entity->AddPropCount(model.PropID, 1);
        } else {
            const auto type = static_cast<HarvestBuffType>(model.BuffId);
            HarvestBattleRules::ApplyBuff(view->Uid(), type);
            if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventHarvestAddProp{view->Uid(), type, model.PropID});
        }
    }
}

void PropView::GrowIn() {
    GetTransform()->SetLocalScale({0, 0, 0});
    if (grow_) {
        grow_->Restart();
        return;
    }
    grow_ = engine::tween::DOScale(GetTransform(), {1.2f, 1.2f, 1.2f}, 0.3f);
    grow_->SetLink(GetGameObject());
}

void PropView::PlayPickUp() {
    if (picked_) return;
    if (trigger) trigger->SetEnabled(false);
    picked_ = true;
    // The point counts as empty from the first moment of the shrink, so PickEmptyPropPoints can
    // choose it while this prop is still visible.
    if (point) point->HaveProp = false;
    if (shrink_) {
        shrink_->Restart();
        return;
    }
    engine::Ref<PropView> self(this);
    shrink_ = engine::tween::DOScale(GetTransform(), {0, 0, 0}, 1.0f);
    shrink_->OnComplete([self] {
        if (self) self->Hide();
    });
    shrink_->SetLink(GetGameObject());
}

// --- transfer points

namespace {

const char* ColourName(TransferColor colour) { return colour == TransferColor::Yellow ? "Yellow" : "Blue"; }

bool Has(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

engine::GameObject* HarvestTransPoint::MakeEffect(const std::string& name) {
    if (!engine::Template::IsRegistered(name)) {
        engine::Log::Warning("harvest: no transfer effect template " + name);
        return nullptr;
    }
    engine::GameObject* effect = engine::Instantiate(name, GetTransform());
    effect->GetTransform()->SetLocalPosition({0, 0.1f, 0});
    effect->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
    effect->GetTransform()->SetLocalScale({1, 1, 1});
    return effect;
}

void HarvestTransPoint::Init() {
    const std::string colour = ColourName(TransPointColor);
    if (!portal_) portal_ = engine::Ref<engine::GameObject>(MakeEffect("Harvest_VFX_Transfer_" + colour));
    if (!glow_) glow_ = engine::Ref<engine::GameObject>(MakeEffect("Harvest_VFX_Transfer_Glow_" + colour));
    if (portal_) portal_->SetActive(true);
    if (glow_) glow_->SetActive(false);
    PrepareToggles();
}

void HarvestTransPoint::Update() {
    if (IHarvestLoadedMap::FieldKeepsMap()) return;  // opened and closed as the field's point
    if (HarvestBattleQueries::CurrentState() != HarvestGameState::Battle || !timeRandomEnable || !recordHarvestList.empty()) return;
    const float e = HarvestBattleQueries::Now();
    // Lets at most one draw through in each second divisible by 10. At 19.9 the latch is set; the
    // first frame at 20.0 draws and clears it; the other frames before 21 are stopped, and at 21
    // it is set again. The test for e <= 1 skips second 0, and the one for infinity guards the
    // cast to an integer.
    if (e <= 1 || std::isinf(e) || static_cast<int64_t>(e) % 10 != 0) {
        latch_ = true;
        return;
    }
    if (!latch_) return;
    latch_ = false;
    const int draw = Draw(0, 2);
    // A draw that asks for the state the point is already in changes nothing: 0 closes an open
    // point, 1 opens a closed one.
    if (draw == 0 && open_)
        Switch(false, true);
    else if (draw == 1 && !open_)
        Switch(true, true);
}

// The point (and its opposite) scales to 0 (closed at once) or to 1 (open when grown).
void HarvestTransPoint::Switch(bool open, bool bothEnds) {
    HarvestTransPoint* opposite = bothEnds ? Opposite() : nullptr;
    if (toggle_) toggle_->Kill();
    Toggle& kept = toggles_[open][bothEnds];
    // A kept sequence is tied to the opposite point it was built with, so it is replayed only for
    // that same point and rebuilt for another.
    if (kept.sequence && kept.opposite == opposite)
        kept.sequence->Restart();
    else
        MakeToggle(open, opposite, kept);
    toggle_ = kept.sequence;
    // Cleared before the shrink has played, so OnTriggerEnter lets no harvester in meanwhile.
    if (!open) open_ = false;
}

void HarvestTransPoint::MakeToggle(bool open, HarvestTransPoint* opposite, Toggle& kept) {
    const float to = open ? 1.0f : 0.0f;
    kept.opposite = opposite;
    kept.sequence = engine::tween::NewSequence();
    kept.sequence->Append(engine::tween::DOScale(GetTransform(), {to, to, to}, kScaleTime));
    if (opposite) kept.sequence->Join(engine::tween::DOScale(opposite->GetTransform(), {to, to, to}, kScaleTime));
    kept.sequence->SetLink(GetGameObject());
    if (!open) return;
    engine::Ref<HarvestTransPoint> self(this);
    kept.sequence->OnComplete([self] {
        if (HarvestTransPoint* p = self.Get()) p->open_ = true;
    });
}

// Builds the one-ended sequences ahead of time, so that ShowOpen, which asks for no opposite,
// finds them in Switch and only restarts them.
void HarvestTransPoint::PrepareToggles() {
    for (const bool open : {false, true}) {
        Toggle& kept = toggles_[open][false];
        if (kept.sequence) continue;
        MakeToggle(open, nullptr, kept);
        kept.sequence->Kill();  // before its first step: the point stays as it stands
    }
}

void HarvestTransPoint::ShowOpen(bool open) {
    if (open == open_) return;
    Switch(open, false);
    open_ = open;  // the field's point is open already
}

void HarvestTransPoint::ShowTransit(int32_t id, bool starting) {
    if (glow_) glow_->SetActive(starting);
    const bool local = HarvestBattleQueries::IsPlayer(HarvestBattleQueries::BattleData(), id);
    if (local && transferCamera) transferCamera->SetEnabled(starting);
    // The arrival effect plays at the far end as the transfer starts; the ending call only turns
    // off the glow and the camera.
    if (!starting) return;
    if (HarvestTransPoint* opposite = Opposite()) opposite->PlayArrival();
}

void HarvestTransPoint::OnTriggerEnter(engine::Collider* other) {
    if (IHarvestLoadedMap::FieldKeepsMap()) return;  // the field starts the transfer
    // One harvester at a time: a point whose list holds any id takes no other. The id is also
    // listed at the far end, so the head coming out there does not start a trip back.
    if (HarvestBattleQueries::CurrentState() != HarvestGameState::Battle || !open_ || !other || !recordHarvestList.empty()) return;
    const auto* head = other->GetComponent<HarvesterHeadView>();
    HarvestTransPoint* opposite = Opposite();
    if (!head || !opposite) return;
    const int32_t id = head->UID;
    recordHarvestList.push_back(id);
    if (!Has(opposite->recordHarvestList, id)) opposite->recordHarvestList.push_back(id);
    if (glow_) glow_->SetActive(true);
    opposite->PlayArrival();
    HarvestBattleRules::ApplyBuff(id, HarvestBuffType::UnCheckable, this);
    const bool local = HarvestBattleQueries::IsPlayer(HarvestBattleQueries::BattleData(), id);
    if (local && transferCamera) transferCamera->SetEnabled(true);
    HarvesterView* view = MapHarvester(id);
    // Without a view there is no animation to wait for, so the arrival follows at once and the
    // lists, camera and buff are still released.
    if (!view) {
        Arrive(id);
        return;
    }
    engine::Ref<HarvestTransPoint> self(this);
    const engine::Vector3 entry = portal_ ? portal_->GetTransform()->Position() : GetTransform()->Position();
    view->StartTransfer(entry, [self, id] {
        if (HarvestTransPoint* p = self.Get()) p->Arrive(id);
    });
}

// Hides the portal for as long as the alert plays; without an alert it is shown again at once.
void HarvestTransPoint::PlayArrival() {
    if (portal_) portal_->SetActive(false);
    engine::ParticleSystem* alert = transferAlert.Get();
    if (!alert) {
        if (portal_) portal_->SetActive(true);
        return;
    }
    alert->Play();
    engine::Ref<engine::GameObject> portal = portal_;
    engine::tween::DelayedCall(alert->duration, [portal] {
        if (engine::GameObject* p = portal.Get()) p->SetActive(true);
    }, true)->SetLink(GetGameObject());
}

void HarvestTransPoint::Arrive(int32_t id) {
    // Drops a callback that comes after Forget has already released the id.
    if (!Has(recordHarvestList, id)) return;
    HarvestTransPoint* opposite = Opposite();
    if (glow_) glow_->SetActive(false);
    HarvesterView* view = MapHarvester(id);
    if (view) {
        view->enterTransfer = false;
        view->ClearTrail();
        view->lastLogicPosition = {0, 0, 0};
    }
    HarvestBattleData* data = HarvestBattleQueries::BattleData();
    if (HarvestBattleQueries::IsPlayer(data, id) && transferCamera) transferCamera->SetEnabled(false);
    if (view && opposite) {
        const engine::Vector3 exit = opposite->GetTransform()->Position();
        // Head and trailers all go to the exit point; trailers left out would still stand at the
        // entrance.
        view->GetTransform()->SetPosition(exit);
        view->GetTransform()->SetLocalScale({kArrivalScale, kArrivalScale, kArrivalScale});
        for (HarvesterBodyView* body : view->bodies)
            if (body) body->GetTransform()->SetPosition(exit);
    }
    if (HarvesterEntity* entity = HarvestBattleQueries::GetEntity(data, id))
        if (auto* attributes = entity->GetComponent<AttributeComponent>())
            attributes->Add(HarvestAttribute::BaseMoveSpeed, FixedPoint64(static_cast<int32_t>(kSpeedAfterArrival)));
    engine::Ref<HarvestTransPoint> self(this);
    // The id stays listed for kFreeAfterArrival more, so the harvester can drive off the exit
    // before that point takes it again.
    engine::tween::DelayedCall(kFreeAfterArrival, [self, id] {
        if (HarvestTransPoint* p = self.Get()) p->Forget(id);
    }, true)->SetLink(GetGameObject());
}

void HarvestTransPoint::Forget(int32_t id) {
    // Both ends are freed together, since the id was listed at both; a missing opposite is
    // skipped. The buff given on entry ends here too.
    for (HarvestTransPoint* p : {this, Opposite()})
        if (p) p->recordHarvestList.erase(std::remove(p->recordHarvestList.begin(), p->recordHarvestList.end(), id), p->recordHarvestList.end());
    HarvestBattleRules::RemoveBuff(id, HarvestBuffType::UnCheckable);
}
