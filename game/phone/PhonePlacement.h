#pragma once
// Where the survival world's phone stands when it is up: it rises from the home screen's phone
// button to a spot on the world camera's forward axis, turned to face the player, with its mask
// 2 units behind; screens narrower than the 9:16 design move it farther so that it fits.
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

struct PhoneAnchor {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

struct PhonePlacementPose {
    engine::Vector3 startPosition;
    engine::Vector3 openPosition;
    engine::Vector3 maskPosition;
    engine::Quaternion rotation;
    std::function<const PhoneAnchor&()> recompute;
};

class ScreenMatch {
public:
    static constexpr float designWidth = 1080.0f;
    static constexpr float designHeight = 1920.0f;
    static float DesignAspect() { return designWidth / designHeight; }
    // The distance, scaled by the design aspect over the screen's on screens at or below 9:16.
    static float MatchDistance(float distance);
};

class PhonePlacement {
public:
    static constexpr float baseDepth = 4.8f;
    // The cameras (the world camera renders the phone; the interface camera the home screen).
    engine::Camera* worldCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    PhoneAnchor anchor;

    // 4.8 at a field of view of 65, nearer 9.6 for narrower views.
    static float DepthFor(float fieldOfView);
    PhonePlacementPose ComputePose(const engine::Vector3& buttonPosition);
    const PhoneAnchor& ComputeAnchor();
};
