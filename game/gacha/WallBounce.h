#pragma once
// A wall that kicks what touches it: while enabled, every rigid body in contact with the wall's own
// body (on entering and on each step it stays) gets an impulse of a random size in
// [minForce, maxForce] away from the wall along the first contact's normal, at that point.
#include "engine/core/GameObject.h"

namespace engine {
class RigidBody;
struct Collision;
}  // namespace engine

class WallBounce : public engine::Behaviour {
public:
    bool enabled = false;
    float minForce = 0.0f;
    float maxForce = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    void Push(const engine::Collision& collision);

private:
    engine::RigidBody* wall_ = nullptr;
};
