#pragma once
// The driving side of a harvester: the character feeds the battle's move speed and a steering
// direction into its controller, stands still outside the battle, and steers with a whisker
// detector (two rays that slide it along walls) or, for an AI, a fan of rays weighed by distance.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/survival/Character.h"

namespace engine {
class InputReader;
class Transform;
struct RaycastHit;
}  // namespace engine
class TurboCharacterManager;
class HarvesterDetector;
class HarvesterView;

class CharacterHarvester : public Character {
public:
    int32_t id = 0;
    std::vector<std::string> tags;
    engine::Ref<TurboCharacterManager> manager;
    engine::Ref<HarvesterDetector> harvesterDetector;

    int32_t Id() const override { return id; }
    const std::vector<std::string>& Tags() const { return tags; }
    bool IsMoving() const override { return false; }
    bool IsNavigating() const override { return false; }
    engine::Vector3 Velocity() const override { return {}; }
    engine::Vector3 Forward() const override { return {}; }

    // Only hands the detector its owner.
    void Awake() override;
    void Update() override;
    void FixedUpdate() override {}

    virtual void SetStopped(bool stop);
    virtual void Steer();
    void RefreshMoveSpeed();
    // The controller's steering input (none without a controller or input reader).
    engine::InputReader* Input() const;
    void WriteSteering(engine::Vector2 direction);
    HarvesterView* View() const;
    // The battle's move speed of this harvester; false when the battle does not know it.
    bool MoveSpeedStat(float& speed) const;
};

class CharacterHarvesterPlayer : public CharacterHarvester {
public:
    void SetStopped(bool stop) override;
};

class CharacterHarvesterAi : public CharacterHarvester {
public:
    float rayDistance = 5;
    int32_t hitLayer = 0;
    float decisionTimer = 0;
    float interval = 0.05f;
    int32_t rayAngle = 90;
    int32_t rayCount = 6;
    engine::Vector3 avoidDirection{0, 0, 0};

    void SetStopped(bool stop) override;
    void Steer() override;
    // The fan's decision: steers away from the weighted mean of what it sees; false when it sees
    // nothing or has no angular step (rayCount <= 0 or rayAngle / rayCount == 0: whisker only).
    bool AvoidObstacles();
    static const engine::RaycastHit& NearestHit(const engine::RaycastHit* hits, int count);

private:
    bool fanOffLogged_ = false;
};

class HarvesterDetector : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> leftPoint, rightPoint;
    float rayDistance = 3;
    int32_t hitLayer = 0;
    engine::Ref<CharacterHarvester> owner;
    float cooldownTimer = 0;
    float interval = 1;
    bool coolingDown = false;

    void Init(CharacterHarvester* harvester) { owner = engine::Ref<CharacterHarvester>(harvester); }
    void Detect();
    engine::Vector2 SteerDirection(const engine::RaycastHit& hit);
    engine::Vector3 PickSide(const engine::Vector3& position, const engine::Vector3& forward);
    float FreeDistance(const engine::Vector3& position, const engine::Vector3& direction);
};

// One row of the result ranking: by rank, then by share, both ascending.
struct rankData {
    int32_t uid = 0;
    int32_t rank = 0;
    float percent = 0;
    int CompareTo(const rankData& other) const;
    bool operator<(const rankData& other) const { return CompareTo(other) < 0; }
};
