#pragma once
// A capsule moved by convex sweeps against the other non-trigger colliders: slides along walls,
// keeps to the ground within its step offset, falls otherwise. CharacterMotor drives it in the
// fixed step from a two-axis input with the handling a player character needs.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"

namespace engine {

class CharacterController : public CapsuleCollider {
public:
    CharacterController() { center = Vector3{0, 1, 0}; }
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;
    int32_t collisionMask = Physics::kAllLayers;

    // Moves by `motion` (world units); returns whether the ground is under it afterwards.
    bool Move(const Vector3& motion);
    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }

private:
    bool Sweep(const Vector3& from, const Vector3& to, float* fraction, Vector3* normal) const;
    bool grounded_ = false;
    Vector3 velocity_;
};

// The player's movement controller: axis input in world x/z, a movement threshold below or at
// which the input does not move, a movement speed, a target yaw, damping when slowing down,
// a maximum turn angle per step and model rotation smoothing.
class CharacterMotor : public Behaviour {
public:
    Vector2 axisInput;
    float movementThreshold = 0.1f;
    float movementSpeed = 4.0f;
    float targetAngle = 0.0f;  // degrees of yaw
    float slowDownDamping = 0.0f;  // 0 stops at once; otherwise the share of speed kept per second
    float maxTurnAngle = 180.0f;   // degrees per step
    float rotationSmoothing = 0.0f;
    bool rotateWithInput = true;

    void Awake() override;
    void FixedUpdate() override;
    bool IsMoving() const { return axisInput.magnitude() > movementThreshold; }
    Vector3 Forward() const;
    Vector3 velocity() const { return planar_; }
    void StopMovement();
    CharacterController* controller() const { return controller_; }

private:
    CharacterController* controller_ = nullptr;
    Vector3 planar_;
    float fallSpeed_ = 0;
};

}  // namespace engine
