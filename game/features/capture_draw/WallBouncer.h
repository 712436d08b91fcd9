#pragma once
// A wall that kicks what touches it: while active, every rigid body in contact with the wall's own
// body (on entering and on each step it stays) gets an impulse of a random size in
// [MinForce, MaxForce] away from the wall along the first contact's normal, at that point.
#include "engine/core/GameObject.h"

namespace engine {
class RigidBody;
struct Collision;
}  // namespace engine

class WallBouncer : public engine::Behaviour {
public:
    bool Active = false;
    float MinForce = 0.0f;
    float MaxForce = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    void Push(const engine::Collision& collision);

private:
    engine::RigidBody* wall_ = nullptr;
};
