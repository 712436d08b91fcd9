/*
 * Positions a rectangle's active children in a column, a row or a grid, then sizes the rectangle
 * to hold them. Each SetLayout keeps a cursor measured right and down from the top left corner,
 * and PlaceTopLeft turns it into an anchored position. Nothing here runs by itself: a layout
 * happens when LayoutGroups::RebuildImmediate is called, and it covers that one object's group,
 * not nested ones.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include "engine/core/Transform.h"

namespace engine::ui {

namespace {

template <class F>
void ForActiveChildren(RectTransform& rect, F&& f) {
    Transform* t = rect.GetTransform();
    // The count is read once, so the callback must not add or remove children.
    const int n = t->ChildCount();
    for (int i = 0; i < n; ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (!child->ActiveSelf()) continue;
        f(*RectTransform::Of(child));
    }
}

void PlaceTopLeft(RectTransform& child, float x, float y) {
    child.anchorMin = child.anchorMax = Vector2{0.0f, 1.0f};
    const Vector2 size = child.sizeDelta;
    // Anchored y runs up while the cursor runs down, hence the minus. With x 10, y 20, size 100 by
    // 40 and a centred pivot, the position is (60, -40).
    child.anchoredPosition = Vector2{x + size.x * child.pivot.x, -(y + size.y * (1.0f - child.pivot.y))};
}

}  // namespace

void VerticalLayoutGroup::SetLayout(RectTransform& rect) {
    float y = padding.top;
    bool first = true;
    const float inner = rect.rect().width - padding.left - padding.right;
    ForActiveChildren(rect, [&](RectTransform& child) {
        if (!first) y += spacing;
        first = false;
        // Must come before PlaceTopLeft, which reads the width to place the pivot.
        if (childControlWidth) child.sizeDelta.x = inner;
        PlaceTopLeft(child, padding.left, y);
        y += child.sizeDelta.y;
    });
    rect.sizeDelta.y = y + padding.bottom;
}

void HorizontalLayoutGroup::SetLayout(RectTransform& rect) {
    float x = padding.left;
    bool first = true;
    ForActiveChildren(rect, [&](RectTransform& child) {
        if (!first) x += spacing;
        first = false;
        PlaceTopLeft(child, x, padding.top);
        x += child.sizeDelta.x;
    });
    rect.sizeDelta.x = x + padding.right;
}

void GridLayoutGroup::SetLayout(RectTransform& rect) {
    int columns = constraintCount;
    if (columns <= 0) {
        const float inner = rect.rect().width - padding.left - padding.right;
        // One spacing is added to the width because the last column has none after it: inner 320,
        // cells 100 and spacing 10 give 330 / 110 = 3 columns. At least one column is kept, so the
        // divisions below are valid.
        columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x))));
    }
    int i = 0;
    ForActiveChildren(rect, [&](RectTransform& child) {
        child.sizeDelta = cellSize;
        const int col = i % columns, row = i / columns;
        PlaceTopLeft(child, padding.left + col * (cellSize.x + spacing.x), padding.top + row * (cellSize.y + spacing.y));
        ++i;
    });
    // Rounds up: 7 children in 3 columns take 3 rows, and no children take 0, leaving only the
    // padding.
    const int rows = (i + columns - 1) / columns;
    rect.sizeDelta.y = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void LayoutGroups::RebuildImmediate(RectTransform* rect) {
    if (!rect || !rect->GetGameObject()) return;
    if (auto* group = rect->GetGameObject()->GetComponent<LayoutGroup>()) group->SetLayout(*rect);
}

void LayoutGroups::NotifyRectChanged(GameObject* go) {
    if (!go) return;
    for (UIBehaviour* b : go->GetComponents<UIBehaviour>()) b->OnRectTransformDimensionsChange();
}

}  // namespace engine::ui
