#pragma once
// A camera as data: projection (perspective with a vertical field of view, or orthographic with
// half the visible height) and world-to-viewport mapping through its object's transform. The
// aspect is the screen's unless set.
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera : public Clonable<Camera> {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspectOverride = 0.0f;

    float aspect() const {
        return aspectOverride > 0 ? aspectOverride : static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    }
    Vector3 Forward() const { return GetTransform()->Forward(); }
    // (0, 0) bottom left to (1, 1) top right; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const {
        const Vector3 local = GetTransform()->InverseTransformPoint(world);
        if (orthographic) {
            const float h = 2 * orthographicSize, w = h * aspect();
            return {0.5f + local.x / w, 0.5f + local.y / h, local.z};
        }
        const float t = std::tan(fieldOfView * 0.017453292f / 2);
        if (local.z == 0) return {0.5f, 0.5f, 0.0f};
        return {0.5f + local.x / (local.z * t * aspect()) / 2, 0.5f + local.y / (local.z * t) / 2, local.z};
    }
};

}  // namespace engine
