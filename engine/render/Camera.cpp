/*
 * Holds the screen size and the list of enabled cameras, and converts between world points, pixels
 * and rays. OnEnable and OnDisable keep the list in enabling order, and AllCameras sorts a copy of
 * it by depth. Both directions of the projection share HalfExtents, so a change there keeps them
 * consistent with each other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
int32_t gWidth = 1080;
int32_t gHeight = 1920;

std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

int32_t Screen::width() { return gWidth; }
int32_t Screen::height() { return gHeight; }
void Screen::SetResolution(int32_t w, int32_t h) {
    // At least 1 pixel each way, since aspect and ScreenToWorldPoint divide by these.
    gWidth = w > 0 ? w : 1;
    gHeight = h > 0 ? h : 1;
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() {
    auto& l = EnabledCameras();
    // Closes the gap without reordering the rest; their order settles ties in depth.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.assign(EnabledCameras().begin(), EnabledCameras().end());
    // Insertion sort: stable, and no buffer of its own (a handful of cameras).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

// Searches in depth order, so with several tagged cameras the one with the lowest depth wins.
Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

namespace {
// Half extents of the view at distance 1 (perspective) or absolute (orthographic).
Vector2 HalfExtents(const Camera& c) {
    // For a 60 degree field of view this is tan(30 degrees), about 0.577, so the view is about
    // 1.155 units high at distance 1.
    const float halfH = c.orthographic ? c.orthographicSize
                                       : std::tan(c.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    return {halfH * c.aspect(), halfH};
}
}  // namespace

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 local = GetTransform()->InverseTransformPoint(world);
    const Vector2 half = HalfExtents(*this);
    float nx, ny;
    if (orthographic) {
        nx = local.x / half.x;
        ny = local.y / half.y;
    } else {
        // Avoids dividing by zero for a point in the camera's own plane; the returned z is still
        // the unadjusted one.
        const float z = local.z == 0.0f ? 1e-6f : local.z;
        nx = local.x / (z * half.x);
        ny = local.y / (z * half.y);
    }
    // Maps -1..1 to pixels: on a 1080 wide screen nx = 0 gives 540 and nx = 1 gives 1080.
    return {(nx * 0.5f + 0.5f) * Screen::width(), (ny * 0.5f + 0.5f) * Screen::height(), local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector2 half = HalfExtents(*this);
    const float nx = screen.x / Screen::width() * 2.0f - 1.0f;
    const float ny = screen.y / Screen::height() * 2.0f - 1.0f;
    // In perspective the sideways offset grows with depth, so at z = 0 every pixel maps to the
    // camera's position.
    Vector3 local = orthographic ? Vector3{nx * half.x, ny * half.y, screen.z}
                                 : Vector3{nx * half.x * screen.z, ny * half.y * screen.z, screen.z};
    return GetTransform()->TransformPoint(local);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    if (orthographic) {
        // Orthographic rays are parallel: the pixel moves the origin on the near plane, not the
        // direction.
        const Vector3 o = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return {o, GetTransform()->Forward().normalized()};
    }
    const Vector3 o = GetTransform()->Position();
    // Any positive depth lies on the same ray, so 1 is enough to get the direction.
    const Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {o, (far - o).normalized()};
}

}  // namespace engine
