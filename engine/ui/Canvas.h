#pragma once
// Canvas (the screen area widgets are laid out in) and canvas group (alpha and ray blocking for
// a subtree).
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class Canvas : public Clonable<Canvas> {
public:
    static constexpr Vector2 kDefaultSize{1080.0f, 1920.0f};
    Vector2 size = kDefaultSize;
    int32_t sortingOrder = 0;
    // A nested canvas draws at its own order and layer only with override sorting on.
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    // Screen pixels per canvas unit (set by a CanvasScaler).
    float scaleFactor = 1.0f;
    // The camera that renders the canvas; empty for an overlay canvas.
    Ref<Camera> worldCamera;
};

// Scales its canvas with the screen: the canvas keeps the reference resolution along the width
// (match 0), the height (match 1) or a logarithmic blend of both. Applied when enabled, each
// frame, and on Apply().
class CanvasScaler : public Clonable<CanvasScaler> {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
    // The scale factor for a screen size.
    float ScaleFor(Vector2 screen) const;
};

// Lets pointer rays reach the graphics of its canvas (recorded: the headless ray cast reaches
// every canvas).
class GraphicRaycaster : public Clonable<GraphicRaycaster> {};

class CanvasGroup : public Clonable<CanvasGroup, Component> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
