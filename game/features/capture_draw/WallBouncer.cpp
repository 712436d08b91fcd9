/*
 * Subscribes one handler to both contact events of the wall's body and removes it on destruction.
 * Without a body the component stays idle.
 */
#include "game/features/capture_draw/WallBouncer.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"

void WallBouncer::Awake() {
    wall_ = GetComponent<engine::RigidBody>();
    if (!wall_) return;
    wall_->onCollisionEnter.Add({this, &WallBouncer::Push});
    wall_->onCollisionStay.Add({this, &WallBouncer::Push});
}

void WallBouncer::OnDestroy() {
    if (!wall_) return;
    wall_->onCollisionEnter.Remove({this, &WallBouncer::Push});
    wall_->onCollisionStay.Remove({this, &WallBouncer::Push});
    wall_ = nullptr;
}

void WallBouncer::Push(const engine::Collision& collision) {
    // Kinematic bodies and collisions without contact points are skipped, so front() has an
    // element to return.
    if (!Active || !collision.other || collision.other->isKinematic || collision.contacts.empty()) return;
    const auto& contact = collision.contacts.front();
    // The wall's normal points from the other body towards the wall: push the other way.
    const float size = engine::Random::Range(MinForce, MaxForce);
    // A normal of (1, 0, 0) and a size of 5 give an impulse of (-5, 0, 0).
    collision.other->AddForceAtPosition(contact.normal * -size, contact.point, engine::ForceMode::Impulse);
}
