#pragma once
// How walking creatures drive their navigation agent: a new destination is sent only when it moved
// far enough (or the agent is stopped), arrival is by remaining path distance, and the agent can be
// switched off while something else moves the body.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class NavAgent;
}

class CharacterPathfind : public engine::Behaviour {
public:
    int32_t area_mask = 1;
    float path_threshold = 0.5f;
    float updateThreshold = 0.05f;  // square metres

    void Awake() override;
    void SetDestination(const engine::Vector3& point);
    void SetDestinationIfActive(const engine::Vector3& point);
    void Stop();
    void SetAgentState(bool enabled, bool stopped);
    void SetSpeed(float speed);
    void SetAvoidancePriority(int priority);
    bool HasPath() const;
    bool IsPathComplete() const;
    bool HasArrived() const;
    bool IsMoving() const;
    engine::Vector3 Forward() const;
    bool CanReach(const engine::Vector3& point) const;
    engine::NavAgent* Agent() const { return agent_; }

private:
    engine::NavAgent* agent_ = nullptr;
};
