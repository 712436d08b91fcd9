/*
 * Turns its object to the world camera's viewing direction in LateUpdate; with no manager, no
 * camera or an inactive object the rotation stays as it was.
 */
#include "game/survival/FollowWorldCamera.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/survival/SceneCameraManager.h"

void FollowWorldCamera::LateUpdate() {
    auto* cameras = SceneCameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->WorldCamera() : nullptr;
    if (!camera || !GetGameObject()->ActiveInHierarchy()) return;
    GetTransform()->SetRotation(engine::Quaternion::LookRotation(camera->GetTransform()->Forward()));
}
