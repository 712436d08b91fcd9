/*
 * Computes the phone's start, open and mask positions from the world camera, its field of view and
 * the screen's shape.
 */
#include "game/phone/PhonePlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/kit/ScreenKit.h"

// On an aspect of 0.45 that is not height-matched, 4.8 becomes 0.5625 / 0.45 * 4.8 = 6.0. An
// aspect of zero or less leaves the distance unchanged.
float ScreenMatch::MatchDistance(float distance) {
    if (ScreenKit::CalcScreenMatchType() == ScreenKit::ScreenMatchType::Height) return distance;
    const float aspect = ScreenKit::GetAspectRatio();
    return aspect > 0.0f ? DesignAspect() / aspect * distance : distance;
}

// This works out as baseDepth * (2 - fieldOfView / 65): a view of 32.5 gives -2.4 + 4.8 + 4.8 =
// 7.2.
float PhonePlacement::DepthFor(float fieldOfView) {
    float depth = fieldOfView * baseDepth;
    depth = depth / -65.0f;
    depth = depth + baseDepth;
    return depth + baseDepth;
}

PhonePlacementPose PhonePlacement::ComputePose(const engine::Vector3& buttonPosition) {
    PhonePlacementPose pose;
    // Set before the camera check, so even an empty pose can be recomputed later. It captures this
    // placement, which must outlive the pose.
    pose.recompute = [this]() -> const PhoneAnchor& { return ComputeAnchor(); };
    if (!worldCamera) return pose;
    const float depth = DepthFor(worldCamera->fieldOfView);
    const engine::Vector3 screen = uiCamera ? uiCamera->WorldToScreenPoint(buttonPosition) : engine::Vector3{};
    // The start uses the unscaled depth, so it projects back onto the button; only the open and
    // mask positions are fitted to the screen.
    pose.startPosition = worldCamera->ScreenToWorldPoint({screen.x, screen.y, depth});
    auto* t = worldCamera->GetGameObject()->GetTransform();
    const engine::Vector3 forward = t->Forward();
    const float d = ScreenMatch::MatchDistance(depth);
    pose.openPosition = t->Position() + forward * d;
    pose.maskPosition = t->Position() + forward * (d + 2.0f);
    pose.rotation = t->Rotation() * engine::Quaternion::Euler(0.0f, 270.0f, 0.0f);
    return pose;
}

const PhoneAnchor& PhonePlacement::ComputeAnchor() {
    if (!worldCamera) return anchor;
    auto* t = worldCamera->GetGameObject()->GetTransform();
    anchor.position = t->Position() + t->Forward() * ScreenMatch::MatchDistance(DepthFor(worldCamera->fieldOfView));
    anchor.rotation = t->Rotation();
    return anchor;
}
