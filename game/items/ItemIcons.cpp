/*
 * Gives icons through one replaceable source and makes a named placeholder sprite while none is
 * set; an icon already assigned does not follow a later change of source.
 */
#include "game/items/ItemIcons.h"

#include <string>

namespace {
// A function-local static is built on first use, so a source can be installed during program start
// in any order.
ItemIcons::Source& CurrentSource() {
    static ItemIcons::Source source;
    return source;
}
}  // namespace

void ItemIcons::SetSource(Source source) { CurrentSource() = std::move(source); }

std::shared_ptr<engine::ui::Sprite> ItemIcons::GetIcon(int32_t key, int32_t style) {
    if (CurrentSource()) return CurrentSource()(key, style);
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = "icon_" + std::to_string(key) + "_" + std::to_string(style);
    sprite->size = {100, 100};
    return sprite;
}

void ItemIcons::SetIcon(engine::ui::Image* image, int32_t key, int32_t style) {
    if (image) image->sprite = GetIcon(key, style);
}

void ItemIcons::SetIcon(engine::SpriteRenderer* renderer, int32_t key, int32_t style) {
    if (renderer) renderer->sprite = GetIcon(key, style);
}
