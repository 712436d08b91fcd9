/*
 * Sweeps a capsule through the Bullet world, slides it along what it meets, and drives it from
 * input. CharacterMotor turns input into planar velocity and yaw each fixed step, adds its own
 * fall speed and hands the motion to CharacterController::Move. Move resolves the horizontal part
 * first and the vertical part from there; its grounded result then resets the fall speed or lets
 * it grow.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// The nearest hit of a sweep, skipping the mover, triggers, other layers and surfaces the motion
// leaves (so a capsule resting on the ground slides over it).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    int32_t mask;
    btVector3 dir;
    // The direction is normalized, so from and to must differ.
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s, int32_t m)
        : ClosestConvexResultCallback(from, to), self(s), mask(m), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        auto* c = static_cast<Collider*>(obj->getUserPointer());
        if (!c || !c->IsActiveAndEnabled() || c->isTrigger) return false;
        // Layer 3 passes when the mask contains 1 << 3 = 8.
        return (mask & (1 << c->GetGameObject()->Layer())) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning without the base call leaves the closest fraction as it was, so the sweep
        // looks on. A floor's upward normal against level motion gives 0 and is skipped; a wall
        // met head-on gives -1 and counts.
        if (n.dot(dir) >= -1e-4f) return 1;
        r.m_hitNormalLocal = n;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
};

}  // namespace

// Both points are capsule centres, and the capsule stays upright. The outputs are written only on
// a hit.
bool CharacterController::Sweep(const Vector3& from, const Vector3& to, float* fraction, Vector3* normal) const {
    if (!body_) return false;
    auto* capsule = static_cast<btConvexShape*>(body_->shape.get());
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(Bt(from));
    b.setOrigin(Bt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), &body_->object, collisionMask);
    PhysicsWorld::Get().world.convexSweepTest(capsule, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    *fraction = cb.m_closestHitFraction;
    *normal = Ev(cb.m_hitNormalWorld);
    return true;
}

bool CharacterController::Move(const Vector3& motion) {
    Transform* t = GetTransform();
    if (!body_ || !body_->inWorld) {
        t->SetPosition(t->Position() + motion);
        return false;
    }
    PhysicsWorld::Get().SyncAll();
    const Vector3 start = t->Position();
    // Sweeps work on the capsule's centre; this offset is taken off again at the end.
    const Vector3 offset = t->TransformPoint(center) - start;
    Vector3 pos = start + offset;

    // Horizontal: slide along what blocks the way, a few times at most.
    Vector3 remaining{motion.x, 0, motion.z};
    for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
        float f = 0;
        Vector3 n;
        if (!Sweep(pos, pos + remaining, &f, &n)) {
            pos = pos + remaining;
            break;
        }
        const float len = remaining.magnitude();
        // Stops a skin short of the hit: length 1, fraction 0.5 and skin 0.08 go 0.42. The floor
        // at 0 prevents stepping back.
        const float go = std::max(0.0f, len * f - skinWidth);
        pos = pos + remaining * (go / len);
        n.y = 0;
        if (n.sqrMagnitude() < 1e-8f) break;
        n = n.normalized();
        remaining = remaining * (1.0f - f);
        // Drops the part pointing into the wall: (0.5,0,0.5) against normal (-1,0,0) leaves
        // (0,0,0.5).
        remaining = remaining - n * Vector3::Dot(remaining, n);
    }

    // Vertical: keep to the ground within the step offset, or move by the asked vertical motion.
    const float down = motion.y < 0 ? -motion.y : 0;
    // Reaches at least stepOffset down even without a fall, so walking down a stair keeps contact.
    const float probe = std::max(down, stepOffset) + skinWidth;
    float f = 0;
    Vector3 n;
    grounded_ = false;
    if (motion.y > 0) {
        if (Sweep(pos, pos + Vector3{0, motion.y, 0}, &f, &n)) pos.y += std::max(0.0f, motion.y * f - skinWidth);
        else pos.y += motion.y;
    } else if (Sweep(pos, pos - Vector3{0, probe, 0}, &f, &n) && n.y > 0.5f) {
        const float drop = probe * f;
        if (drop <= std::max(down, stepOffset) + skinWidth) {
            // The small gap keeps the capsule from resting exactly on the surface.
            pos.y -= std::max(0.0f, drop - 1e-4f);
            grounded_ = true;
        }
    } else {
        // Without ground, only the asked fall applies, not the longer probe.
        pos.y -= down;
    }
    t->SetPosition(pos - offset);
    SyncCollider(this);
    return grounded_;
}

void CharacterMotor::Awake() { controller_ = GetComponent<CharacterController>(); }

Vector3 CharacterMotor::Forward() const { return GetTransform()->Forward(); }

void CharacterMotor::StopMovement() {
    axisInput = Vector2{0, 0};
    planar_ = Vector3::zero;
}

void CharacterMotor::FixedUpdate() {
    const float dt = Time::FixedDeltaTime();
    if (IsMoving()) {
        Vector2 a = axisInput;
        // Diagonal input (1,1) has length 1.41 and would otherwise move faster.
        if (a.magnitude() > 1.0f) a = a.normalized();
        planar_ = Vector3{a.x, 0, a.y} * movementSpeed;
        if (rotateWithInput) targetAngle = std::atan2(a.x, a.y) * 57.2957795f;
    } else if (slowDownDamping > 0) {
        // The damping is the share of speed kept per second, whatever the step: 0.25 leaves half
        // after 0.5 seconds.
        planar_ = planar_ * std::pow(slowDownDamping, dt);
        if (planar_.sqrMagnitude() < 1e-6f) planar_ = Vector3::zero;
    } else {
        planar_ = Vector3::zero;
    }
    Transform* t = GetTransform();
    // Turn towards the target yaw, at most maxTurnAngle per step, smoothed.
    const Quaternion want = Quaternion::Euler(0, targetAngle, 0);
    Quaternion q = Quaternion::RotateTowards(t->Rotation(), want, maxTurnAngle);
    // Takes part of the capped turn: a step of 0.02 with smoothing 0.1 applies 0.2 of it.
    if (rotationSmoothing > 0) q = Quaternion::Slerp(t->Rotation(), q, std::min(1.0f, dt / rotationSmoothing));
    if (IsMoving() || slowDownDamping > 0) t->SetRotation(q);

    const Vector3 motion = planar_ * dt + Vector3{0, -fallSpeed_ * dt, 0};
    if (!controller_) {
        // Without a controller nothing can stop a fall, so the vertical part is dropped.
        t->SetPosition(t->Position() + Vector3{motion.x, 0, motion.z});
        return;
    }
    const bool grounded = controller_->Move(motion);
    // fallSpeed_ counts downwards as positive, so subtracting a negative gravity raises it, up to
    // 50.
    if (grounded) fallSpeed_ = 0;
    else fallSpeed_ = std::min(fallSpeed_ - Physics::gravity.y * dt, 50.0f);
    controller_->SetVelocity(planar_ + Vector3{0, -fallSpeed_, 0});
}

}  // namespace engine
