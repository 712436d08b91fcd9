#pragma once
// The scene's world camera rig: the player, mini-map and photo virtual cameras (the live one
// drives the world camera), the world camera's culling mask as it was at start, and the phone
// camera that renders the world for the mini-map. Also turns world points into interface points
// (through the world camera onto the screen, back through the interface camera).
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/Singleton.h"
#include "game/kit/SceneCameras.h"

namespace engine {
class Camera;
class Transform;
class VirtualCamera;
}  // namespace engine
class PhotoCameraControl;

class SceneCameraManager : public EngineSingleton<SceneCameraManager>, public ISceneCameras {
public:
    static constexpr const char* kUiLayer = "UI";

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<engine::Camera> phoneCamera;
    engine::Ref<engine::VirtualCamera> miniMapCamera;
    engine::Ref<engine::VirtualCamera> playerCamera;
    engine::Ref<engine::VirtualCamera> photoCamera;
    int32_t savedCullingMask = -1;
    float PlayerDistance = 0;  // world camera to the player character at start
    engine::Ref<engine::Transform> player;  // the current game's player character

    void Start() override;

    engine::Camera* UiCamera() const override { return uiCamera.Get(); }
    engine::Camera* WorldCamera() const override { return worldCamera.Get(); }
    engine::VirtualCamera* PhotoCamera() const { return photoCamera.Get(); }
    // The photo camera's control, or null.
    PhotoCameraControl* GetPhotoControl() const;

    // Mini-map and photo cameras off, the player camera on, then the saved mask back.
    void SwitchToPlayerCamera();
    // The photo camera on, the mini-map and player cameras off.
    void SwitchToPhotoCamera();
    // The saved mask without the interface layer.
    void HideUiLayer();
    void RestoreCullingMask();
    // Shows or hides the phone camera; shown, it takes the world camera's place, field of view
    // and a target texture of the screen's size.
    void SetPhoneCameraActive(bool active);

    // The interface point of a world point; the world point itself without both cameras.
    engine::Vector3 WorldToUi(const engine::Vector3& world) const;
};
