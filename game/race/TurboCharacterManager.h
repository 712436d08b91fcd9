#pragma once
// The rider's movement controller on its rigid body: every physics step it turns the heading
// towards the input by at most `maxTurnAngle`, smooth-damps the body's velocity towards the
// heading at `movementSpeed` (or to rest with `dampSpeedDown` without input) and adds the
// rider's pushes (`momentum`); the visible model turns after it with its own smoothing, and the
// lean ("Blend") follows the change of input. A kinematic body gets no walking velocity.
// Before moving, each step checks the ground (a small sphere at the feet), steps (two rays, low and
// at `maxStepHeight`), walls (eight rays) and the slope under the capsule (a sphere cast), sets the
// floor friction and the directions along the ground, and crouches by resizing the capsule; the
// extra gravity of jumps and slopes is worked out as `gravityForce` and pulls a rider in the air
// back onto the ground below it.
#include <cstdint>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class CapsuleCollider;
class InputReader;
class Rigidbody;
class Transform;
}  // namespace engine
class CharacterView;
struct CharacterFightData;
struct VehicleSettings;

class TurboCharacterManager : public engine::Behaviour {
public:
    float movementSpeed = 14;
    float movementThrashold = 0.01f;
    float dampSpeedUp = 0.2f;
    float dampSpeedDown = 0.1f;
    float sprintSpeed = 20;
    float crouchSpeedMultiplier = 0.248f;
    float maxTurnAngle = 10;
    float smoothTime = 0.1f;
    float characterModelRotationSmooth = 0.1f;
    bool enableMoveHold = false;
    bool enableMoveWalk = true;
    // Ground, steps and walls: the layers that count (the racers' own layers left out).
    int32_t groundMask = -1;
    float groundCheckerThrashold = 0.1f;
    float slopeCheckerThrashold = 0.51f;
    float stepCheckerThrashold = 0.6f;
    float maxClimbableSlopeAngle = 53.6f;
    float maxStepHeight = 0.74f;
    float wallCheckerThrashold = 0.8f;
    float hightWallCheckerChecker = 0.5f;
    float frictionAgainstFloor = 0.3f;
    float frictionAgainstWall = 0.839f;
    float canSlideMultiplierCurve = 0.061f;
    float cantSlideMultiplierCurve = 0.039f;
    float climbingStairsMultiplierCurve = 0.637f;
    float gravityMultiplier = 6;
    float gravityMultiplyerOnSlideChange = 3;
    float gravityMultiplierIfUnclimbableSlope = 30;
    float jumpVelocity = 20;
    float jumpFromWallMultiplier = 30;
    float multiplierVerticalLeap = 1;
    float fallMultiplier = 1.7f;
    float holdJumpMultiplier = 5;
    bool canLongJump = true;
    bool lockOnSlope = false;
    float crouchHeightMultiplier = 0.5f;
    engine::Ref<engine::Transform> characterModel;
    engine::Ref<engine::InputReader> input;
    engine::Ref<engine::GameObject> characterCamera;  // when set, the input turns with its yaw

    void Awake() override;
    void Init(CharacterView* view);
    void ApplyVehicleSettings(const VehicleSettings& settings);
    // Copies the input reader's axis and flags (every frame).
    void Update() override;
    void FixedUpdate() override { PhysicsStep(); }
    void PhysicsStep();

    engine::Vector2 axisInput;
    bool jump = false, jumpHold = false, sprint = false, crouch = false;

    // What the checks found in the last step.
    bool isGrounded = false, prevGrounded = false;
    bool isTouchingStep = false, isTouchingWall = false, isTouchingSlope = false;
    bool isJumping = false, isCrouch = false;
    bool currentLockOnSlope = false;
    float currentSurfaceAngle = 0;
    float coyoteJumpMultiplier = 1;  // the jump's gravity factor
    engine::Vector3 wallNormal, groundNormal, prevGroundNormal;
    engine::Vector3 forward, globalForward, reactionForward;
    engine::Vector3 down{0, -1, 0}, globalDown{0, -1, 0}, reactionGlobalDown{0, 1, 0};
    // The extra gravity of this step. The collision world has no contact response, so it reaches
    // the body only while the rider is in the air above ground it can land on, and a fall stops on
    // that ground (a rider sunk into it is lifted back onto it). Over no ground the rider keeps its
    // height.
    engine::Vector3 gravityForce;
    bool airborne = false;  // rising or falling above ground

    // Raised at the end of a step: a jump taken, a landing slower than the threshold, fast
    // horizontal motion, sliding down a wall, sprinting, crouching.
    engine::Event<> OnJump, OnLand, OnFast, OnWallSlide, OnSprint, OnCrouch;
    float minimumVerticalSpeedToLandEvent = 0;
    float minimumHorizontalSpeedToFastEvent = 0;

    // The capsule material's friction: 0.6 × f, dynamic and static, combined by minimum.
    void SetFriction(float f);
    float GetOriginalColliderHeight() const { return originalColliderHeight_; }
    // The slope factor curve (ease in and out from 0 to 1), at a surface angle / 90.
    static float SpeedMultiplierOnAngle(float t);
    float targetAngle = 0;
    float currentBlendValue = 0;
    engine::Vector3 Forward() const;

private:
    engine::Vector3 CapsuleCentre() const;
    void CheckGrounded();
    void CheckStep();
    void CheckWall();
    void CheckSlopeAndDirections();
    void MoveCrouch();
    void MoveJump();
    void ApplyGravity();
    void ApplyGravityToBody();
    void UpdateEvents();
    void MoveWalk();
    void MoveRotation();
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::CapsuleCollider> capsule_;
    float originalColliderHeight_ = 0;
    engine::Vector3 originalColliderCenter_;
    CharacterFightData* data_ = nullptr;
    engine::Vector3 currVelocity_;
    float turnSmoothVelocity_ = 0;
    engine::Vector2 lastJoystickInput_;
    float blendVelocity_ = 0;
    bool angleSet_ = false;
};
