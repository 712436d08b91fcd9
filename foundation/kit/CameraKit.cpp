/*
 * Turns objects to match a camera and derives lens settings from the screen's aspect ratio. The
 * lens settings are computed once, in Awake or Start, while the rotation is copied on every
 * LateUpdate.
 */
#include "foundation/kit/CameraKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "foundation/kit/ScreenKit.h"

void LookAtCamera::OnEnable() {
    // A camera that is already assigned wins over the one the shared function supplies.
    if (!lookCamera && GetLookCameraFunc) lookCamera = engine::Ref<engine::Camera>(GetLookCameraFunc());
}

void LookAtCamera::LateUpdate() {
    if (engine::Camera* cam = lookCamera.Get()) GetTransform()->SetRotation(cam->GetTransform()->Rotation());
}

void LookAtCameraGroup::Setup() {
    LookAtCameraList.clear();
    for (LookAtCamera* c : GetComponentsInChildren<LookAtCamera>(false)) LookAtCameraList.emplace_back(c);
}

void LookAtCameraGroup::SetupCamera() {
    for (auto& c : LookAtCameraList)
        if (c) c->lookCamera = lookCamera;
}

void ResizeCamera::Awake() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    // Keeps size * aspect at 5.4: an aspect of 0.5625 gives 9.6, and 0.5 gives 10.8.
    float size = 0.5625f / ScreenKit::GetAspectRatio() * 9.6f;
    if (minSize > 0) size = std::max(size, minSize);
    cam->orthographicSize = size;
}

float VertMinusCameraFov::AdjustFieldOfView(float designVerticalDegrees) {
    const float aspect = ScreenKit::GetAspectRatio();
    const float designWidth = aspect > 0.5625f ? 1440.0f : 1080.0f, designHeight = 1920.0f;
    // Goes from vertical to horizontal at the design shape, then back at the real one. At an
    // aspect of 0.5625, 60 degrees comes back as 60.
    const float horizontal = 2.0f * std::atan(std::tan(designVerticalDegrees * 0.017453292f / 2.0f) * designWidth / designHeight);
    return 2.0f * std::atan(std::tan(horizontal / 2.0f) / aspect) * 57.29578f;
}

void VertMinusCameraFov::Start() {
    if (auto* cam = GetComponent<engine::Camera>()) cam->fieldOfView = AdjustFieldOfView(designTimeVerticalFieldOfView);
}
