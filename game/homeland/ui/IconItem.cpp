/*
 * Builds an object that shows one item's icon through a sprite named by its asset key.
 */
#include "game/homeland/ui/IconItem.h"

#include <memory>

#include "engine/ui/Graphic.h"

IconItem* IconItem::Build(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("IconItem", parent);
    auto* item = go->AddComponent<IconItem>();
    item->icon = go->AddComponent<engine::ui::Image>();
    return item;
}

void IconItem::SetIcon(int32_t itemKey) {
    if (!icon) return;
    auto sprite = std::make_shared<engine::ui::Sprite>();
    // The key is worked out here, so set displayMode before calling SetIcon.
    sprite->name = ItemAssets::IconKey(itemKey, displayMode);
    icon->sprite = std::move(sprite);
}
