/*
 * Puts the harvesters of a battle on the loaded map as game objects and keeps each one's view and
 * driving character under its id. SpawnAll refills the colour and name pools, spawns the player,
 * then the AIs. Both spawn methods get a placed, initialised view from Place, give it a colour and
 * a name, register it with Add and then publish the init event. Place gives null on failure, and
 * an AI without a view is also taken out of the battle. The map's questions at the end are passed
 * on to HarvesterQueries.
 */
#include "game/harvestbattle/ui/HarvesterRoster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/race/TurboCharacterManager.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/harvestbattle/ui/CharacterHarvester.h"
#include "game/harvestbattle/ui/HarvestMapView.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"
#include "game/activities/ActivityEvents.h"

namespace {

// hi has to stay exclusive: TakeRandom passes the pool's size and uses the result as an index.
int32_t Draw(int32_t lo, int32_t hi) { return HarvestViewRandom::Range(lo, hi); }

// A random entry of the pool, taken out; -1 when it is empty.
int32_t TakeRandom(std::vector<int32_t>& pool) {
    if (pool.empty()) return -1;
    const auto at = static_cast<size_t>(Draw(0, static_cast<int32_t>(pool.size())));
    const int32_t value = pool[at];
    // A value taken out can't be drawn again until it is put back. From {0, 1, 2, 3} with at = 2
    // the result is 2 and {0, 1, 3} stays.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    return value;
}

void Publish(int32_t uid, int32_t nameId) {
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventHarvestViewInit{uid, nameId});
}

}  // namespace

HarvesterRoster::HarvesterRoster() {
    for (int32_t i = 0; i < static_cast<int32_t>(HarvestConstants::kHarvesterMaterials.size()); ++i) FreeSkins.push_back(i);
    // One name for each AI and one for the player. SpawnAll replaces this range with one sized by
    // the real participants.
    for (int32_t i = 1; i <= HarvestConstants::kAiCount + 1; ++i) FreeNames.push_back(i);
}

HarvesterRoster::~HarvesterRoster() {
    // Another roster may have become current since, and that one must stay.
    if (current_ == this) current_ = nullptr;
}

void HarvesterRoster::Add(int32_t uid, HarvesterView* view, CharacterHarvester* harvester) {
    views.Set(uid, engine::Ref<HarvesterView>(view));
    characters.Set(uid, engine::Ref<CharacterHarvester>(harvester));
}

void HarvesterRoster::SpawnAll(HarvestBattleData& data) {
    // Refilled from nothing instead of topped up, so values held by an earlier battle's harvesters
    // are neither missing nor doubled.
    FreeSkins.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(HarvestConstants::kHarvesterMaterials.size()); ++i) FreeSkins.push_back(i);
    FreeNames.clear();
    for (int32_t i = 1; i <= static_cast<int32_t>(data.Participants().size()); ++i) FreeNames.push_back(i);
    // Collected before any is spawned, because SpawnAi may remove an entity from the battle, which
    // must not happen while the participants are being walked.
    std::vector<HarvesterEntity*> ais;
    for (auto& [id, entity] : data.Participants())
        if (entity && id != data.PlayerId()) ais.push_back(entity.get());
    // The player goes first: SpawnPlayer takes name 1 out of the pool before an AI can draw it.
    if (data.Participants().count(data.PlayerId())) SpawnPlayer(data.PlayerId(), &HarvesterRoster::FollowWithCamera);
    for (HarvesterEntity* entity : ais) SpawnAi(*entity, false);
}

HarvesterView* HarvesterRoster::Place(const char* templateName, int32_t id, bool reborn) {
    HarvestMapView* map = HarvestMapQueries::GetMapView();
    // Checked before a point is asked for, so a missing template uses up no spawn point.
    if (!engine::Template::IsRegistered(templateName) || !map) {
        engine::Log::Error(std::string("harvest: no ") + (map ? "template " + std::string(templateName) : std::string("map")) +
                           " for harvester " + std::to_string(id) + "; it gets no view");
        return nullptr;
    }
    engine::Transform* point = reborn ? map->FindRespawnPoint() : map->TakeSpawnPoint();
    if (!point) {
        engine::Log::Error("harvest: no spawn point left for harvester " + std::to_string(id) + "; it gets no view");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(templateName);
    engine::Vector3 at = point->Position();
    // The point gives x, z and the rotation, and the height is fixed: a point at (4, 0.2, -7)
    // places the harvester at (4, 1, -7).
    at.y = kSpawnHeight;
    object->GetTransform()->SetPositionAndRotation(at, point->Rotation());
    auto* view = object->GetComponent<HarvesterView>();
    if (!view) {
        engine::Log::Error(std::string("harvest: template ") + templateName + " has no harvester view; harvester " +
                           std::to_string(id) + " gets none");
        // The object exists by now and nobody else holds it, so it has to be removed here.
        engine::Destroy(object);
        return nullptr;
    }
    view->Init(id);
    return view;
}

HarvesterView* HarvesterRoster::SpawnPlayer(int32_t id, const std::function<void(engine::GameObject*)>& onSpawned) {
    HarvesterView* view = Place(kPlayerTemplate, id, false);
    if (!view) return nullptr;
    const int32_t skin = TakeRandom(FreeSkins);
    // With more harvesters than colours the pool runs dry and TakeRandom gives -1; colour 0 is
    // then shared.
    view->SetSkin(skin < 0 ? 0 : skin);
    // The player's name is fixed at 1, not drawn. Erasing does nothing if 1 has already left the
    // pool.
    FreeNames.erase(std::remove(FreeNames.begin(), FreeNames.end(), 1), FreeNames.end());
    view->SetNameId(1);
    Add(id, view, view->GetComponent<CharacterHarvester>());
    Publish(id, view->nameId);
    // Called last, so the callback finds the view registered, named and announced.
    if (onSpawned) onSpawned(view->GetGameObject());
    return view;
}

void HarvesterRoster::FollowWithCamera(engine::GameObject* object) {
    auto* cameras = HarvestCameraMgr::Instance();
    if (!object || !cameras) return;
    if (engine::VirtualCamera* lens = cameras->PlayerCamera()) {
        lens->follow = engine::Ref<engine::Transform>(object->GetTransform());
        lens->lookAt = lens->follow;
    }
    auto* manager = object->GetComponent<TurboCharacterManager>();
    engine::Camera* world = cameras->WorldCamera();
    if (manager && world) manager->characterCamera = engine::Ref<engine::GameObject>(world->GetGameObject());
}

HarvesterView* HarvesterRoster::SpawnAi(HarvesterEntity& entity, bool reborn) {
    const int32_t id = entity.Id();
    HarvesterView* view = Place(kAiTemplate, id, reborn);
    if (!view) {
        // Without a view the battle cannot see it: it leaves the battle.
        if (auto gone = HarvestBattleQueries::RemoveEntity(HarvestBattleQueries::BattleData(), id)) gone->Release();
        return nullptr;
    }
    const int32_t skin = TakeRandom(FreeSkins);
    view->SetSkin(skin < 0 ? 0 : skin);
    const int32_t name = TakeRandom(FreeNames);
    view->SetNameId(name < 0 ? 0 : name);
    auto* character = view->GetComponent<CharacterHarvester>();
    Add(id, view, character);
    if (auto* ai = dynamic_cast<CharacterHarvesterAi*>(character)) {
        const auto& profiles = HarvestConstants::kAiProfiles;
        // A negative index counts as 0 and a large one wraps: with three profiles, -1 takes
        // profile 0 and 4 takes profile 1.
        const auto profile = static_cast<size_t>(std::max(entity.ProfileIndex(), 0)) % profiles.size();
        ai->interval = profiles[profile].obstacleInterval;
        const engine::Vector3 f = view->GetTransform()->Forward();
        // The first steering input is the spawn direction, its z on the input's second axis, so
        // the AI sets off the way it faces.
        if (engine::InputReader* input = ai->Input()) input->axisInput = {f.x, f.z};
    }
    Publish(id, view->nameId);
    return view;
}

void HarvesterRoster::Clear() {
    // All views are released before the first object is destroyed, so no Release runs beside a
    // harvester that is already going. The free pools are left alone; SpawnAll refills them.
    for (auto& [uid, view] : views)
        if (view) view->Release();
    // The harvesters go with their battle: the scene's next battle spawns its own.
    for (auto& [uid, view] : views)
        if (view) engine::Destroy(view->GetGameObject());
    views.Clear();
    characters.Clear();
}

HarvesterView* HarvesterRoster::MapHarvesterView(int32_t id) const { return HarvesterQueries::GetView(this, id); }

bool HarvesterRoster::AnyHarvesterNear(const engine::Vector3& point) const {
    return HarvesterQueries::IsAnyHarvesterNear(this, point);
}

float HarvesterRoster::DistanceToLocalHarvester(const engine::Vector3& point) const {
    return HarvesterQueries::DistanceToOwnHarvester(HarvestBattleQueries::BattleData(), this, point);
}
