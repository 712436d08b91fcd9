#pragma once
// Renderers as data: a renderer with a material (colour, main texture) and a sprite renderer
// (sprite and colour).
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Material : public Object {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture2D> mainTexture;
    void Destroy() { MarkDestroyed(); }
};

class Renderer : public Clonable<Renderer, Component> {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>();
    bool enabled = true;
};

class SpriteRenderer : public Clonable<SpriteRenderer, Component> {
public:
    std::shared_ptr<ui::Sprite> sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
