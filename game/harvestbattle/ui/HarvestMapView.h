#pragma once
// The harvest map in the scene: the component on a "HarvestMap_{n}" template with its block of
// crop areas, tiles, spawn points, water and reborn areas, transfer points and prop points; it lays
// the areas out from the map's table, hands out spawn and respawn points and tears the map down.
// PropView is a prop lying on the map, picked up once by the first blade that touches it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/harvestbattle/CsvDataModelLoader.h"  // PropModel

namespace engine {
class GameObject;
class Transform;
class ParticleSystem;
class VirtualCamera;
namespace tween {
class Sequence;
class Tween;
}  // namespace tween
}  // namespace engine
class HarvestCellView;
class HarvesterBodyView;
class HarvesterHeadView;
class HarvestPlantView;
class LookAtCamera;

// A rectangle on the ground: `rectangleWidth` along the transform's flattened right direction,
// `rectangleLength` along its flattened forward, centred on its position.
class HarvestMapArea : public WrappedEngineBehaviour {
public:
    float rectangleWidth = 6;
    float rectangleLength = 6;
    bool Contains(const engine::Vector3& position) const;
};

class HarvestWaterArea : public HarvestMapArea {
public:
    void Init() {}
    void Release() {}
};

class HarvestRebornArea : public HarvestMapArea {};

enum class TransferColor : int32_t { Blue = 0, Yellow = 1 };

// One end of a teleport pair: a harvester head entering an open, free point is swallowed and comes
// out at the opposite point; a point of `timeRandomEnable` opens and closes at random every tenth
// second of the battle while no harvester is in transit.
class HarvestTransPoint : public HarvestMapArea, public engine::TriggerHandler {
public:
    static constexpr float kScaleTime = 1.0f;
    static constexpr float kArrivalScale = 1.5f;
    static constexpr float kFreeAfterArrival = 3.0f;
    static constexpr float kSpeedAfterArrival = 5.0f;
    engine::Ref<HarvestTransPoint> oppositePoint;
    TransferColor TransPointColor = TransferColor::Blue;
    engine::Ref<engine::ParticleSystem> transferAlert;
    engine::Ref<engine::VirtualCamera> transferCamera;
    std::vector<int32_t> recordHarvestList;
    bool timeRandomEnable = false;

    // Makes the portal and glow effects ("Harvest_VFX_Transfer_{colour}", "..._Glow_{colour}"), and
    // this end's opening and closing, stopped before their first step, for ShowOpen to restart.
    void Init();
    void Release() {}
    HarvestTransPoint* Opposite() const { return oppositePoint.Get(); }
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // Hides the portal while the alert plays, for the alert's duration.
    void PlayArrival();
    void Arrive(int32_t id);
    // Following the field's point: opens or closes this end as the random toggle does, and shows a
    // transit of `id` starting (glow, the opposite's arrival, the local player's transfer camera)
    // or ending.
    void ShowOpen(bool open);
    void ShowTransit(int32_t id, bool starting);
    bool IsOpen() const { return open_; }
    engine::GameObject* PortalEffect() const { return portal_.Get(); }
    engine::GameObject* GlowEffect() const { return glow_.Get(); }

private:
    engine::GameObject* MakeEffect(const std::string& name);
    // A kept opening or closing of this end, with the opposite end it scales too (none: this end).
    struct Toggle {
        std::shared_ptr<engine::tween::Sequence> sequence;
        HarvestTransPoint* opposite = nullptr;
    };
    void Switch(bool open, bool bothEnds);
    void MakeToggle(bool open, HarvestTransPoint* opposite, Toggle& kept);
    void PrepareToggles();
    void Forget(int32_t id);
    engine::Ref<engine::GameObject> portal_, glow_;
    bool open_ = true;
    bool latch_ = true;
    std::shared_ptr<engine::tween::Sequence> toggle_;  // the one playing last
    Toggle toggles_[2][2];                               // by open, both ends
};

class HarvestPropPoint : public WrappedEngineBehaviour {
public:
    bool HaveProp = false;
};

// An area of crops: its cells, the crops standing on it and the harvester heads and trailers in it.
class HarvestAreaTrigger : public WrappedEngineBehaviour {
public:
    int32_t plantType = 0;
    std::vector<engine::Ref<engine::Transform>> cellViews;
    std::vector<engine::Ref<HarvestPlantView>> plantViews;
    std::vector<engine::Ref<HarvesterBodyView>> bodyViews;
    std::vector<engine::Ref<HarvesterHeadView>> headViews;
    void Init() {}
    void Release();
};

class HarvestBlockView : public WrappedEngineBehaviour {
public:
    std::vector<engine::Ref<HarvestAreaTrigger>> areaTriggers;
    void Init();
    // Every area trigger, last first; then the list is empty.
    void Release();
};

class HarvestMapView : public WrappedEngineBehaviour {
public:
    static constexpr float kOccupiedDistance = 5.0f;
    engine::Ref<HarvestBlockView> blockView;
    engine::Ref<engine::GameObject> tileMap;
    std::vector<engine::Ref<engine::Transform>> actorSpawnPoints;
    std::vector<int32_t> freeSpawnIndices;
    std::vector<engine::Ref<HarvestWaterArea>> waterAreas;
    std::vector<engine::Ref<HarvestRebornArea>> rebornAreas;
    std::vector<engine::Ref<HarvestTransPoint>> transferPoints;
    std::vector<engine::Ref<HarvestPropPoint>> harvestPropPoints;
    int32_t gridColumns = 9;
    int32_t mapId = 0;

    HarvestBlockView* BlockView() const { return blockView.Get(); }
    engine::GameObject* TileMap() const { return tileMap.Get(); }
    const std::vector<engine::Ref<engine::Transform>>& SpawnPoints() const { return actorSpawnPoints; }
    const std::vector<engine::Ref<HarvestWaterArea>>& WaterAreas() const { return waterAreas; }
    const std::vector<engine::Ref<HarvestRebornArea>>& RebornAreas() const { return rebornAreas; }
    const std::vector<engine::Ref<HarvestTransPoint>>& TransferPoints() const { return transferPoints; }
    const std::vector<engine::Ref<HarvestPropPoint>>& PropPoints() const { return harvestPropPoints; }

    // Areas of the map's table: active exactly when `Active` is 1, planted with `ResType`.
    void ApplyAreaLayout(int32_t id);
    void ApplyAreaLayout(const std::map<int32_t, HarvestAreaTriggerData>& table);
    void Setup();
    // A random free spawn point, each at most once; none when all are taken.
    engine::Transform* TakeSpawnPoint();
    // The free-standing spawn point farthest from the local player's train; none when none qualifies.
    engine::Transform* FindRespawnPoint() const;
    engine::Vector3 CellPosition(int32_t id) const;
    void Teardown();
    std::vector<HarvestCellView*> teardownCells_;  // kept room for Teardown's walk
};

class PropView : public WrappedEngineBehaviour, public engine::TriggerHandler {
public:
    PropModel model;
    engine::Ref<HarvestPropPoint> point;
    engine::Ref<LookAtCamera> billboard;
    engine::Ref<engine::Collider> trigger;
    // Told when a blade picks the prop up (the battle's record of its point).
    std::function<void()> onPickedUp;

    void Init(const PropModel& prop, HarvestPropPoint* at);
    void Hide();
    // Placed by the spawner: grows from nothing to 1.2 in 0.3 s.
    void GrowIn();
    // Picked up: the collider off, the point free, shrunk to nothing in 1 s, then hidden.
    void PlayPickUp();
    // The first blade while the prop's collider is on picks it up (a second blade in the same
    // physics step finds it off).
    void OnTriggerEnter(engine::Collider* other) override;
    bool PickedUp() const { return picked_; }
    // Picked up and hidden: it can be placed again (Reset, Init, GrowIn) as a new one of its model.
    bool Idle() const;
    // Not picked, collider on, point and pick-up hook forgotten.
    void Reset();

private:
    bool picked_ = false;
    std::shared_ptr<engine::tween::Tween> shrink_, grow_;
};
