/*
 * Runs the photo camera from touches, on top of a start sequence. OnEnable borrows the world
 * camera and the character, then chains a delay and a turn, whose completion sets rotationEnabled.
 * Update does nothing while isGuide is set; after that Rotate also waits for rotationEnabled,
 * whereas Zoom does not. Rotate needs exactly one finger and Zoom exactly two, so they do not both
 * move the camera in one frame. OnDisable stops the sequence before it restores the camera and
 * character.
 */
#include "game/photo/PhotoCameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "game/race/TurboCharacterManager.h"
#include "game/survival/SceneCameraManager.h"

namespace {

constexpr float kTurnDelay = 0.5f;
constexpr float kTurnTime = 0.3f;

int32_t UiBit() {
    const int32_t layer = engine::LayerMask::NameToLayer(SceneCameraManager::kUiLayer);
    // An unknown layer gives an empty mask, so clearing or setting it changes nothing, and a shift
    // by a negative count is avoided.
    return layer < 0 ? 0 : int32_t(1) << layer;
}

bool Finite(const engine::Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void PhotoCameraControl::OnEnable() {
    // Replaces the header's 35 on every enabling, so a speed set beforehand is lost.
    rotSpeed = 5;
    if (SceneCameraManager* m = SceneCameraManager::Instance(); m && m->worldCamera) worldCamera = m->worldCamera;
    if (engine::Camera* world = worldCamera.Get()) {
        world->fieldOfView = defaultFieldOfView;
        world->cullingMask &= ~UiBit();
    }
    character = engine::Ref<TurboCharacterManager>(player ? player->GetComponent<TurboCharacterManager>() : nullptr);
    if (TurboCharacterManager* c = character.Get()) c->enableMoveWalk = false;
    virtualCamera = engine::Ref<engine::VirtualCamera>(GetGameObject()->GetComponent<engine::VirtualCamera>());
    if (engine::VirtualCamera* cam = virtualCamera.Get()) {
        cam->aim = engine::VirtualCamera::Aim::Pov;
        cam->pov.verticalAxis = 0;
        float yaw = worldCamera ? worldCamera->GetTransform()->LocalEulerAngles().y : 0;
        // Starts from the world camera's heading, brought into 0..360. fmod keeps the sign, so -30
        // stays -30 and becomes 330 below, while 725 becomes 5.
        yaw = std::fmod(yaw, 360.0f);
        cam->pov.horizontalAxis = yaw < 0 ? yaw + 360 : yaw;
        cam->fieldOfView = defaultFieldOfView;
    }
    StopTurn();
    auto delay = engine::tween::NewSequence();
    delay->AppendInterval(kTurnDelay);
    // The turn is stored when the delay ends so that StopTurn can reach it; the callback uses
    // `this`, which is why OnDisable has to kill a pending delay.
    delay->AppendCallback([this] { turn_ = TurnToCharacterFacing(); });
    delay->SetLink(this);
    delay_ = delay;
}

void PhotoCameraControl::StopTurn() {
    // The sequence may be in either stage, and killing the delay does not stop a turn it has
    // already started.
    if (delay_) delay_->Kill();
    if (turn_) turn_->Kill();
    delay_.reset();
    turn_.reset();
}

std::shared_ptr<engine::tween::Tween> PhotoCameraControl::TurnToCharacterFacing() {
    const engine::Ref<engine::VirtualCamera> cam = virtualCamera;
    float target = character ? character->targetAngle : (cam ? cam->pov.horizontalAxis : 0);
    // Takes off one full turn: 270 becomes -90, while 180 stays. Without a character the target is
    // the current axis, so the view holds still but completion still allows turning.
    if (target > 180) target -= 360;
    auto tween = engine::tween::ToFloat([cam] { return cam ? cam->pov.horizontalAxis : 0.0f; },
                                        [cam](const float& v) {
                                            if (engine::VirtualCamera* c = cam.Get()) c->pov.horizontalAxis = v;
                                        },
                                        target, kTurnTime);
    // Finger turning waits for the end because the tween writes the same axis every step and would
    // overwrite the finger's changes.
    tween->OnComplete([this] {
        rotationEnabled = true;
        if (engine::Behaviour* check = depthTextureCheck.Get()) check->SetEnabled(true);
    });
    tween->SetLink(this);
    return tween;
}

void PhotoCameraControl::OnDisable() {
    // A start turn still pending must not allow turning after the mode is left.
    StopTurn();
    if (engine::Camera* world = worldCamera.Get()) world->cullingMask |= UiBit();
    if (TurboCharacterManager* c = character.Get()) c->enableMoveWalk = true;
    if (engine::VirtualCamera* cam = virtualCamera.Get()) cam->fieldOfView = defaultFieldOfView;
    if (engine::Behaviour* check = depthTextureCheck.Get()) check->SetEnabled(false);
    // The callback has to be set again after each disabling, and isGuide must be cleared again.
    // canRotate and isCameraZoomAllowed keep their values.
    onZoomChanged = nullptr;
    rotationEnabled = false;
    isGuide = true;
    zoomVelocity = smoothedZoomVelocity = 0;
}

void PhotoCameraControl::Update() {
    if (isGuide) return;
    const float dt = engine::Time::DeltaTime();
    Rotate(dt);
    if (isCameraZoomAllowed) Zoom(dt);
}

void PhotoCameraControl::Rotate(float dt) {
    engine::VirtualCamera* cam = virtualCamera.Get();
    if (!cam || !rotationEnabled || !canRotate || engine::Input::touchCount() != 1) return;
    const engine::Vector2 delta = engine::Input::GetTouch(0).deltaPosition;
    if (!Finite(delta)) return;
    // A 20 pixel drag in a 0.02 s frame turns 20 * 0.02 * 5 = 2 degrees.
    cam->pov.horizontalAxis += delta.x * dt * rotSpeed;
    cam->pov.verticalAxis -= delta.y * dt * rotSpeed;
    if (TurboCharacterManager* c = character.Get()) c->targetAngle = cam->pov.horizontalAxis;
}

void PhotoCameraControl::ResetPinch() {
    pinching = false;
    lastPinchDistance = currentPinchDistance = 0;
}

void PhotoCameraControl::Zoom(float dt) {
    if (engine::Input::touchCount() != 2) {
        ResetPinch();
        return;
    }
    const engine::Vector2 a = engine::Input::GetTouch(0).position, b = engine::Input::GetTouch(1).position;
    const float d = Finite(a) && Finite(b) ? (a - b).magnitude() : NAN;
    if (!pinching) {
        if (!std::isfinite(d)) return;  // no pinch starts from a bad reading
        pinching = true;
        // Both distances start equal, so the frame in which the second finger lands adds no zoom.
        lastPinchDistance = currentPinchDistance = d;
    } else if (std::isfinite(d)) {
        currentPinchDistance = d;  // a bad reading holds the last distance
    }
    // Spreading the fingers by 50 pixels adds 50 * 0.01 * 10 = 5 to the velocity, which narrows
    // the lens.
    zoomVelocity += (currentPinchDistance - lastPinchDistance) * 0.01f * zoomSpeed;
    lastPinchDistance = currentPinchDistance;
    // At 0.02 s this is 0.1, so a velocity of 5 lifts the smoothed one from 0 to 0.5. The upper
    // limit keeps a frame longer than 0.2 s from overshooting.
    const float k = std::clamp(scaleDamping * dt, 0.0f, 1.0f);
    smoothedZoomVelocity += (zoomVelocity - smoothedZoomVelocity) * k;
    if (engine::VirtualCamera* cam = virtualCamera.Get()) {
        const float f = cam->fieldOfView - smoothedZoomVelocity * dt;
        // With the defaults the lens stays within 85..90. A step beyond is dropped whole, not cut
        // to the limit, and the callback is not called for it.
        if (f <= defaultFieldOfView && std::fabs(defaultFieldOfView - f) <= maxZoom) {
            cam->fieldOfView = f;
            if (onZoomChanged) onZoomChanged();
        }
    }
    // Decays after use, so the zoom eases out while two fingers rest on the screen.
    zoomVelocity += (0 - zoomVelocity) * k;
}
