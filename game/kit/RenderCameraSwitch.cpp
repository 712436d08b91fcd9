/*
 * Swaps a full-screen render object with the game camera, turning one on as the other goes off,
 * and can stack the interface camera over a render's own camera.
 */
#include "game/kit/RenderCameraSwitch.h"

#include "engine/render/Camera.h"
#include "game/kit/ViewCameraManager.h"

void RenderCameraSwitch::Activate() {
    GetGameObject()->SetActive(true);
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, false);
}

void RenderCameraSwitch::Deactivate() {
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, true);
    GetGameObject()->SetActive(false);
}

void RenderCameraSwitch::AttachUICamera(engine::Camera* camera) {
    if (!camera) return;
    auto* cameras = ViewCameraManager::Instance();
    engine::Camera* ui = cameras ? cameras->GetCamera(CameraTag::UI) : nullptr;
    // Skipping the interface camera itself keeps it from being put on its own stack.
    if (!ui || ui == camera) return;
    auto* entity = camera->GetGameObject()->GetComponent<CameraEntity>();
    if (!entity) entity = camera->GetGameObject()->AddComponent<CameraEntity>();
    entity->AddToStack(ui);
}
