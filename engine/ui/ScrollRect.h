#pragma once
// A scroll view as data: a viewport, a content rectangle moved inside it, vertical and horizontal
// switches, and listeners told of each change of the scroll position.
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Behaviour {
public:
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    // Drags carry on after release; programmed scrolls switch it off while they run.
    bool inertia = true;
    // Called with the normalised position after every change of the content's position.
    Event<Vector2> onValueChanged;

    // Moves the content (a drag or a test) and tells the listeners.
    void SetContentAnchoredPosition(Vector2 position) {
        if (!content) return;
        if (!horizontal) position.x = content->anchoredPosition.x;
        if (!vertical) position.y = content->anchoredPosition.y;
        content->anchoredPosition = position;
        onValueChanged.Invoke(NormalizedPosition());
    }
    // 0..1 along each axis (vertical: 1 at the top); 0 where the content fits in the viewport.
    Vector2 NormalizedPosition() const {
        if (!content || !viewport) return {};
        const Vector2 c = content->rect().size(), v = viewport->rect().size();
        const float rx = c.x - v.x, ry = c.y - v.y;
        return {rx > 0 ? -content->anchoredPosition.x / rx : 0.0f, ry > 0 ? 1.0f - content->anchoredPosition.y / ry : 0.0f};
    }
};

}  // namespace engine::ui
