/*
 * Chooses which virtual camera is live by switching game objects on and off, and controls which
 * layers the world camera draws. Start must run before the mask functions are used, since both
 * hiding and restoring work from the mask it saves. The phone camera is a copy of the world
 * camera's pose and field of view, taken when it is shown.
 */
#include "game/survival/SceneCameraManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordedEffects.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "game/photo/PhotoCameraControl.h"

namespace {
// The comma expression exists to run Install during static initialisation. The manager is looked
// up inside the lambda, on each call, not at this point.
const bool camerasInstalled = (SceneCameras::Install([]() -> ISceneCameras* { return SceneCameraManager::Instance(); }), true);
}  // namespace

namespace {

void SetOn(const engine::Ref<engine::VirtualCamera>& camera, bool on) {
    if (camera) camera->GetGameObject()->SetActive(on);
}

}  // namespace

void SceneCameraManager::Start() {
    if (!worldCamera) return;
    // Taken while the mask is still untouched; a copy made after HideUiLayer would lose the
    // interface layer for good.
    savedCullingMask = worldCamera->cullingMask;
    if (player)
        PlayerDistance = (player->Position() - worldCamera->GetTransform()->Position()).magnitude();
}

PhotoCameraControl* SceneCameraManager::GetPhotoControl() const {
    return photoCamera ? photoCamera->GetGameObject()->GetComponent<PhotoCameraControl>() : nullptr;
}

void SceneCameraManager::SwitchToPlayerCamera() {
    SetOn(miniMapCamera, false);
    SetOn(playerCamera, true);
    SetOn(photoCamera, false);
    // Undoes HideUiLayer when leaving photo mode; SwitchToPhotoCamera leaves the mask alone, so
    // hiding the layer is a separate call.
    RestoreCullingMask();
}

void SceneCameraManager::SwitchToPhotoCamera() {
    SetOn(photoCamera, true);
    SetOn(miniMapCamera, false);
    SetOn(playerCamera, false);
}

void SceneCameraManager::HideUiLayer() {
    if (!worldCamera) return;
    const int32_t layer = engine::LayerMask::NameToLayer(kUiLayer);
    // Built from the saved mask, not the current one, so repeated calls give the same result.
    // Layer 5 would clear the bit worth 32. An unknown layer name gives a negative index, which
    // must not be used as a shift.
    worldCamera->cullingMask = layer < 0 ? savedCullingMask : savedCullingMask & ~(int32_t(1) << layer);
}

void SceneCameraManager::RestoreCullingMask() {
    if (worldCamera) worldCamera->cullingMask = savedCullingMask;
}

void SceneCameraManager::SetPhoneCameraActive(bool active) {
    if (!phoneCamera) return;
    phoneCamera->GetGameObject()->SetActive(active);
    // Hiding stops here and keeps the texture, so showing the camera again at the same screen size
    // reuses it.
    if (!active || !worldCamera) return;
    auto* from = worldCamera->GetTransform();
    phoneCamera->GetTransform()->SetPositionAndRotation(from->Position(), from->Rotation());
    const int32_t width = engine::Screen::width(), height = engine::Screen::height();
    auto& texture = phoneCamera->targetTexture;
    if (!texture || texture->width() != width || texture->height() != height) {
        // A replacement keeps the old texture's depth; 16 applies only when there was none. The
        // depth is read before the old texture is released.
        const int32_t depth = texture ? texture->depth : 16;
        if (texture) texture->Release();
        texture = std::make_shared<engine::RenderTexture>(width, height, depth);
        texture->Create();
    }
    phoneCamera->fieldOfView = worldCamera->fieldOfView;
}

engine::Vector3 SceneCameraManager::WorldToUi(const engine::Vector3& world) const {
    if (!worldCamera || !uiCamera) return world;
    return uiCamera->ScreenToWorldPoint(worldCamera->WorldToScreenPoint(world));
}
