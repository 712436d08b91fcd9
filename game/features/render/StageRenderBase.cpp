/*
 * Switches a stage and the game camera in opposite directions, and stacks the interface camera
 * over a stage's own.
 */
#include "game/features/render/StageRenderBase.h"

#include "engine/render/Camera.h"
#include "game/views/camera/ViewCameraManager.h"

void StageRenderBase::Show() {
    GetGameObject()->SetActive(true);
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, false);
}

void StageRenderBase::Hide() {
    // Without a camera manager just the stage object is switched.
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, true);
    GetGameObject()->SetActive(false);
}

void StageRenderBase::StackUiCamera(engine::Camera* camera) {
    if (!camera) return;
    auto* cameras = ViewCameraManager::Instance();
    engine::Camera* ui = cameras ? cameras->GetCamera(CameraTag::UI) : nullptr;
    // Passing the interface camera itself must not stack it on itself.
    if (!ui || ui == camera) return;
    auto* entity = camera->GetGameObject()->GetComponent<CameraEntity>();
    if (!entity) entity = camera->GetGameObject()->AddComponent<CameraEntity>();
    entity->AddToStack(ui);
}
