#pragma once
// The room animal's choice of what to do next: half of the time it rests, the other half it walks
// to one or two points of the room's walkable floor. The animal's controller plays the state out
// (animations, the agent along `path`, the timer counting down) and asks `Think` every frame.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class IRandomSource;
}

enum class ResidentAction : int32_t { Default = 0, Idle = 1, Moving = 2, Victory = 3, Applaud = 4 };

struct RoomResidentState {
    int32_t modelId = 0;
    ResidentAction action = ResidentAction::Default;
    float timer = 0;  // seconds left in the current action
    float animSpeed = 1;
    float moveSpeed = 1;
    std::vector<engine::Vector3> path;  // points still to walk to, front first
};

// The room's walking area: points of its box snapped to the walkable floor.
class IRoomWalkArea {
public:
    virtual ~IRoomWalkArea() = default;
    virtual engine::Vector3 RandomPoint(float radius) = 0;
    virtual engine::Vector3 PointNear(const engine::Vector3& point, float radius) = 0;
};

class RoomResidentBrain {
public:
    static void SetAction(RoomResidentState& state, ResidentAction action, float duration);
    // Nothing while the timer runs; otherwise Decide.
    static void Think(RoomResidentState& state, IRoomWalkArea& area, engine::IRandomSource& random);
    static void Decide(RoomResidentState& state, IRoomWalkArea& area, engine::IRandomSource& random);
};
