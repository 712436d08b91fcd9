#pragma once
// The mover of a small creature or crop that wanders around its home and flees (least form: its
// home, avoidance priority, wander start and flights recorded; the walk itself is not run).
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

enum class CropHitState : int32_t { Normal = 0, Fly = 1, Wait = 2 };

class CropMovableAgent : public engine::Behaviour {
public:
    engine::Transform* home = nullptr;
    int32_t avoidancePriority = 0;
    CropHitState hitState = CropHitState::Normal;
    std::string audioName = "SFX_Animal_Flee";
    float wanderDelay = -1;  // the last requested start of wandering (real seconds), -1 none
    int flights = 0;
    engine::Vector3 lastThreat{};

    void StartWander(float delay) { wanderDelay = delay; }
    void RunAwayFrom(const engine::Vector3& threat) {
        lastThreat = threat;
        ++flights;
    }
    // A hit is taken unless the agent is flying from the last one.
    bool CanBeHit() const { return hitState != CropHitState::Fly; }
};
