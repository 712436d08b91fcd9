#pragma once
// The selection boxes of photo mode, one per photographable bird, in screen pixels: a box shows
// while its bird covers 1.5 % to 20 % of the viewfinder (a forced box always, reported as 0.037),
// and its appearance plays "Camera_On" with a 10 ms pulse once. The captured boxes decide which
// birds a photo counts. A viewfinder of no area gives every box coverage 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

class Bird;
class BirdView;
class SelectGridBox;
namespace engine {
class Transform;
class Camera;
}  // namespace engine

struct TargetBox {
    engine::Ref<SelectGridBox> view;
    int32_t elementId = 0;   // a homeland bird, found live by id
    Bird* guide = nullptr;   // or a guide bird the caller keeps alive
    engine::Rect screenRect{};
    bool shown = false;
    bool forced = false;
    bool refreshed = false;  // made or refreshed since the last BeginFrame
    Bird* Target() const;
    BirdView* TargetView() const;
};

namespace ScreenRects {
engine::Rect SphereScreenRect(const engine::Camera* camera, const engine::Vector3& centre, float radius);
}

class PhotoTargetBoxes {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kMinCoverage = 0.015f, kMaxCoverage = 0.2f, kForcedCoverage = 0.037f;

    static engine::Rect GetViewfinder();
    static void SetViewfinder(const engine::Rect& r);
    // A homeland bird's box (by its element id) or a guide bird's.
    static TargetBox* CreateBox(Bird* target, engine::Transform* parent, bool forced);
    // False when the box went: its bird or its own view is gone.
    static bool RefreshBox(TargetBox* box, engine::Transform* parent);
    static void UpdateBox(TargetBox* box, engine::Transform* parent);
    static float GetCoverage(const TargetBox& box);
    static bool IsCoverageInWindow(float v) { return v >= kMinCoverage && v <= kMaxCoverage; }
    static bool HasBox(const Bird* target) { return FindBox(target) != nullptr; }
    static TargetBox* FindBox(const Bird* target);
    // Fills `out` (cleared first; no allocation once it has room).
    static void GetCapturedBoxes(std::vector<TargetBox*>& out);
    static bool IsInViewfinder(const BirdView* view);
    static void HideAll();
    // A frame of tracking: BeginFrame, then CreateBox or RefreshBox for every bird in view, then
    // HideStale hides the boxes nobody refreshed, their next showing a new appearance (the others
    // keep their state: no box is switched off and on again each frame).
    static void BeginFrame();
    static void HideStale();
    static void DestroyAll();
    static const std::vector<std::unique_ptr<TargetBox>>& Boxes();
    // "Camera_On" plays so far (the sound and the pulse go together).
    static int CameraOnPlays();

private:
    static engine::Rect Rect(const TargetBox& box);
};
