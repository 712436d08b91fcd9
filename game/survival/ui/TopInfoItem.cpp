/*
 * Writes an item's icon and its shortened count into the bound widgets; a setter whose widget is
 * null does nothing.
 */
#include "game/survival/ui/TopInfoItem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemIcons.h"

void TopInfoItem::SetItem(int32_t itemKey) {
    if (resIcon) ItemIcons::SetIcon(resIcon, itemKey, static_cast<int32_t>(resIconMode));
}

void TopInfoItem::SetCount(int64_t count) {
    if (resCntText) resCntText->text = ItemAssets::ShortNumber(count);
}

engine::Transform* TopInfoItem::IconTransform() const { return resIcon ? resIcon->GetTransform() : nullptr; }
