#pragma once
// The "ArenaNpcBehavior" tree of an arena athlete: walk to the nearest crop of the field that can
// still yield, harvest it as that athlete (one unit of each product slot per harvest), and repeat
// while the tree is enabled. Stopping ends the walk and the harvest under way; nothing is taken.
// A frame allocates nothing.
#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/classes1/character/BehaviourTree.h"

namespace engine {
class GameObject;
}
class ArenaLandData;
class ArenaMatchFlow;

class ArenaNpcBehavior : public BehaviourRunner {
public:
    static constexpr const char* kName = "ArenaNpcBehavior";
    static constexpr float kMoveSpeed = 3.f;        // units per second of game time
    static constexpr float kReachDistance = 0.75f;  // close enough to harvest
    static constexpr float kHarvestSeconds = 1.f;

    // harvest(npcKey, cropId): the crop update of that athlete on that crop.
    using Harvest = engine::Delegate<void(int32_t, int32_t)>;

    ArenaNpcBehavior(int32_t npcKey, engine::GameObject* character, const ArenaMatchFlow* flow,
                     const ArenaLandData* land, Harvest harvest);

    void Tick(float deltaSeconds) override;
    void Stop() override;

    int32_t Target() const { return target_; }
    bool Harvesting() const { return harvesting_; }
    // The crop's place on the field (scaled like the athletes' start positions); false without one.
    static bool CropPosition(const ArenaLandData& land, int32_t cropId, engine::Vector3& out);

private:
    int32_t PickNearest(const engine::Vector3& from) const;

    int32_t npcKey_;
    engine::Ref<engine::GameObject> character_;
    const ArenaMatchFlow* flow_;
    const ArenaLandData* land_;
    Harvest harvest_;
    int32_t target_ = 0;
    engine::Vector3 targetPos_{0, 0, 0};
    bool harvesting_ = false;
    float harvestLeft_ = 0;
};
