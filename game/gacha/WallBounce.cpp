/*
 * Listens to the collisions of the wall's own body and answers each with an impulse on the other
 * body.
 */
#include "game/gacha/WallBounce.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"

void WallBounce::Awake() {
    wall_ = GetComponent<engine::RigidBody>();
    if (!wall_) return;
    wall_->onCollisionEnter.Add({this, &WallBounce::Push});
    wall_->onCollisionStay.Add({this, &WallBounce::Push});
}

void WallBounce::OnDestroy() {
    if (!wall_) return;
    // Removal works by naming the same object and method as in Awake; keep the two lists alike.
    wall_->onCollisionEnter.Remove({this, &WallBounce::Push});
    wall_->onCollisionStay.Remove({this, &WallBounce::Push});
    wall_ = nullptr;
}

void WallBounce::Push(const engine::Collision& collision) {
    // Kinematic bodies are left out, since forces do not move them.
    if (!enabled || !collision.other || collision.other->isKinematic || collision.contacts.empty()) return;
    const auto& contact = collision.contacts.front();
    // The wall's normal points from the other body towards the wall: push the other way.
    const float size = engine::Random::Range(minForce, maxForce);
    // With a normal of (1, 0, 0) and a size of 5 the impulse is (-5, 0, 0).
    collision.other->AddForceAtPosition(contact.normal * -size, contact.point, engine::ForceMode::Impulse);
}
