#pragma once
// One fish of a pond: swims about the pond's swim area, checks the hook during a cast (a bite
// chance of 2 x fish + 38, halved for a non-player fisher, against a roll of 1..99), approaches and
// nibbles, bites when its nibble is the game's drawn one, and jumps ashore onto the landing spot
// when caught. Owned and ticked by its PondFishingGame. `FishLandingPoses`: how each kind lies.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class FishView;
class PondFishingGame;
class Character;
namespace engine::tween {
class Sequence;
}

enum class PondFishState : int32_t { Hide = 0, Patrol = 1, PatrolAndCheck = 2, Prob = 3, Bite = 4, Ashore = 5 };

struct FishLandingPose {
    engine::Vector3 offset{0, -0.2f, 0};
    engine::Vector3 rotation{};
    engine::Vector3 scale{1, 1, 1};
};

namespace FishLandingPoses {
inline const engine::Vector3 DefaultOffset{0, -0.2f, 0};
std::optional<FishLandingPose> Get(int32_t itemKey);
}  // namespace FishLandingPoses

class PondFish {
public:
    // Makes the view from the fish kind's model template under the pond's fish root at a random
    // point of the swim area; without a template the fish has no view (warned).
    PondFish(int32_t itemKey, int32_t productKey, PondFishingGame* game);
    ~PondFish();
    bool HasView() const;

    int32_t itemKey = 0;
    int32_t productKey = 0;
    engine::Ref<FishView> view;
    PondFishState state = PondFishState::Patrol;
    PondFishingGame* game = nullptr;
    bool IsGone = false;
    engine::Vector3 heading{}, spawnPosition{}, target{};
    float patrolSpeed = 1, approachSpeed = 3.5f, speed = 1;
    float patrolTurnSpeed = 300, biteTurnSpeed = 600, turnSpeed = 300;
    float biteTimer = 0, biteDelay = 0.2f, checkTimer = 0, checkInterval = 0;
    bool eating = false;

    void SetState(PondFishState s);
    void Tick();
    void SetSpeed(float v) { speed = v; }
    int32_t BiteChance() const;
    // Where the landing jump ended (set when it ends).
    std::optional<engine::Vector3> landedAt;

    static engine::Vector3 RandomRingOffset(float minAngle, float maxAngle, float maxRadius);

private:
    void MoveStep();
    void TurnStep();
    void SwimStep(bool inner);
    void CheckStep();
    void ApproachStep();
    void BiteStep();
    void SwimAway();
    void Land();
    engine::Vector3 HookPoint() const;
    bool HasRod() const;
    std::shared_ptr<engine::tween::Sequence> pending_;  // nibble, swim-away or landing
};
