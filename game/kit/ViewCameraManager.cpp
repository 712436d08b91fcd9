/*
 * Keeps a map from tag to a weak reference to a camera's entity, which enters it in Awake and
 * leaves in OnDestroy. A bare camera takes the same path once its object has a tagged entity.
 * Lookups by tag all go through GetEntity. CameraCanvas asks once, in its own Awake, so the camera
 * has to be registered by then for the canvas to receive it.
 */
#include "game/kit/ViewCameraManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/CameraBrain.h"
#include "engine/ui/Canvas.h"

void ViewCameraManager::Register(CameraEntity* entity) {
    if (entity && entity->cameraTag != CameraTag::None) entities[entity->cameraTag] = engine::Ref<CameraEntity>(entity);
}

void ViewCameraManager::Unregister(CameraEntity* entity) {
    if (!entity) return;
    auto it = entities.find(entity->cameraTag);
    // If B has replaced A under the same tag, A's later destruction must leave B's entry in place,
    // hence the comparison.
    if (it != entities.end() && it->second.Get() == entity) entities.erase(it);
}

void ViewCameraManager::Register(CameraTag tag, engine::Camera* camera) {
    if (!camera || tag == CameraTag::None) return;
    auto* entity = camera->GetGameObject()->GetComponent<CameraEntity>();
    if (!entity) {
        entity = camera->GetGameObject()->AddComponent<CameraEntity>();  // untagged: Awake registers nothing
        entity->cachedCamera = engine::Ref<engine::Camera>(camera);
    }
    // The tag has to be set before Register, which reads the map key from the entity and ignores
    // None.
    entity->cameraTag = tag;
    Register(entity);
}

void ViewCameraManager::Unregister(CameraTag tag, engine::Camera* camera) {
    auto it = entities.find(tag);
    // The entity may be gone while its entry remains, so the reference is tested before its camera
    // is compared.
    if (it != entities.end() && it->second && it->second->Camera() == camera) entities.erase(it);
}

CameraEntity* ViewCameraManager::GetEntity(CameraTag tag) const {
    auto it = entities.find(tag);
    // Null means either that the tag has no entry or that the entity in it is gone; callers need
    // not tell them apart.
    return it == entities.end() ? nullptr : it->second.Get();
}

engine::Camera* ViewCameraManager::GetCamera(CameraTag tag) const {
    auto* entity = GetEntity(tag);
    return entity ? entity->Camera() : nullptr;
}

bool ViewCameraManager::TryGetCamera(CameraTag tag, engine::Camera** camera) const {
    engine::Camera* found = GetCamera(tag);
    // The output is written on failure too, as null; pass null for `camera` to ask only whether
    // one exists.
    if (camera) *camera = found;
    return found != nullptr;
}

void ViewCameraManager::SetCameraActive(CameraTag tag, bool active) {
    if (auto* entity = GetEntity(tag)) entity->SetActive(active);
}

engine::Camera* CameraEntity::Camera() {
    // Looked up on first use, and again whenever the cached reference is empty or its camera is
    // gone.
    if (!cachedCamera) cachedCamera = engine::Ref<engine::Camera>(GetGameObject()->GetComponent<engine::Camera>());
    return cachedCamera.Get();
}

void CameraEntity::SetActive(bool active) {
    onActive.Invoke(active);
    if (auto* camera = Camera()) camera->SetEnabled(active);
    if (auto* brain = GetGameObject()->GetComponent<engine::CameraBrain>()) brain->SetEnabled(active);
}

void CameraEntity::AddToStack(engine::Camera* camera) {
    if (overlay || !camera) return;
    // A camera is stacked at most once; adding it again keeps its earlier place.
    if (std::any_of(cameraStack.begin(), cameraStack.end(), [camera](const auto& c) { return c.Get() == camera; })) return;
    cameraStack.emplace_back(camera);
}

void CameraEntity::RemoveFromStack(engine::Camera* camera) {
    if (overlay) return;
    auto it = std::find_if(cameraStack.begin(), cameraStack.end(), [camera](const auto& c) { return c.Get() == camera; });
    if (it != cameraStack.end()) cameraStack.erase(it);
}

void CameraEntity::Awake() {
    if (auto* manager = ViewCameraManager::Instance()) manager->Register(this);
}

void CameraEntity::OnDestroy() {
    if (auto* manager = ViewCameraManager::Instance()) manager->Unregister(this);
}

void CameraCanvas::Awake() {
    auto* canvas = GetGameObject()->GetComponent<engine::ui::Canvas>();
    auto* manager = ViewCameraManager::Instance();
    if (canvas) canvas->worldCamera = engine::Ref<engine::Camera>(manager ? manager->GetCamera(cameraTag) : nullptr);
}
