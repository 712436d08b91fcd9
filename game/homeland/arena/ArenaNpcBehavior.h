#pragma once
// The "ArenaNpcBehavior" tree of an arena athlete: walk to the nearest crop of the field that can
// still yield, harvest it as that athlete (one unit of each product slot per harvest), and repeat
// while the tree is running. The runner sits beside the athlete's engine::BehaviourTree and ticks
// once a frame (scaled game time) while that tree runs; when it stops, the walk and the harvest
// under way end and nothing is taken. A frame allocates nothing.
#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/core/GameObject.h"

namespace engine {
class BehaviourTree;
}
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

    void Awake() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    // One step of the tree's tasks; Update calls it while the tree runs.
    void Tick(float deltaSeconds);
    // Ends the current walk and harvest; the next Tick decides afresh.
    void Stop();

    int32_t Target() const { return target_; }
    bool Harvesting() const { return harvesting_; }
    // The crop's place on the field (scaled like the athletes' start positions); false without one.
    static bool CropPosition(const ArenaLandData& land, int32_t cropId, engine::Vector3& out);

private:
    int32_t PickNearest(const engine::Vector3& from) const;

    int32_t npcKey_;
    engine::Ref<engine::BehaviourTree> tree_;
    const ArenaMatchFlow* flow_;
    const ArenaLandData* land_;
    Harvest harvest_;
    int32_t target_ = 0;
    engine::Vector3 targetPos_{0, 0, 0};
    bool harvesting_ = false;
    float harvestLeft_ = 0;
};
