#pragma once
// Interface placement as data: a rectangle anchored in its parent's rectangle (anchors and pivot
// as fractions, position and size delta in canvas units). Rotation and scale are not applied.
// The top rectangle is its Canvas's (origin at the bottom left of the screen).
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class RectTransform : public Clonable<RectTransform, Component> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The rectangle relative to the pivot (as the usual engine's rect).
    Rect rect() const;
    // The rectangle in screen units.
    Rect ScreenRect() const;
    // Sets the size along both axes, keeping the anchors.
    void SetSizeWithCurrentAnchors(Vector2 size);

    // The object's RectTransform, added when missing.
    static RectTransform* Of(GameObject* go);

private:
    Rect ParentScreenRect() const;
};

}  // namespace engine::ui
