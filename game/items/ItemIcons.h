#pragma once
// Item icons by item key and style (0 = normal). The sprites come from the icon source the asset
// start-up installs; without one, an empty sprite named "icon_<key>_<style>".
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

class ItemIcons {
public:
    using Source = std::function<std::shared_ptr<engine::ui::Sprite>(int32_t key, int32_t style)>;
    static void SetSource(Source source);
    static std::shared_ptr<engine::ui::Sprite> GetIcon(int32_t key, int32_t style = 0);
    static void SetIcon(engine::ui::Image* image, int32_t key, int32_t style = 0);
    static void SetIcon(engine::SpriteRenderer* renderer, int32_t key, int32_t style = 0);
};
