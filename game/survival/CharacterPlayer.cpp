/*
 * Steers the player's body through two optional parts found in Awake, a motor and a rigid body.
 * Each frame the joystick axis goes to the motor, and each physics step the motor takes the
 * current move speed attribute. Turning towards a work target runs beside this as a yaw tween held
 * in facingTween_, which is also the flag for a turn in progress. Stopping an action ends that
 * turn and then publishes the flush event.
 */
#include "game/survival/CharacterPlayer.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/tween/Tween.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/survival/CharacterAttributes.h"
#include "game/survival/CharacterVehicle.h"
#include "game/homeland/GridCellNeighbourhood.h"
#include "game/survival/CharacterAnim.h"
#include "game/homeland/AutoHarvester.h"

namespace {
EventBus* Bus() {
    EventBusObj* o = EventBusObj::Instance();
    EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr;
    return e ? e->Bus() : nullptr;
}
// Signed shortest turn in degrees, within -180 to 180. From 350 to 10 the remainder is -340, which
// becomes 20, so the body turns 20 degrees forward rather than 340 back.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

CharacterPlayer::CharacterPlayer() : autoInteract_(std::make_unique<AutoHarvester>(this)) {}
CharacterPlayer::~CharacterPlayer() = default;

void CharacterPlayer::Awake() {
    Character::Awake();
    motor_ = GetComponent<engine::CharacterMotor>();
    body_ = GetComponent<engine::Rigidbody>();
    // Without this the animator would fall back to its default state whenever its object is
    // switched off and on again.
    if (Anim() && Anim()->Animator()) Anim()->Animator()->keepAnimatorStateOnDisable = true;
}

void CharacterPlayer::Update() {
    Character::Update();
    // The input reader: the "Movement" joystick's axis drives the motor while it is enabled.
    if (motor_ && motor_->IsActiveAndEnabled())
        if (engine::Joystick* stick = engine::Joystick::TryFind("Movement")) motor_->axisInput = stick->axis();
    if (IsInitialised()) autoInteract_->Tick();
    if (GridCellNeighbourhood* cell = Data().Cell) cell->Update(GetTransform()->Position());
}

void CharacterPlayer::FixedUpdate() {
    // Read anew each physics step, so a changed attribute or bonus takes effect without any
    // notification.
    if (motor_) motor_->movementSpeed = Attributes().FinalValue(BasicAttr::MoveSpeed);
}

void CharacterPlayer::StopCurrentAction() {
    Character::StopCurrentAction();
    if (facingTween_) {
        facingTween_->Kill(false);
        facingTween_.reset();
    }
    // Comes after the base class has stopped the action, so listeners run when the turn has
    // already been ended.
    if (EventBus* bus = Bus()) bus->Publish(flushEvent_);
}

bool CharacterPlayer::FacingTurning() const { return facingTween_ != nullptr; }

// Only the horizontal part counts. A zero or non-finite direction has no usable angle and leaves
// the current facing and any running turn untouched.
void CharacterPlayer::SetFacing(const engine::Vector3& direction) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.z)) return;
    if (direction.x == 0 && direction.z == 0) return;
    // Yaw is measured from +z towards +x, hence x comes first: direction (1, 0, 0) gives 90
    // degrees and (0, 0, 1) gives 0.
    const float target = std::atan2(direction.x, direction.z) * 57.2957795f;
    // The motor gets the same angle, so that its own target agrees with where the tween leaves the
    // body.
    if (motor_) motor_->targetAngle = target;
    // The old turn must be killed before the new one is stored: its kill callback clears
    // facingTween_ and would otherwise drop the new tween.
    if (facingTween_) facingTween_->Kill(false);
    engine::Transform* t = GetTransform();
    const float from = t->Rotation().eulerAngles().y;
    // May leave the 0 to 360 range on purpose: 350 turning to 10 ends at 370, which is the same
    // rotation but keeps the interpolation on the short way round.
    const float end = from + DeltaAngle(from, target);
    auto tween = engine::tween::ToFloat([t] { return t->Rotation().eulerAngles().y; },
                                        [t](const float& yaw) { t->SetRotation(engine::Quaternion::Euler(0, yaw, 0)); },
                                        end, kFacingTime);
    // Linked to the game object so that the tween dies with it; its setter holds a raw transform
    // pointer.
    tween->SetEase(engine::tween::Ease::Linear).SetLink(GetGameObject());
    tween->OnKill([this] { facingTween_.reset(); });
    facingTween_ = tween;
}

bool CharacterPlayer::IsMoving() const { return motor_ && motor_->IsMoving(); }

engine::Vector3 CharacterPlayer::Velocity() const {
    // The rigid body's velocity wins when there is one; the motor's own value is the fallback, and
    // zero the last resort.
    if (body_) return body_->velocity;
    return motor_ ? motor_->velocity() : engine::Vector3{};
}

engine::Vector3 CharacterPlayer::Forward() const { return motor_ ? motor_->Forward() : GetTransform()->Forward(); }

void CharacterPlayer::StopMovement() {
    if (motor_) motor_->StopMovement();
    if (body_) body_->velocity = engine::Vector3::zero;
}

void CharacterPlayer::LockJoystick() {
    // Clears the speed already gained, since disabling the stick only stops further input.
    StopMovement();
    if (engine::Joystick* j = engine::Joystick::Find("Movement")) j->Disable();
}

void CharacterPlayer::UnlockJoystick() {
    if (engine::Joystick* j = engine::Joystick::Find("Movement")) j->Enable();
}

void CharacterPlayer::DisableController() {
    if (motor_) motor_->SetEnabled(false);
    // Kinematic keeps forces and gravity from moving the body while the motor is off;
    // EnableController undoes both.
    if (body_) body_->isKinematic = true;
}

void CharacterPlayer::EnableController() {
    if (motor_) motor_->SetEnabled(true);
    if (body_) body_->isKinematic = false;
}

void CharacterPlayer::SetModelVisible(bool visible) {
    if (Data().IsRiding) Vehicle().SetVisible(visible);
    if (!mesh) return;
    // Switches the children rather than the mesh node or the character, so this component keeps
    // updating while the model is hidden.
    for (int i = 0; i < mesh->ChildCount(); ++i) mesh->GetChild(i)->GetGameObject()->SetActive(visible);
}

void CharacterPlayer::ApplyVehicleHandling(const VehicleSettings& config) {
    if (!motor_) return;
    motor_->slowDownDamping = config.dampSpeedDown;
    motor_->maxTurnAngle = config.maxTurnAngle;
    motor_->rotationSmoothing = config.characterModelRotationSmooth;
}

void CharacterPlayer::MountVehicle(const VehicleSettings& config) {
    Character::MountVehicle(config);
    if (CharacterAnim* a = Anim()) a->PlayVehicleMount();
}

void CharacterPlayer::DismountVehicle() {
    // Puts back the on-foot handling that ApplyVehicleHandling replaced: no damping, turns up to
    // 180 degrees and no smoothing. A new handling field set there needs its reset here.
    if (motor_) {
        motor_->slowDownDamping = 0;
        motor_->maxTurnAngle = 180;
        motor_->rotationSmoothing = 0;
    }
    if (CharacterAnim* a = Anim()) a->PlayVehicleDismount();
}

std::unique_ptr<CharacterAttributes> CharacterPlayer::CreateAttributes() {
    // The bonus delegate captures this character, so the attributes must not outlive it.
    return std::make_unique<PlayerCharacterAttributes>(
        this, &Data(), engine::Delegate<float(BasicAttr)>([this](BasicAttr a) { return GetBonusValue(a); }));
}
