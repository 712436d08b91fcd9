/*
 * Turns a collect icon to the game camera's level heading whenever it is enabled; without
 * FaceCamera or a camera its rotation stays.
 */
#include "game/items/BaseCollectItem3d.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/kit/ViewCameraManager.h"

void BaseCollectItem3d::OnEnable() {
    if (!FaceCamera) return;
    ViewCameraManager* cameras = ViewCameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->GetCamera(CameraTag::Game) : nullptr;
    if (!camera) return;
    engine::Vector3 forward = camera->GetTransform()->Forward();
    forward.y = 0;
    if (forward.x * forward.x + forward.z * forward.z < 1e-12f) return;  // looking straight down or up
    // A camera forward of (0.6, -0.8, 0) becomes (0.6, 0, 0).
    GetTransform()->SetRotation(engine::Quaternion::LookRotation(forward));
}
