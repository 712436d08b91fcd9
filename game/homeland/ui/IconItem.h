#pragma once
// One item icon: the icon of an item key in the item's display style.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/items/ItemAssets.h"

namespace engine::ui {
class Image;
}

class IconItem : public engine::Behaviour {
public:
    engine::ui::Image* icon = nullptr;
    IconStyle displayMode = IconStyle::normal;
    static IconItem* Build(engine::Transform* parent);
    void SetIcon(int32_t itemKey);
};
