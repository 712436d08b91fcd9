#pragma once
// Which live homeland birds a photo really shows: after the main camera renders, every bird within
// `checkDistance` whose skinned mesh's bounds centre lies inside the photo frame (right and top
// edges outside; a bird without a skinned mesh never, warned once) becomes a candidate with its mesh
// collider on; a ray from the camera must reach the bird's own mesh, and a
// second ray to that point must meet nothing tagged `blockTag`. The result is each view's `InView`.
// Both casts use one buffer of 50 hits.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
}
class HomelandBird;

class DepthTextureCheck : public engine::Behaviour {
public:
    std::string blockTag = "Block";
    engine::Camera* mainCamera = nullptr;
    float checkDistance = 20;
    // The photo frame in screen pixels; the whole screen when unset (zero size).
    engine::Rect frameRect{};

    const std::array<engine::RaycastHit, 50>& Hits() const { return hits_; }
    // The end of a camera's rendering: only the main camera's runs the check. Heard while enabled.
    void OnEndCameraRendering(const engine::Camera* camera);
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CollectCandidates();
    void MarkVisible();
    std::array<engine::RaycastHit, 50> hits_{};
    std::vector<HomelandBird*> candidates_;
};
