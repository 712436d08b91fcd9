/*
 * Takes the game camera once in Start and then follows or reverses its viewing direction in
 * Update. Without a live camera, or while the object is inactive, the rotation stays as it was.
 */
#include "game/survival/LookAtCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/kit/ViewCameraManager.h"

namespace CoreSurvives {

void LookAtCamera::Start() {
    ViewCameraManager* cameras = ViewCameraManager::Instance();
    gameCamera = engine::Ref<engine::Camera>(cameras ? cameras->GetCamera(CameraTag::Game) : nullptr);
}

void LookAtCamera::Update() {
    engine::Camera* camera = gameCamera.Get();
    if (!camera || !GetGameObject()->ActiveInHierarchy()) return;
    const engine::Vector3 forward = camera->GetTransform()->Forward();
    GetTransform()->SetRotation(engine::Quaternion::LookRotation(isCanvas ? forward : -forward));
}

}  // namespace CoreSurvives
