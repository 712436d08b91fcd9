#pragma once
// An interface element that shows a texture.
#include <memory>
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    // Size delta = the texture's size (nothing without a live texture).
    void SetNativeSize() {
        if (!engine::IsAlive(texture)) return;
        GetRectTransform()->sizeDelta = Vector2{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
};

}  // namespace engine::ui
