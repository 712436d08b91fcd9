/*
 * Draws a graphic with a rounded hole over another rectangle and decides which taps belong to it.
 * RefreshRects turns the screen rectangles of the target and the mask into local bounds, and
 * OnPopulateMesh later builds the triangles from those stored bounds, so they must be refreshed
 * before a rebuild can show a moved target. PassesRay does not use the stored bounds; it asks the
 * target itself at the time of the tap.
 */
#include "game/harvestbattle/ui/HollowOutMask.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

using engine::Vector2;

void HollowOutMask::Awake() {
    selfRect = GetRectTransform();
    RefreshRects();
}

void HollowOutMask::Update() {
    // With realtimeRefresh off, the bounds date from Awake, so a target set or moved later needs
    // RefreshRects and then SetAllDirty from the caller.
    if (!realtimeRefresh) return;
    RefreshRects();
    SetAllDirty();
}

void HollowOutMask::RefreshRects() {
    if (!_target || !selfRect) return;
    // The target's bounds in the mask's local space (origin at its pivot); both rectangles are in
    // canvas units.
    const engine::Rect t = _target->ScreenRect(), self = selfRect->ScreenRect();
    const Vector2 pivot{self.x + self.width * selfRect->pivot.x, self.y + self.height * selfRect->pivot.y};
    // For a mask 1000 wide at x 0 with pivot 0.5 the pivot lies at 500, so a target 200 wide at x
    // 400 spans -100 to 100.
    const Vector2 a = Vector2{t.x, t.y} - pivot, b = Vector2{t.x + t.width, t.y + t.height} - pivot;
    const Vector2 centre = (a + b) * 0.5f, extents{std::abs(b.x - a.x) / 2, std::abs(b.y - a.y) / 2};
    innerMax = centre + extents;
    innerMin = centre - extents;
    const engine::Rect r = selfRect->rect();
    outerMax = {r.x + r.width, r.y + r.height};
    outerMin = {r.x, r.y};
}

Vector2 HollowOutMask::ToUv(Vector2 p, float width, float height) {
    return {p.x / width + 0.5f, p.y / height + 0.5f};
}

void HollowOutMask::AddFanVertex(Vector2 p, float width, float height, engine::ui::MeshBuilder& builder,
                                 const engine::ui::UIVertex& vertex) {
    engine::ui::UIVertex c = vertex;
    c.position = {p.x, p.y, 0};
    c.uv0 = ToUv(p, width, height);
    builder.AddVert(c);
}

void HollowOutMask::OnPopulateMesh(engine::ui::MeshBuilder& vh) {
    vh.Clear();
    const float w = std::abs(innerMin.x - innerMax.x), h = std::abs(innerMin.y - innerMax.y);
    if (Radius < 0) Radius = 0;
    // Radius is a divisor: a 200 wide hole gets corners of 20 for Radius 10 and the half-width
    // limit of 100 for Radius 1. Zero also means half the width and avoids the division.
    const float r = std::max(0.0f, Radius == 0 ? w / 2 : std::min(w / Radius, w / 2));
    TriangleNum = std::clamp(TriangleNum, 1, 1000);
    engine::ui::UIVertex v;
    v.color = color;
    auto at = [&](Vector2 p) {
        engine::ui::UIVertex c = v;
        c.position = {p.x, p.y, 0};
        vh.AddVert(c);
    };
    // The order fixes the indices used below: 0 to 3 are the outer corners, 4 to 7 the hole's.
    for (Vector2 p : {outerMin, Vector2{outerMin.x, outerMax.y}, outerMax, Vector2{outerMax.x, outerMin.y}, innerMin,
                      Vector2{innerMin.x, innerMax.y}, innerMax, Vector2{innerMax.x, innerMin.y}})
        at(p);
    if (!ShowHollowOut) {
        vh.AddTriangle(0, 1, 2);
        vh.AddTriangle(2, 3, 0);
        return;
    }
    const int32_t frame[8][3] = {{0, 1, 4}, {1, 4, 5}, {1, 5, 2}, {2, 5, 6}, {2, 6, 3}, {6, 3, 7}, {4, 7, 3}, {0, 4, 3}};
    for (const auto& t : frame) vh.AddTriangle(t[0], t[1], t[2]);
    const float pi = 3.14159265358979f, step = (pi / 2) / static_cast<float>(TriangleNum);
    struct Corner {
        Vector2 c, o, s;
        float start;
    };
    // Each entry holds the hole's corner, the arc's centre, the arc's first point and its angle.
    // For the minimum corner, angle pi gives (min x, min y + r), and the quarter turn ends at (min
    // x + r, min y).
    const Corner corners[] = {
        {innerMin, {innerMin.x + r, innerMin.y + r}, {innerMin.x, innerMin.y + r}, pi},
        {{innerMin.x, innerMax.y}, {innerMin.x + r, innerMax.y - r}, {innerMin.x + r, innerMax.y}, pi / 2},
        {innerMax, {innerMax.x - r, innerMax.y - r}, {innerMax.x, innerMax.y - r}, 0},
        {{innerMax.x, innerMin.y}, {innerMax.x - r, innerMin.y + r}, {innerMax.x - r, innerMin.y}, 3 * pi / 2},
    };
    // A hole of no width or height would divide by zero: its texture coordinates stay at 0.
    auto fan = [&](Vector2 p) {
        AddFanVertex(p, w > 0 ? w : 1, h > 0 ? h : 1, vh, v);
        if (!(w > 0 && h > 0)) vh.vertices.back().uv0 = {};
    };
    for (const Corner& k : corners) {
        const int32_t base = vh.VertexCount();
        fan(k.c);
        fan(k.s);
        for (int32_t j = 1; j <= TriangleNum; ++j) {
            const float a = k.start + static_cast<float>(j) * step;
            fan({k.o.x + r * std::cos(a), k.o.y + r * std::sin(a)});
        }
        // The fan starts at the hole's corner, so it fills the area between corner and arc.
        for (int32_t j = 0; j < TriangleNum; ++j) vh.AddTriangle(base, base + 1 + j, base + 2 + j);
    }
}

bool HollowOutMask::PassesRay(Vector2 p, const engine::Camera* camera) const {
    if (!_target) return true;
    Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(_target, p, camera, &local)) return true;
    const engine::Rect r = _target->rect();
    return !(local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height);
}
