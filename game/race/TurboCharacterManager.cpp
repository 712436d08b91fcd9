/*
 * Moves a character's rigidbody one physics step at a time from its input. Update copies the input
 * once a frame; PhysicsStep then probes ground, steps, walls and slope, and turns what it found
 * into velocity, rotation and gravity. The probes and moves talk through member fields, some of
 * them carried over from the step before, so the call order in PhysicsStep matters. Init or Awake
 * must run first to find the body and capsule and record the capsule's standing size.
 */
#include "game/race/TurboCharacterManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/survival/CharacterVehicle.h"
#include "game/survival/CharacterFightData.h"
#include "game/race/CharacterView.h"

namespace {
// Brings an angle into the range above -180 up to and including 180, so a difference of two yaws
// becomes the shorter turn: 270 gives -90, and -180 gives 180.
float WrapAngle(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
// Level unit direction for a yaw in degrees: 0 is +z, 90 is +x.
engine::Vector3 Heading(float yaw) {
    const float r = yaw * engine::Mathf::Deg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}
engine::Vector3 Turned(const engine::Vector3& v, float degrees, const engine::Vector3& axis) {
    return engine::Quaternion::AngleAxis(degrees, axis) * v;
}
// The nearest integer when within 0.000001 of it (halves to even), else the value.
float RoundValue(float x) {
    const float r = std::nearbyint(x);
    return std::fabs(x - r) <= 0.000001f ? r : x;
}
// True for a surface standing upright, whose normal has no vertical part beyond rounding noise.
bool Vertical(const engine::Vector3& normal) { return RoundValue(normal.y) == 0; }
// Gives zero for a vector shorter than about 0.000001, so callers get a usable result when a
// projection vanishes.
engine::Vector3 Unit(const engine::Vector3& v) {
    return v.sqrMagnitude() > 1e-12f ? engine::Vector3::Normalize(v) : engine::Vector3::zero;
}
// With the forward ray, which CheckWall casts separately, these make a ring of eight rays 45
// degrees apart.
constexpr float kWallRayAngles[] = {45, 90, 135, 180, 225, 270, 315};
}  // namespace

void TurboCharacterManager::Awake() {
    body_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    // An input reader assigned beforehand is kept.
    if (!input) input = engine::Ref<engine::InputReader>(GetComponent<engine::InputReader>());
    // Init calls Awake again, so the capsule is set up just once. A second pass during a crouch
    // would record the shrunken capsule as the original size.
    if (!capsule_) {
        capsule_ = engine::Ref<engine::CapsuleCollider>(GetComponent<engine::CapsuleCollider>());
        if (capsule_) {
            originalColliderHeight_ = capsule_->height;
            originalColliderCenter_ = capsule_->center;
        }
        currentLockOnSlope = lockOnSlope;
        SetFriction(frictionAgainstFloor);
    }
}

// Scales a base friction of 0.6, so 0.5 gives 0.3 and 0 gives none. The capsule's material is
// created when absent and otherwise changed in place, which also affects other colliders holding
// the same material.
void TurboCharacterManager::SetFriction(float f) {
    if (!capsule_) return;
    if (!capsule_->sharedMaterial) capsule_->sharedMaterial = std::make_shared<engine::PhysicsMaterial>();
    engine::PhysicsMaterial& m = *capsule_->sharedMaterial;
    m.dynamicFriction = m.staticFriction = 0.6f * f;
    m.frictionCombine = engine::PhysicsMaterialCombine::Minimum;
}

// Smoothstep on a share of 90 degrees, flat at both ends: a 45 degree surface gives t = 0.5 and
// returns 0.5, a 30 degree one about 0.26. Input outside 0 to 1 is clamped.
float TurboCharacterManager::SpeedMultiplierOnAngle(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Uses the standing centre even while MoveCrouch has moved the real one, so the ground, step and
// slope probes do not shift with a crouch.
engine::Vector3 TurboCharacterManager::CapsuleCentre() const {
    return capsule_ ? GetTransform()->TransformPoint(originalColliderCenter_) : GetTransform()->Position();
}

void TurboCharacterManager::CheckGrounded() {
    // Kept for UpdateEvents, which recognises a landing by the change from not grounded to
    // grounded.
    prevGrounded = isGrounded;
    const engine::Vector3 feet = CapsuleCentre() - engine::Vector3{0, originalColliderHeight_ / 2, 0};
    isGrounded = engine::Physics::CheckSphere(feet, groundCheckerThrashold, groundMask, false);
}

// Looks for a low obstacle ahead and 45 degrees to either side. A ray 0.05 above the feet must hit
// an upright face, and a second ray maxStepHeight higher must pass clear; if both hit, the
// obstacle is too tall to be a step. One matching direction is enough.
void TurboCharacterManager::CheckStep() {
    const engine::Vector3 up = GetTransform()->Up();
    const engine::Vector3 o = CapsuleCentre() + engine::Vector3{0, -originalColliderHeight_ / 2 + 0.05f, 0};
    const engine::Vector3 high = o + engine::Vector3{0, maxStepHeight, 0};
    isTouchingStep = false;
    for (float angle : {0.0f, 45.0f, -45.0f}) {
        const engine::Vector3 dir = angle == 0 ? globalForward : Turned(globalForward, angle, up);
        if (dir.sqrMagnitude() <= 0) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(engine::Ray{o, dir}, &hit, stepCheckerThrashold, groundMask, false)) continue;
        if (!Vertical(hit.normal)) continue;
        const engine::Vector3 upper = angle == 0 ? globalForward : Turned(globalForward, angle, engine::Vector3::up);
        // Reaches 0.05 farther than the low ray, so a face slightly behind the step's edge still
        // counts as blocking.
        if (!engine::Physics::Raycast(engine::Ray{high, upper}, nullptr, stepCheckerThrashold + 0.05f, groundMask, false))
            isTouchingStep = true;
    }
}

// Casts around the character at one height. Each hit overwrites wallNormal, so with several walls
// in reach the last ray that hits, in angle order, decides the normal that MoveJump pushes off
// from.
void TurboCharacterManager::CheckWall() {
    const engine::Vector3 up = GetTransform()->Up();
    const engine::Vector3 w = GetTransform()->Position() + engine::Vector3{0, hightWallCheckerChecker, 0};
    isTouchingWall = false;
    wallNormal = engine::Vector3::zero;
    if (globalForward.sqrMagnitude() <= 0) return;
    auto cast = [&](const engine::Vector3& dir) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(engine::Ray{w, dir}, &hit, wallCheckerThrashold, groundMask, false)) return;
        isTouchingWall = true;
        wallNormal = hit.normal;
    };
    cast(globalForward);
    for (float angle : kWallRayAngles) cast(Turned(globalForward, angle, up));
}

// Sweeps a sphere down from the capsule's centre to 0.5 past the feet and derives the move
// directions, slope angle, gravity direction and friction from what it meets. Friction and the
// slope lock start from their configured values on each call, so a steep slope or a step changes
// them for that step only.
void TurboCharacterManager::CheckSlopeAndDirections() {
    prevGroundNormal = groundNormal;
    const engine::Vector3 p = CapsuleCentre();
    const engine::Vector3 bodyForward = Unit(GetTransform()->Forward());
    engine::RaycastHit hit;
    const bool got = engine::Physics::SphereCast(p, slopeCheckerThrashold, engine::Vector3::down, &hit,
                                                 originalColliderHeight_ / 2 + 0.5f, groundMask, false);
    float friction = frictionAgainstFloor;
    currentLockOnSlope = lockOnSlope;
    if (!got) {
        // A zero normal stands for no ground; ApplyGravity skips its slope rules when the normal's
        // y is 0.
        groundNormal = engine::Vector3::zero;
        forward = globalForward = reactionForward = bodyForward;
        down = globalDown = engine::Vector3::down;
        reactionGlobalDown = engine::Vector3::up;
        SetFriction(friction);
        return;
    }
    const engine::Vector3 n = hit.normal;
    if (n != engine::Vector3::up) {
        groundNormal = n;
        // The rise of the forward direction along the surface: facing straight up a 30 degree
        // slope gives 0.5, facing down it -0.5.
        const float s = Unit(engine::Vector3::ProjectOnPlane(bodyForward, n)).y;
        // The angle here is still the one from the previous call; it is updated further down,
        // after the speed factor has been chosen.
        const float a = SpeedMultiplierOnAngle(currentSurfaceAngle / 90);
        float k;
        if (currentSurfaceAngle <= maxClimbableSlopeAngle && !isTouchingStep) {
            k = a * canSlideMultiplierCurve + 1;
        } else if (isTouchingStep) {
            k = a * climbingStairsMultiplierCurve + 1;
            currentLockOnSlope = true;
        } else {
            // Too steep to climb and no step: friction is removed so that the capsule does not
            // stick to the slope.
            k = a * cantSlideMultiplierCurve + 1;
            friction = 0;
        }
        const engine::Vector3 f = bodyForward;
        forward = engine::Vector3{f.x, s, f.z} * k;
        globalForward = f * k;
        reactionForward = engine::Vector3{f.x, f.y - s, f.z} * k;
        currentSurfaceAngle = engine::Vector3::Angle(engine::Vector3::up, n);
        isTouchingSlope = true;
    } else {
        groundNormal = n;
        forward = globalForward = reactionForward = Heading(targetAngle);
        currentSurfaceAngle = 0;
        isTouchingSlope = false;
    }
    // The downhill direction along the surface. On level ground the projection vanishes and down
    // is zero.
    down = Unit(engine::Vector3::ProjectOnPlane(engine::Vector3::down, n));
    globalDown = engine::Vector3::down;
    reactionGlobalDown = engine::Vector3::up;
    SetFriction(friction);
}

void TurboCharacterManager::MoveCrouch() {
    if (!capsule_) return;
    if (crouch && isGrounded) {
        isCrouch = true;
        // Example: a height of 2 with a multiplier of 0.5 gives a capsule 1 high whose centre
        // drops by 0.5, so its bottom stays where it was.
        const float h = originalColliderHeight_ * crouchHeightMultiplier;
        capsule_->height = h;
        capsule_->center = originalColliderCenter_ + engine::Vector3{0, -crouchHeightMultiplier * h, 0};
    } else {
        isCrouch = false;
        capsule_->height = originalColliderHeight_;
        capsule_->center = originalColliderCenter_;
    }
}

// Adds the jump to the velocity, then picks the factor by which ApplyGravity scales gravity. It
// must run after MoveWalk, which rebuilds the velocity and would drop a fresh jump's upward speed
// while airborne is still false.
void TurboCharacterManager::MoveJump() {
    if (!body_) return;
    const bool climbable = !isTouchingSlope || currentSurfaceAngle <= maxClimbableSlopeAngle;
    if (jump) {
        if (isGrounded && climbable && !isTouchingWall) {
            body_->velocity += engine::Vector3::up * jumpVelocity;
            isJumping = true;
        } else if (!isGrounded && isTouchingWall) {
            // A wall jump pushes away from the wall as well as up, and turns the heading to the
            // wall's normal: a normal along +x gives a targetAngle of 90.
            body_->velocity += wallNormal * jumpFromWallMultiplier + engine::Vector3::up * (jumpFromWallMultiplier * multiplierVerticalLeap);
            isJumping = true;
            targetAngle = std::atan2(wallNormal.x, wallNormal.z) * engine::Mathf::Rad2Deg;
            forward = globalForward = reactionForward = wallNormal;
        }
    }
    const float vy = body_->velocity.y;
    // Falling uses fallMultiplier. Near the top, on the ground or on a slope too steep to climb,
    // the jump ends and the factor is 1. While rising, a held button weakens gravity: a
    // holdJumpMultiplier of 2 halves it, for a higher jump.
    if (vy < 0 && !isGrounded) {
        coyoteJumpMultiplier = fallMultiplier;
    } else if (vy <= 0.1f || (currentSurfaceAngle > maxClimbableSlopeAngle && !isTouchingStep)) {
        isJumping = false;
        coyoteJumpMultiplier = 1;
    } else {
        coyoteJumpMultiplier = jumpHold && canLongJump ? 1 / holdJumpMultiplier : 1;
    }
}

// Works out gravityForce from the state the earlier calls left; ApplyGravityToBody applies it as
// an acceleration, with no mass involved.
void TurboCharacterManager::ApplyGravity() {
    const float g = -engine::Physics::gravity.y;
    const engine::Vector3 dir = currentLockOnSlope || isTouchingStep ? down : globalDown;
    engine::Vector3 force = dir * (gravityMultiplier * g * coyoteJumpMultiplier);
    // Skips level ground (y is 1) and no ground or an upright face (y is 0).
    if (groundNormal.y != 1 && groundNormal.y != 0) {
        // The surface's tilt changed since the last step, so the pull is altered by its own
        // multiplier at the transition.
        if (isTouchingSlope && (groundNormal - prevGroundNormal).sqrMagnitude() >= 1e-10f) force *= gravityMultiplyerOnSlideChange;
        if (currentSurfaceAngle > maxClimbableSlopeAngle && !isTouchingStep) {
            // These replace the force computed above, including the jump factor, and pull straight
            // down rather than along the slope; beyond 30 degrees the pull is halved.
            if (currentSurfaceAngle > 0 && currentSurfaceAngle <= 30)
                force = globalDown * (gravityMultiplierIfUnclimbableSlope * g);
            else if (currentSurfaceAngle > 30 && currentSurfaceAngle <= 89)
                force = globalDown * (gravityMultiplierIfUnclimbableSlope * g * 0.5f);
        }
    }
    if (isTouchingWall && body_ && body_->velocity.y < 0) force *= frictionAgainstWall;
    gravityForce = force;
}

// Integrates gravity and keeps the body on top of the ground. Without ground within reach below,
// no gravity is applied and airborne is cleared, after which MoveWalk also drops the rider's own
// vertical speed.
void TurboCharacterManager::ApplyGravityToBody() {
    if (!body_ || body_->isKinematic) {
        airborne = false;
        return;
    }
    // Ground to land on: straight down from the capsule's centre, within this reach of the feet.
    constexpr float kLandingReach = 50;
    const float dt = engine::Time::FixedDeltaTime();
    const engine::Vector3 centre = CapsuleCentre();
    const float feet = centre.y - originalColliderHeight_ / 2;
    engine::RaycastHit below;
    if (!engine::Physics::Raycast(engine::Ray{centre, engine::Vector3::down}, &below, originalColliderHeight_ / 2 + kLandingReach,
                                  groundMask, false)) {
        airborne = false;
        return;
    }
    engine::Vector3& v = body_->velocity;
    if (isGrounded) {
        if (below.point.y > feet) {  // sunk in: back on top
            engine::Vector3 p = GetTransform()->Position();
            p.y += below.point.y - feet;
            GetTransform()->SetPosition(p);
        }
        if (v.y < 0) v.y = 0;
        // A jump just added by MoveJump is still grounded here; marking it airborne makes the next
        // MoveWalk keep its upward speed.
        airborne = v.y > 0;
        return;
    }
    v += gravityForce * dt;
    const float drop = feet - below.point.y;
    // Example: 0.1 above the ground at -10 with a step of 0.02 would move 0.2 down, so the speed
    // becomes -5 and covers exactly 0.1.
    if (v.y * dt < -drop) v.y = -drop / dt;  // lands on it in this step, not through it
    airborne = true;
}

// Runs the setup itself, so it does not depend on Awake having been called. Without a view there
// is no fight data, and MoveWalk then counts momentum as zero.
void TurboCharacterManager::Init(CharacterView* view) {
    Awake();
    data_ = view ? view->Data() : nullptr;
}

void TurboCharacterManager::ApplyVehicleSettings(const VehicleSettings& s) {
    dampSpeedDown = s.dampSpeedDown;
    maxTurnAngle = s.maxTurnAngle;
    characterModelRotationSmooth = s.characterModelRotationSmooth;
}

// Without an input reader the fields keep their values, so they can be set directly.
void TurboCharacterManager::Update() {
    if (!input) return;
    axisInput = input->axisInput;
    jump = input->jump;
    jumpHold = input->jumpHold;
    sprint = input->sprint;
    crouch = input->crouch;
}

engine::Vector3 TurboCharacterManager::Forward() const { return Heading(targetAngle); }

// One fixed step. Probes come first, since the moves read their results; MoveWalk sets the heading
// that MoveRotation applies; MoveJump sets the factor that ApplyGravity uses; events come last and
// see the final velocity.
void TurboCharacterManager::PhysicsStep() {
    // The heading starts from the transform's yaw at the first step, not at Awake, so placing the
    // character in between is respected.
    if (!angleSet_) {
        targetAngle = GetTransform()->EulerAngles().y;
        angleSet_ = true;
    }
    if (input) axisInput = input->axisInput;  // the latest input, also in steps without a frame
    // CheckStep and CheckWall run before the directions are refreshed and use those of the
    // previous step, so the first step needs a starting value.
    if (globalForward.sqrMagnitude() <= 0) globalForward = forward = reactionForward = Heading(targetAngle);
    CheckGrounded();
    CheckStep();
    CheckWall();
    CheckSlopeAndDirections();
    MoveCrouch();
    if (enableMoveWalk) MoveWalk();
    MoveRotation();
    MoveJump();
    ApplyGravity();
    ApplyGravityToBody();
    UpdateEvents();
}

// OnLand fires on the step in which ground is regained; the other events repeat in each step while
// their condition holds.
void TurboCharacterManager::UpdateEvents() {
    if (!body_) return;
    const engine::Vector3 v = body_->velocity;
    const bool climbable = !isTouchingSlope || currentSurfaceAngle <= maxClimbableSlopeAngle;
    if (jump && ((isGrounded && climbable) || (!isGrounded && isTouchingWall))) OnJump.Invoke();
    if (isGrounded && !prevGrounded && v.y > -minimumVerticalSpeedToLandEvent) OnLand.Invoke();
    // Adds the two horizontal parts instead of taking the length: 3 and 4 count as 7, not 5.
    if (std::fabs(v.x) + std::fabs(v.z) > minimumHorizontalSpeedToFastEvent) OnFast.Invoke();
    if (isTouchingWall && v.y < 0) OnWallSlide.Invoke();
    if (sprint) OnSprint.Invoke();
    if (isCrouch) OnCrouch.Invoke();
}

// Steers and smooths the horizontal velocity towards the input. Momentum from the fight data is
// taken out first and added back at the end, so the smoothing never damps it: at speed 12 with
// momentum 4, only 8 is smoothed.
void TurboCharacterManager::MoveWalk() {
    if (!body_ || body_->isKinematic) return;
    const float dt = engine::Time::FixedDeltaTime();
    // Lean from the change of input.
    float theta = 0;
    if (axisInput.sqrMagnitude() > 0 && lastJoystickInput_.sqrMagnitude() > 0) {
        theta = engine::Vector2::Angle(lastJoystickInput_, axisInput);
        // Angle has no sign, so the cross product supplies it: moving the stick from up to right
        // gives -90.
        if (axisInput.y * lastJoystickInput_.x - axisInput.x * lastJoystickInput_.y < 0) theta = -theta;
    }
    // Full lean is reached at half of maxTurnAngle: with 90, a 45 degree change already gives 1.
    const float lean = std::clamp(theta / maxTurnAngle * 2, -1.0f, 1.0f);
    currentBlendValue = engine::Mathf::SmoothDamp(currentBlendValue, lean, blendVelocity_, smoothTime, INFINITY, dt);
    lastJoystickInput_ = axisInput;

    const float m = isCrouch ? crouchSpeedMultiplier : 1.0f;
    const engine::Vector3 momentum = data_ ? data_->momentum : engine::Vector3{};
    engine::Vector3 current = body_->velocity - momentum;  // the rider's own share
    engine::Vector3 target;
    float smooth;
    if (axisInput.magnitude() > movementThrashold) {
        const float bodyYaw = GetTransform()->EulerAngles().y;
        const float cameraYaw = characterCamera ? characterCamera->GetTransform()->EulerAngles().y : 0.0f;
        // The stick is read relative to the camera. With the stick right, camera yaw 0 and body
        // yaw 350, the raw -260 wraps to 100, a right turn.
        float delta = WrapAngle(std::atan2(axisInput.x, axisInput.y) * engine::Mathf::Rad2Deg + cameraYaw - bodyYaw);
        // MoveRotation turns the body to this heading in the same step, so the clamp limits the
        // turn per step: at 45, a full reversal takes four steps.
        delta = std::clamp(delta, -maxTurnAngle, maxTurnAngle);
        targetAngle = bodyYaw + delta;
        target = Heading(targetAngle) * (m * (sprint ? sprintSpeed : movementSpeed));
        smooth = dampSpeedUp;
    } else if (enableMoveHold) {
        // With no stick input the character keeps running along forward, which carries the slope's
        // speed factor.
        target = forward * (m * movementSpeed);
        smooth = dampSpeedUp;
    } else {
        smooth = dampSpeedDown;
    }
    const float rise = airborne ? current.y : 0;  // the air's vertical speed is gravity's
    current.y = 0;
    body_->velocity = engine::Vector3{0, rise, 0} + engine::Vector3::SmoothDamp(current, target, currVelocity_, smooth, INFINITY, dt) + momentum;
}

// The body takes the heading at once, which the next step's steering measures from; only the
// visible model eases towards it.
void TurboCharacterManager::MoveRotation() {
    GetTransform()->SetRotation(engine::Quaternion::Euler(0, targetAngle, 0));
    if (characterModel) {
        const float dt = engine::Time::FixedDeltaTime();
        const float yaw = engine::Mathf::SmoothDampAngle(characterModel->EulerAngles().y, targetAngle, turnSmoothVelocity_,
                                                         characterModelRotationSmooth, INFINITY, dt);
        characterModel->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    }
}
