/*
 * Spawns and retires focus cameras from registered templates, and widens the main camera's view on
 * narrow screens.
 */
#include "game/homeland/CameraSample.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"

void CameraSample::Release(float delay) {
    if (virtualCamera) virtualCamera->SetEnabled(false);
    // The object may be destroyed by other means during the delay; the Ref then yields null.
    engine::Ref<engine::GameObject> ref(GetGameObject());
    engine::tween::DelayedCall(delay, [ref] {
        if (engine::GameObject* go = ref.Get()) engine::Destroy(go);
    });
}

CameraSample* CameraSample::Spawn(const std::string& path, const engine::Vector3& position) {
    if (path.empty() || !engine::Template::IsRegistered(path)) return nullptr;
    engine::GameObject* go = engine::Instantiate(path);
    auto* sample = go->GetComponent<CameraSample>();
    if (!sample) {
        engine::DestroyImmediate(go);
        return nullptr;
    }
    if (!sample->virtualCamera) sample->virtualCamera = go->GetComponentInChildren<engine::VirtualCamera>(true);
    go->SetName(path);
    go->GetTransform()->SetPosition(position);
    return sample;
}

float CameraFit(float size, float aspect) {
    constexpr float kPortrait = 0.5625f;
    // Size 10 at aspect 0.45 becomes 12.5, and 12.5 * 0.45 equals 10 * 0.5625, so the width is
    // kept.
    return aspect > kPortrait || aspect <= 0 ? size : size * kPortrait / aspect;
}

void CameraAdapter::Awake() {
    // Overwrites the size it reads, so a second run on a narrow screen would enlarge it again.
    if (mainCamera) mainCamera->orthographicSize = CameraFit(mainCamera->orthographicSize, engine::ScreenAspect());
}
