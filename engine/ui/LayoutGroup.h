#pragma once
// Layout groups as data: vertical, horizontal and grid placement of a rectangle's active children,
// applied by LayoutRebuilder. Children are anchored at the parent's top left; the group's own
// rectangle grows to hold them along the laid-out axis.
#include <cstdint>
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Clonable<LayoutGroup, Behaviour> {
public:
    RectOffset padding;
    // Places the active children of `rect`.
    virtual void SetLayout(RectTransform& /*rect*/) {}
};

class VerticalLayoutGroup : public Clonable<VerticalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0;
    // Children take the group's inner width.
    bool childControlWidth = false;
    void SetLayout(RectTransform& rect) override;
};

class HorizontalLayoutGroup : public Clonable<HorizontalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0;
    void SetLayout(RectTransform& rect) override;
};

class GridLayoutGroup : public Clonable<GridLayoutGroup, LayoutGroup> {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    // Columns per row; 0 or less fits as many as the width holds.
    int32_t constraintCount = 0;
    void SetLayout(RectTransform& rect) override;
};

// The layout groups' immediate rebuild (kept apart from the layout kit's LayoutRebuilder, which
// applies content size fitters).
struct LayoutGroups {
    // Lays out `rect` at once with its layout group, when it has one.
    static void RebuildImmediate(RectTransform* rect);
    // Tells the components of `go` (UIBehaviours) that its rectangle changed size.
    static void NotifyRectChanged(GameObject* go);
};

// Base of interface components told when their rectangle changes size.
class UIBehaviour : public Behaviour {
public:
    virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace engine::ui
