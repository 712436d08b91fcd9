#pragma once
// The rider's movement controller on its rigid body: every physics step it turns the heading
// towards the input by at most `maxTurnAngle`, smooth-damps the body's velocity towards the
// heading at `movementSpeed` (or to rest with `dampSpeedDown` without input) and adds the
// rider's pushes (`momentum`); the visible model turns after it with its own smoothing, and the
// lean ("Blend") follows the change of input. A kinematic body gets no walking velocity.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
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
    engine::Ref<engine::Transform> characterModel;
    engine::Ref<engine::InputReader> input;

    void Awake() override;
    void Init(CharacterView* view);
    void ApplyVehicleSettings(const VehicleSettings& settings);
    // Copies the input reader's axis and flags (every frame).
    void Update() override;
    void FixedUpdate() override { PhysicsStep(); }
    void PhysicsStep();

    engine::Vector2 axisInput;
    bool sprint = false, crouch = false;
    float targetAngle = 0;
    float currentBlendValue = 0;
    engine::Vector3 Forward() const;

private:
    void MoveWalk();
    void MoveRotation();
    engine::Ref<engine::Rigidbody> body_;
    CharacterFightData* data_ = nullptr;
    engine::Vector3 currVelocity_;
    float turnSmoothVelocity_ = 0;
    engine::Vector2 lastJoystickInput_;
    float blendVelocity_ = 0;
    bool angleSet_ = false;
};
