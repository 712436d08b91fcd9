/*
 * Stacks the interface camera on the stage's own camera, then activates the stage, even when a
 * camera is missing and nothing was stacked.
 */
#include "game/animals/Res3DRenderStandalone.h"

#include "engine/render/Camera.h"
#include "game/kit/ViewCameraManager.h"

void Res3DRenderStandalone::Awake() {
    auto* cameras = ViewCameraManager::Instance();
    if (auto* camera = mainCamera.Get(); cameras && camera)
        if (auto* ui = cameras->GetCamera(CameraTag::UI))
            camera->GetGameObject()->GetOrAddComponent<CameraEntity>()->AddToStack(ui);
    Activate();
}
