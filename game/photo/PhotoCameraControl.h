#pragma once
// The photo virtual camera's control: switched on, it widens the lens, hides the interface layer
// from the world camera, stops the character walking and, after 0.5 s, turns to the character's
// facing over 0.3 s; from then on (outside guide mode) one finger turns the camera and the
// character's facing with it, and two fingers pinch the lens between `defaultFieldOfView` minus
// `maxZoom` and `defaultFieldOfView`. Switched off, all of it is undone. Frames with a finger at a
// non-finite position move nothing.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class VirtualCamera;
namespace tween {
class Tween;
}
}  // namespace engine
class TurboCharacterManager;

class PhotoCameraControl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> player;            // carries the character's manager
    engine::Ref<engine::Behaviour> depthTextureCheck;  // on while turning is allowed
    bool isGuide = true;  // input ignored; the photo dialog clears it
    bool canRotate = true;
    engine::Ref<TurboCharacterManager> character;
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<engine::VirtualCamera> virtualCamera;
    float defaultFieldOfView = 90;
    bool rotationEnabled = false;
    float rotSpeed = 35;
    bool isCameraZoomAllowed = true;
    float maxZoom = 5;
    float scaleDamping = 5;
    float zoomVelocity = 0, smoothedZoomVelocity = 0;
    std::function<void()> onZoomChanged;
    float zoomSpeed = 10;
    bool pinching = false;
    float lastPinchDistance = 0, currentPinchDistance = 0;  // pixels

    void SetZoomChangedCallback(std::function<void()> action) { onZoomChanged = std::move(action); }
    // Tweens the horizontal axis to the character's facing (taken within -180..180) over 0.3 s;
    // on completion turning is allowed and the visibility check is on.
    std::shared_ptr<engine::tween::Tween> TurnToCharacterFacing();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Rotate(float dt);
    void Zoom(float dt);
    void ResetPinch();
    void StopTurn();
    std::shared_ptr<engine::tween::Tween> delay_, turn_;  // the start delay, then the turn
};
