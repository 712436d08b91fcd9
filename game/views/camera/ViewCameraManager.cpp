/*
 * Maps each camera tag to one camera, where a later registration under the same tag replaces the
 * earlier one.
 */
#include "game/views/camera/ViewCameraManager.h"

void ViewCameraManager::Register(CameraTag tag, engine::Camera* camera) {
    if (tag != CameraTag::None) entities[tag] = engine::Ref<engine::Camera>(camera);
}

void ViewCameraManager::Unregister(CameraTag tag, engine::Camera* camera) {
    auto it = entities.find(tag);
    // Only the current holder is removed, so a replaced camera that unregisters late leaves its
    // successor in place.
    if (it != entities.end() && it->second.Get() == camera) entities.erase(it);
}

engine::Camera* ViewCameraManager::GetCamera(CameraTag tag) const {
    auto it = entities.find(tag);
    return it == entities.end() ? nullptr : it->second.Get();
}
