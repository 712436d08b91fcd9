#pragma once
// Cameras as data: enabled state, order (depth), the object's layer and tag, and a projection
// (perspective by field of view, or orthographic by half height) over the whole screen. Screen
// points are in pixels with the origin at the bottom left; z of a screen point is the distance
// along the view direction.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderTexture;

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Clonable<Camera> {
public:
    float depth = 0.0f;  // order: lower renders first
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int32_t cullingMask = -1;                     // the layers it draws, a bit each
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    void OnEnable() override;
    void OnDisable() override;

    // Enabled cameras on active objects, by depth, then in the order they were enabled.
    static std::vector<Camera*> allCameras();
    // The same into `out` (its storage reused).
    static void AllCameras(std::vector<Camera*>& out);
    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    float aspect() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
};

}  // namespace engine
