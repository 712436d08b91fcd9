/*
 * Answers layout size queries and resizes rectangles to match them. The queries pass a getter to
 * GetLayoutProperty, which picks the winning source; ContentSizeFitter::Apply turns the answer
 * into a change of sizeDelta, each frame or when LayoutRebuilder asks.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine::ui {

float LayoutUtility::GetMinWidth(const RectTransform* r) {
    return GetLayoutProperty(r, [](const ILayoutElement& e) { return e.minWidth(); }, 0);
}
float LayoutUtility::GetPreferredWidth(const RectTransform* r) {
    // A preferred size below the minimum is raised to it: minimum 80 and preferred 50 give 80.
    return std::max(GetMinWidth(r), GetLayoutProperty(r, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
}
float LayoutUtility::GetMinHeight(const RectTransform* r) {
    return GetLayoutProperty(r, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}
float LayoutUtility::GetPreferredHeight(const RectTransform* r) {
    return std::max(GetMinHeight(r), GetLayoutProperty(r, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

void ContentSizeFitter::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    Vector2 size{r.width, r.height};
    if (horizontalFit == FitMode::MinSize) size.x = LayoutUtility::GetMinWidth(rt);
    if (horizontalFit == FitMode::PreferredSize) size.x = LayoutUtility::GetPreferredWidth(rt);
    if (verticalFit == FitMode::MinSize) size.y = LayoutUtility::GetMinHeight(rt);
    if (verticalFit == FitMode::PreferredSize) size.y = LayoutUtility::GetPreferredHeight(rt);
    if (horizontalFit != FitMode::Unconstrained) {
        // Adding the difference, not assigning the size, also works for stretched anchors: in a
        // parent 300 wide, sizeDelta -20 gives width 280; to reach 200 it becomes -100.
        rt->sizeDelta.x += size.x - r.width;
    }
    if (verticalFit != FitMode::Unconstrained) {
        rt->sizeDelta.y += size.y - r.height;
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->GetGameObject()) return;
    // Fitters on inactive or disabled objects keep their size.
    for (auto* f : rect->GetGameObject()->GetComponentsInChildren<ContentSizeFitter>())
        if (f->IsActiveAndEnabled()) f->Apply();
}

}  // namespace engine::ui
