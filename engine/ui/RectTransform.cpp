/*
 * Works out interface rectangles from anchors, pivot, position and size delta, walking up the
 * parents until a root canvas or a default size ends the recursion. There are two walks:
 * ScreenRect resolves position and size together, while ScreenSize and ParentSize resolve sizes
 * alone and can stop early. Nothing is cached, so each query reflects the current fields and
 * hierarchy. The setters work backwards from a wanted result to sizeDelta and anchoredPosition,
 * and RectTransformUtility converts between screen points and local points.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <typeinfo>

namespace engine::ui {

namespace {
// The object's RectTransform. Matched by exact type first: the parent walk of a deep tree then
// makes no dynamic casts (the type has no subtypes; the cast search stays for one that would).
RectTransform* RectOn(const GameObject& go) {
    for (size_t i = 0, n = go.ComponentCount(); i < n; ++i) {
        Component* c = go.GetComponentAt(i);
        if (c && typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c);
    }
    return go.GetComponent<RectTransform>();
}

// Stretches along neither axis: its size is its size delta, whatever the parent's.
bool Fixed(const RectTransform& r) { return r.anchorMin.x == r.anchorMax.x && r.anchorMin.y == r.anchorMax.y; }

// The anchors' share of the parent plus the size delta: a parent 400 wide, anchors 0 to 1 and
// sizeDelta -20 give 380.
Vector2 Size(const Vector2& parent, const RectTransform& r) {
    return {parent.x * (r.anchorMax.x - r.anchorMin.x) + r.sizeDelta.x,
            parent.y * (r.anchorMax.y - r.anchorMin.y) + r.sizeDelta.y};
}

// Sizes alone: the walk up stops at the first rectangle that stretches along neither axis, and
// no positions are worked out on the way (ScreenRect's sizes, for a fraction of the cost).
Vector2 ScreenSize(const RectTransform& r);

// Falls back in steps: the parent's rectangle, then the size of a canvas found through the
// hierarchy, then the default size. ParentScreenRect follows the same steps and must stay in line
// with it, or sizes and positions would disagree.
Vector2 ParentSize(const RectTransform& r) {
    GameObject* go = r.GetGameObject();
    Transform* parent = go ? go->GetTransform()->Parent() : nullptr;
    if (parent)
        if (auto* pr = RectOn(*parent->GetGameObject())) return ScreenSize(*pr);
    if (go)
        if (auto* canvas = go->GetComponentInParent<Canvas>(true)) return canvas->size;
    return Canvas::kDefaultSize;
}

Vector2 ScreenSize(const RectTransform& r) {
    GameObject* go = r.GetGameObject();
    // Checked before Fixed: a root canvas takes its size from the Canvas, whatever its own
    // sizeDelta says.
    if (go && !go->GetTransform()->Parent())
        if (const Canvas* c = go->GetComponent<Canvas>()) return c->size;
    if (Fixed(r)) return r.sizeDelta;
    return Size(ParentSize(r), r);
}

}  // namespace

Rect RectTransform::ParentScreenRect() const {
    GameObject* go = GetGameObject();
    Transform* parent = go ? go->GetTransform()->Parent() : nullptr;
    if (parent)
        if (auto* pr = RectOn(*parent->GetGameObject())) return pr->ScreenRect();
    if (go)
        if (auto* canvas = go->GetComponentInParent<Canvas>(true)) return Rect(0, 0, canvas->size.x, canvas->size.y);
    return Rect(0, 0, Canvas::kDefaultSize.x, Canvas::kDefaultSize.y);
}

Rect RectTransform::rect() const {
    const Vector2 size = Fixed(*this) ? sizeDelta : Size(ParentSize(*this), *this);
    // The origin is the pivot, so the corner is usually negative: size 200 by 100 with a centred
    // pivot gives (-100, -50, 200, 100).
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Rect RectTransform::ScreenRect() const {
    GameObject* go = GetGameObject();
    if (go && !go->GetTransform()->Parent())
        if (const Canvas* c = go->GetComponent<Canvas>()) return Rect(0, 0, c->size.x, c->size.y);
    Rect p = ParentScreenRect();
    Vector2 size = Size(Vector2(p.width, p.height), *this);
    // Pivot position: the anchor box's point at the pivot fraction, moved by anchoredPosition.
    const float ax0 = p.x + p.width * anchorMin.x, ax1 = p.x + p.width * anchorMax.x;
    const float ay0 = p.y + p.height * anchorMin.y, ay1 = p.y + p.height * anchorMax.y;
    // For a parent at 0 with width 400, anchors 0.25 and 0.75, a centred pivot, position 10 and
    // sizeDelta 0, the anchor box runs from 100 to 300, the pivot lands at 210 and the left edge
    // at 110.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return Rect(px - pivot.x * size.x, py - pivot.y * size.y, size.x, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 size) {
    // With fixed anchors the parent's size is multiplied by zero below, so the walk up is skipped.
    const Vector2 p = Fixed(*this) ? Vector2(0, 0) : ParentSize(*this);
    sizeDelta = Vector2(size.x - p.x * (anchorMax.x - anchorMin.x), size.y - p.y * (anchorMax.y - anchorMin.y));
}

// Moves the lower-left corner and keeps offsetMax. With a centred pivot, sizeDelta 100 and
// position 0, changing the offset from -50 to -30 gives sizeDelta 80 and position 10, so the upper
// offset is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    anchoredPosition = anchoredPosition + d * (Vector2(1, 1) - pivot);
}

// The mirror of SetOffsetMin: the size grows by the difference and the pivot takes its share,
// which leaves offsetMin unchanged.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    anchoredPosition = anchoredPosition + d * pivot;
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    // Must be measured before the move, as ScreenRect depends on the current parent. The later
    // shift lines up the lower-left corner again; anchors and sizeDelta are not touched.
    const Rect before = ScreenRect();
    GetTransform()->SetParent(parent, worldPositionStays);
    if (!worldPositionStays) return;
    const Rect after = ScreenRect();
    anchoredPosition = anchoredPosition + Vector2(before.x - after.x, before.y - after.y);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                               const Camera* /*camera*/, Vector2* local) {
    if (!rect || !rect->GetGameObject()) return false;
    auto* canvas = rect->GetGameObject()->GetComponentInParent<Canvas>(true);
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    const Rect r = rect->ScreenRect();
    const Vector2 pivotPoint{r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y};
    // Pixels are divided by the scale before the pivot is subtracted, since rectangles are in
    // canvas units: at scale 2, point (400, 300) with the pivot at (150, 100) gives (50, 50). The
    // result is true for points outside the rectangle too, so it is no hit test.
    if (local) *local = screenPoint / scale - pivotPoint;
    return true;
}

// The inverse of the conversion above, with the same fallback to scale 1. It has no null check:
// rect must be valid and attached to an object.
Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect, Vector2 local) {
    auto* canvas = rect->GetGameObject()->GetComponentInParent<Canvas>(true);
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    const Rect r = rect->ScreenRect();
    return (Vector2{r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y} + local) * scale;
}

RectTransform* RectTransform::Of(GameObject* go) { return go ? go->GetOrAddComponent<RectTransform>() : nullptr; }

}  // namespace engine::ui
