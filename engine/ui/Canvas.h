#pragma once
// Canvas (the screen area widgets are laid out in) and canvas group (alpha and ray blocking for
// a subtree).
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class Canvas : public Clonable<Canvas> {
public:
    static constexpr Vector2 kDefaultSize{1080.0f, 1920.0f};
    Vector2 size = kDefaultSize;
    int32_t sortingOrder = 0;
};

class CanvasGroup : public Clonable<CanvasGroup, Component> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
