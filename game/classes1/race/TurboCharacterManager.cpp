/*
 * Moves and turns the rider from two callbacks: Update copies the axis, sprint and crouch from the
 * input reader, and PhysicsStep runs MoveWalk, which picks targetAngle and the body's velocity,
 * then MoveRotation, which writes that angle to the transform. MoveWalk reads the transform's yaw
 * back in the next step, so the turn limit applies per physics step. Awake or Init has to come
 * first, since MoveWalk does nothing without body_.
 */
#include "game/classes1/race/TurboCharacterManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/classes2/common/CharacterVehicle.h"
#include "game/classes3/race/CharacterFightData.h"
#include "game/homeland/minigames/CharacterView.h"

namespace {
float WrapAngle(float a) {
    // The result lies above -180 and up to 180: 350 becomes -10 and -260 becomes 100.
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
engine::Vector3 Heading(float yaw) {
    const float r = yaw * engine::Mathf::Deg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}
}  // namespace

void TurboCharacterManager::Awake() {
    body_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    if (!input) input = engine::Ref<engine::InputReader>(GetComponent<engine::InputReader>());
}

void TurboCharacterManager::Init(CharacterView* view) {
    // Fetches the body again but keeps an input that is already set. With a null view data_ stays
    // null, which MoveWalk treats as zero momentum.
    Awake();
    data_ = view ? view->Data() : nullptr;
}

void TurboCharacterManager::ApplyVehicleSettings(const VehicleSettings& s) {
    dampSpeedDown = s.dampSpeedDown;
    maxTurnAngle = s.maxTurnAngle;
    characterModelRotationSmooth = s.characterModelRotationSmooth;
}

void TurboCharacterManager::Update() {
    if (!input) return;
    axisInput = input->axisInput;
    sprint = input->sprint;
    crouch = input->crouch;
}

engine::Vector3 TurboCharacterManager::Forward() const { return Heading(targetAngle); }

void TurboCharacterManager::PhysicsStep() {
    // The first step starts from the yaw the object was placed with; otherwise MoveRotation would
    // snap an idle rider to yaw 0.
    if (!angleSet_) {
        targetAngle = GetTransform()->EulerAngles().y;
        angleSet_ = true;
    }
    if (input) axisInput = input->axisInput;  // the latest input, also in steps without a frame
    if (enableMoveWalk) MoveWalk();
    MoveRotation();
}

void TurboCharacterManager::MoveWalk() {
    if (!body_ || body_->isKinematic) return;
    const float dt = engine::Time::FixedDeltaTime();
    // Lean from the change of input.
    float theta = 0;
    if (axisInput.sqrMagnitude() > 0 && lastJoystickInput_.sqrMagnitude() > 0) {
        theta = engine::Vector2::Angle(lastJoystickInput_, axisInput);
        if (axisInput.y * lastJoystickInput_.x - axisInput.x * lastJoystickInput_.y < 0) theta = -theta;
    }
    // The lean is full at half of maxTurnAngle: with a limit of 10, a stick turn of 5 degrees in
    // one step gives 5 / 10 * 2 = 1.
    const float lean = std::clamp(theta / maxTurnAngle * 2, -1.0f, 1.0f);
    currentBlendValue = engine::Mathf::SmoothDamp(currentBlendValue, lean, blendVelocity_, smoothTime, INFINITY, dt);
    lastJoystickInput_ = axisInput;

    const float m = crouch ? crouchSpeedMultiplier : 1.0f;
    const engine::Vector3 momentum = data_ ? data_->momentum : engine::Vector3{};
    // Momentum is taken out before the damping and added back after it, or SmoothDamp would brake
    // the pushes like walking speed.
    engine::Vector3 current = body_->velocity - momentum;  // the rider's own share
    engine::Vector3 target;
    float smooth;
    if (axisInput.magnitude() > movementThrashold) {
        const float bodyYaw = GetTransform()->EulerAngles().y;
        // Wrapping picks the shorter way round: at yaw 350 with the stick at 90, -260 becomes 100,
        // and a limit of 10 gives targetAngle 360.
        float delta = WrapAngle(std::atan2(axisInput.x, axisInput.y) * engine::Mathf::Rad2Deg - bodyYaw);
        delta = std::clamp(delta, -maxTurnAngle, maxTurnAngle);
        targetAngle = bodyYaw + delta;
        target = Heading(targetAngle) * (m * (sprint ? sprintSpeed : movementSpeed));
        smooth = dampSpeedUp;
    } else if (enableMoveHold) {
        target = Heading(targetAngle) * (m * movementSpeed);
        smooth = dampSpeedUp;
    } else {
        smooth = dampSpeedDown;
    }
    current.y = 0;
    body_->velocity = engine::Vector3::SmoothDamp(current, target, currVelocity_, smooth, INFINITY, dt) + momentum;
}

void TurboCharacterManager::MoveRotation() {
    GetTransform()->SetRotation(engine::Quaternion::Euler(0, targetAngle, 0));
    if (characterModel) {
        const float dt = engine::Time::FixedDeltaTime();
        const float yaw = engine::Mathf::SmoothDampAngle(characterModel->EulerAngles().y, targetAngle, turnSmoothVelocity_,
                                                         characterModelRotationSmooth, INFINITY, dt);
        characterModel->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    }
}
