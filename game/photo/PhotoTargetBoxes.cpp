/*
 * Follows birds on screen as rectangles and decides from their overlap with the viewfinder which
 * boxes show and which a photo captures. The boxes, the viewfinder and the sound count live in one
 * static state, so the class needs no instance. Creating and refreshing both measure the bird's
 * mesh sphere and then go through UpdateBox, which shows, hides and places the view.
 * GetCapturedBoxes filters what is showing when a photo is taken. The list owns each TargetBox: a
 * pointer to one ends when RefreshBox returns false for it or DestroyAll runs.
 */
#include "game/photo/PhotoTargetBoxes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/birds/HomelandBird.h"
#include "game/kit/AudioController.h"
#include "game/survival/SceneCameraManager.h"
#include "game/kit/Haptics.h"
#include "game/birds/ui/BirdView.h"
#include "game/harvestbattle/ui/SelectGridBox.h"

namespace {
struct State {
    // Held by pointer so that growing the vector does not move a box callers still point to.
    std::vector<std::unique_ptr<TargetBox>> boxes;
    // The whole screen as measured on first use; a later change of screen size does not reach it
    // without SetViewfinder.
    engine::Rect viewfinder{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    int cameraOn = 0;
};
State& S() {
    static State s;
    return s;
}
engine::Camera* WorldCamera() {
    SceneCameraManager* m = SceneCameraManager::Instance();
    return m ? m->WorldCamera() : nullptr;
}
engine::Camera* UiCamera() {
    SceneCameraManager* m = SceneCameraManager::Instance();
    return m ? m->uiCamera.Get() : nullptr;
}
}  // namespace

// A homeland bird is looked up on each call, so one that has gone gives null. The guide pointer is
// used as it is and must outlive the box.
Bird* TargetBox::Target() const { return guide ? guide : HomelandBird::FindLive(elementId); }

BirdView* TargetBox::TargetView() const {
    Bird* t = Target();
    return t ? t->View.Get() : nullptr;
}

engine::Rect ScreenRects::SphereScreenRect(const engine::Camera* camera, const engine::Vector3& centre, float radius) {
    // The empty rectangle overlaps nothing, so an unforced box gets coverage 0 and stays hidden.
    if (!camera) return {};
    const engine::Vector3 s = camera->WorldToScreenPoint(centre);
    const engine::Vector3 e = camera->WorldToScreenPoint(centre + engine::Vector3::up * radius);
    const float r = std::sqrt((s.x - e.x) * (s.x - e.x) + (s.y - e.y) * (s.y - e.y) + e.z * e.z);
    return {s.x - r, s.y - r, 2 * r, 2 * r};
}

engine::Rect PhotoTargetBoxes::GetViewfinder() { return S().viewfinder; }
void PhotoTargetBoxes::SetViewfinder(const engine::Rect& r) { S().viewfinder = r; }
const std::vector<std::unique_ptr<TargetBox>>& PhotoTargetBoxes::Boxes() { return S().boxes; }
int PhotoTargetBoxes::CameraOnPlays() { return S().cameraOn; }

engine::Rect PhotoTargetBoxes::Rect(const TargetBox& box) {
    BirdView* v = box.TargetView();
    if (!v || !v->meshCenter) return {};
    const engine::Vector3 c = v->meshCenter->GetTransform()->Position();
    return ScreenRects::SphereScreenRect(WorldCamera(), c, v->meshCenter->radius);
}

// Does not look for an existing box: call HasBox first, or the bird gets a second one, while
// FindBox returns the first.
TargetBox* PhotoTargetBoxes::CreateBox(Bird* target, engine::Transform* parent, bool forced) {
    if (!target) return nullptr;
    SelectGridBox::RegisterTemplate();
    auto box = std::make_unique<TargetBox>();
    // Only a live homeland bird is tracked by id; any other bird, a homeland bird that is not live
    // included, is held by pointer.
    if (auto* homeland = dynamic_cast<HomelandBird*>(target); homeland && homeland->Live())
        box->elementId = homeland->Data.ElementId;
    else
        box->guide = target;
    engine::GameObject* go = engine::Instantiate(SelectGridBox::kTemplate, parent);
    auto* view = go ? go->GetComponent<SelectGridBox>() : nullptr;
    box->view = engine::Ref<SelectGridBox>(view);
    // Measured before UpdateBox runs, since the coverage is computed from this stored rectangle.
    box->screenRect = Rect(*box);
    box->forced = forced;
    box->refreshed = true;
    if (view && engine::Screen::width() > 0) {
        // On a screen 1440 wide the scale is 1080 / 1440 = 0.75.
        const float k = kReferenceWidth / static_cast<float>(engine::Screen::width());
        view->GetTransform()->SetLocalScale({k, k, k});
    }
    S().boxes.push_back(std::move(box));
    // The local pointer is empty after the move, so the box is fetched back from the list.
    TargetBox* b = S().boxes.back().get();
    UpdateBox(b, parent);
    return b;
}

bool PhotoTargetBoxes::RefreshBox(TargetBox* box, engine::Transform* parent) {
    if (!box) return false;
    if (!box->TargetView() || !box->view) {
        // The view object goes first, because erasing the box drops the reference to it.
        if (SelectGridBox* v = box->view.Get()) engine::Destroy(v->GetGameObject());
        auto& boxes = S().boxes;
        // This frees `box`, so the caller must not use it after a false result, nor be iterating
        // over Boxes() during the call.
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [box](const auto& b) { return b.get() == box; }), boxes.end());
        return false;
    }
    box->refreshed = true;
    box->screenRect = Rect(*box);
    UpdateBox(box, parent);
    return true;
}

float PhotoTargetBoxes::GetCoverage(const TargetBox& box) {
    if (box.forced) return kForcedCoverage;
    const engine::Rect& v = S().viewfinder;
    const double area = static_cast<double>(v.width) * static_cast<double>(v.height);
    // Written as a negation so that a NaN area is refused as well as zero or less.
    if (!(area > 0)) return 0;  // a viewfinder of no area frames nothing
    const engine::Rect& r = box.screenRect;
    const float left = std::max(r.x, v.x), right = std::min(r.x + r.width, v.x + v.width);
    const float bottom = std::max(r.y, v.y), top = std::min(r.y + r.height, v.y + v.height);
    if (!(right > left) || !(top > bottom)) return 0;
    // In a 1000 by 1000 viewfinder at the origin, a 200 by 200 rectangle at (900, 100) is cut to
    // 100 by 200, giving 20000 / 1000000 = 0.02, inside the window.
    return static_cast<float>(static_cast<double>(right - left) * static_cast<double>(top - bottom) / area);
}

void PhotoTargetBoxes::UpdateBox(TargetBox* box, engine::Transform*) {
    SelectGridBox* view = box ? box->view.Get() : nullptr;
    if (!box) return;
    if (!box->forced && !IsCoverageInWindow(GetCoverage(*box))) {
        if (view) view->GetGameObject()->SetActive(false);
        // Clearing the flag makes the next showing count as a new appearance, with sound and
        // pulse.
        box->shown = false;
        return;
    }
    // Only the change from hidden to shown plays the sound; a box refreshed every frame stays
    // silent after that.
    if (!box->shown) {
        ++S().cameraOn;
        AudioController::Instance().PlaySound("Camera_On");
        Haptics::Vibrate(10, Haptics::Style::Soft);
    }
    box->shown = true;
    if (!view) return;
    view->GetGameObject()->SetActive(true);
    // The rectangle's lower-left corner in the parent's units (the interface camera's, when there
    // is one; else screen pixels at the reference width).
    engine::Vector2 point{box->screenRect.x, box->screenRect.y};
    if (engine::Camera* ui = UiCamera()) {
        const engine::Vector3 w = ui->ScreenToWorldPoint({point.x, point.y, 0});
        point = {w.x, w.y};
    }
    const float k = engine::Screen::width() > 0 ? static_cast<float>(engine::Screen::width()) / kReferenceWidth : 1.0f;
    view->Place({point.x * k, point.y * k}, box->screenRect);
}

// Pass a real bird: null would match a box whose own bird has gone.
TargetBox* PhotoTargetBoxes::FindBox(const Bird* target) {
    for (const auto& b : S().boxes)
        if (b->Target() == target) return b.get();
    return nullptr;
}

bool PhotoTargetBoxes::IsInViewfinder(const BirdView* view) {
    engine::Camera* cam = WorldCamera();
    if (!view || !view->meshCenter || !cam) return false;
    const engine::Vector3 p = cam->WorldToScreenPoint(view->meshCenter->GetTransform()->Position());
    const engine::Rect& v = S().viewfinder;
    // Only the bird's centre is tested. The depth test drops points behind the camera, which can
    // still project inside the frame; the left and bottom edges count as inside, the right and top
    // ones do not.
    return p.z > 0 && v.x <= p.x && p.x < v.x + v.width && v.y <= p.y && p.y < v.y + v.height;
}

void PhotoTargetBoxes::GetCapturedBoxes(std::vector<TargetBox*>& out) {
    out.clear();
    for (const auto& b : S().boxes) {
        SelectGridBox* view = b->view.Get();
        // Boxes already hidden are not captured, so calling HideAll beforehand leaves the result
        // empty.
        if (!view || !view->GetGameObject()->ActiveSelf()) continue;
        BirdView* bird = b->TargetView();
        if (!bird) continue;
        // Coverage uses the rectangle of the last refresh, while the centre is read now. A bird
        // large enough but with its centre outside the frame fails.
        if (b->forced || (IsCoverageInWindow(GetCoverage(*b)) && IsInViewfinder(bird))) {
            out.push_back(b.get());
            continue;
        }
        // This is not a pure query: a box that fails is hidden as well.
        view->GetGameObject()->SetActive(false);
        b->shown = false;
    }
}

void PhotoTargetBoxes::HideAll() {
    // Leaves `shown` set, so boxes that UpdateBox brings back afterwards return without sound or
    // pulse.
    for (const auto& b : S().boxes)
        if (SelectGridBox* v = b->view.Get()) v->GetGameObject()->SetActive(false);
}

void PhotoTargetBoxes::BeginFrame() {
    for (const auto& b : S().boxes) b->refreshed = false;
}

void PhotoTargetBoxes::HideStale() {
    for (const auto& b : S().boxes)
        if (!b->refreshed) {
            if (SelectGridBox* v = b->view.Get()) v->GetGameObject()->SetActive(false);
            b->shown = false;  // its bird out of view: coming back is a new appearance
        }
}

void PhotoTargetBoxes::DestroyAll() {
    // The views are separate scene objects that clearing the list would leave behind. The
    // viewfinder and the sound count are kept.
    for (const auto& b : S().boxes)
        if (SelectGridBox* v = b->view.Get()) engine::Destroy(v->GetGameObject());
    S().boxes.clear();
}
