#pragma once
// Interface placement as data: a rectangle anchored in its parent's rectangle (anchors and pivot
// as fractions, position and size delta in canvas units). Rotation and scale are not applied.
// The top rectangle is its Canvas's (origin at the bottom left of the screen).
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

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
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Moves under `parent`; with worldPositionStays the screen rectangle stays where it is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Sets the size along both axes, keeping the anchors.
    void SetSizeWithCurrentAnchors(Vector2 size);

    // The object's RectTransform, added when missing.
    static RectTransform* Of(GameObject* go);

private:
    Rect ParentScreenRect() const;
};

// Conversions between screen pixels and a rectangle's local space (origin at its pivot, canvas
// units). Interface canvases here are screen-space: the camera does not change the result.
struct RectTransformUtility {
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2* local);
    static Vector2 LocalPointToScreenPoint(const RectTransform* rect, Vector2 local);
};

}  // namespace engine::ui
