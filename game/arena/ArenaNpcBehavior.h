#pragma once
// What an arena athlete's "ArenaNpcBehavior" tree (assets/ArenaNpcBehavior.json, run by the
// engine::BehaviourTreeRunner beside its engine::BehaviourTree) works through: walk to the nearest
// crop of the field that can still yield, harvest it as that athlete (one unit of each product
// slot per harvest); the tree repeats it while it runs. When the tree stops, the walk and the
// harvest under way end and nothing is taken. A frame allocates nothing.
#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/math/Vector3.h"
#include "engine/core/GameObject.h"

class ArenaLandData;
class ArenaMatchFlow;

class ArenaNpcBehavior : public engine::Behaviour {
public:
    static constexpr const char* kName = "ArenaNpcBehavior";
    static constexpr float kMoveSpeed = 3.f;        // units per second of game time
    static constexpr float kReachDistance = 0.75f;  // close enough to harvest
    static constexpr float kHarvestSeconds = 1.f;

    // harvest(npcKey, cropId): the crop update of that athlete on that crop.
    using Harvest = engine::Delegate<void(int32_t, int32_t)>;

    ArenaNpcBehavior(int32_t npcKey, const ArenaMatchFlow* flow, const ArenaLandData* land, Harvest harvest);

    void OnDisable() override { Stop(); }
    // One step of the walk or the harvest (the tree's action calls it each tick it runs).
    void Tick(float deltaSeconds);
    // A crop is chosen or one can still yield.
    bool HasWork() const;
    // Harvests handed on so far.
    int32_t Harvests() const { return harvests_; }
    // Ends the current walk and harvest; the next Tick decides afresh.
    void Stop();

    int32_t Target() const { return target_; }
    bool Harvesting() const { return harvesting_; }
    // The crop's place on the field (scaled like the athletes' start positions); false without one.
    static bool CropPosition(const ArenaLandData& land, int32_t cropId, engine::Vector3& out);

private:
    int32_t PickNearest(const engine::Vector3& from) const;

    int32_t npcKey_;
    const ArenaMatchFlow* flow_;
    const ArenaLandData* land_;
    Harvest harvest_;
    int32_t target_ = 0;
    engine::Vector3 targetPos_{0, 0, 0};
    bool harvesting_ = false;
    float harvestLeft_ = 0;
    int32_t harvests_ = 0;
};
