#pragma once
// Layout as data: components report minimum, preferred and flexible sizes with a priority; the
// layout utility answers an object's size from its highest-priority sources; a content size
// fitter sizes its rectangle to the preferred size. Fitters are applied in LateUpdate (before
// the end-of-frame resumptions) or at once by LayoutRebuilder.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// A source of layout sizes. Negative values mean "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int32_t layoutPriority() const { return 0; }
};

// The layout element component: configured sizes, priority 1 by default.
class LayoutElement : public Clonable<LayoutElement>, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float m_MinWidth = -1, m_MinHeight = -1, m_PreferredWidth = -1, m_PreferredHeight = -1;
    float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
    int32_t m_LayoutPriority = 1;

    float minWidth() const override { return m_MinWidth; }
    float preferredWidth() const override { return m_PreferredWidth; }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    float minHeight() const override { return m_MinHeight; }
    float preferredHeight() const override { return m_PreferredHeight; }
    float flexibleHeight() const override { return m_FlexibleHeight; }
    int32_t layoutPriority() const override { return m_LayoutPriority; }
    void SetPreferredWidth(float v) { m_PreferredWidth = v; }
    void SetPreferredHeight(float v) { m_PreferredHeight = v; }
    void SetLayoutPriority(int32_t v) { m_LayoutPriority = v; }
};

struct LayoutUtility {
    // Among the enabled layout sources of the object with the highest priority (sources without
    // an opinion skipped), the largest value; `fallback` when none has one.
    template <class F>
    static float GetLayoutProperty(const RectTransform* rect, F&& property, float fallback);
    static float GetMinWidth(const RectTransform* rect);
    static float GetPreferredWidth(const RectTransform* rect);  // at least the minimum
    static float GetMinHeight(const RectTransform* rect);
    static float GetPreferredHeight(const RectTransform* rect);
};

class ContentSizeFitter : public Clonable<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void LateUpdate() override { Apply(); }
    void Apply();
};

struct LayoutRebuilder {
    // Applies the fitters of the rectangle and its children now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

template <class F>
float LayoutUtility::GetLayoutProperty(const RectTransform* rect, F&& property, float fallback) {
    if (!rect || !rect->GetGameObject()) return fallback;
    float best = fallback;
    int32_t priority = INT32_MIN;
    for (auto* c : rect->GetGameObject()->GetComponents<Component>()) {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e) continue;
        if (auto* b = c->AsBehaviour(); b && !b->IsActiveAndEnabled()) continue;
        if (auto* le = dynamic_cast<LayoutElement*>(c); le && le->ignoreLayout) continue;
        const int32_t p = e->layoutPriority();
        if (p < priority) continue;
        const float v = property(*e);
        if (v < 0) continue;
        if (p > priority) {
            priority = p;
            best = v;
        } else if (v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace engine::ui
