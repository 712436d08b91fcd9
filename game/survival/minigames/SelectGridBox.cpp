/*
 * Positions the selection box and caches its texts, so that repeated Show calls look up a name or
 * format a price only after a change.
 */
#include "game/survival/minigames/SelectGridBox.h"

#include "engine/core/Template.h"
#include "game/classes1/items/ItemAssets.h"

void SelectGridBox::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { root.AddComponent<SelectGridBox>(); });
}

void SelectGridBox::Layout(engine::Vector2 point, const engine::Rect& rect) {
    frame = {point.x, point.y, rect.width, rect.height};
    nameWidth = rect.width;
    namePosition = {point.x + rect.width / 2, point.y};
    pricePosition = {point.x + rect.width / 2, point.y + rect.height};
}

void SelectGridBox::Show(int32_t itemId, int64_t coins) {
    // For item 0 the second test clears a name left by SetName. Coins start at -1, so a first
    // price of 0 is still written.
    if (itemId != shownItem_ || (itemId == 0 && !name.empty())) {
        name = itemId ? ItemAssets::Name(itemId) : std::string();
        shownItem_ = itemId;
    }
    if (coins != shownCoins_) {
        SetPrice(coins);
        shownCoins_ = coins;
    }
}
