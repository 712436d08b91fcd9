/*
 * Positions a selection frame with its labels and avoids rewriting unchanged text. Place and Show
 * both set the width of the name background, so a caller that uses both must call Place first and
 * Show second for the name's own width to win. RegisterTemplate builds the object tree and fills
 * the pointers that the other methods check before use.
 */
#include "game/harvestbattle/ui/SelectGridBox.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"

void SelectGridBox::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* box = root.AddComponent<SelectGridBox>();
        engine::ui::RectTransform::Of(&root);
        auto rect = [](const char* name, engine::Transform* parent) {
            return engine::ui::RectTransform::Of(engine::GameObject::Create(name, parent));
        };
        box->selectTrans = rect("Select", root.GetTransform());
        box->nameParent = rect("NameBg", root.GetTransform());
        box->priceParent = rect("PriceBg", root.GetTransform());
        box->birdName = engine::GameObject::Create("Name", box->nameParent->GetTransform())->AddComponent<engine::ui::Text>();
        box->price = engine::GameObject::Create("Price", box->priceParent->GetTransform())->AddComponent<engine::ui::Text>();
    });
}

// For the labels, position is the frame's lower left corner: at (100, 50) with size 80 x 60 the
// name goes to (140, 50) and the price to (140, 110).
void SelectGridBox::Place(engine::Vector2 position, const engine::Rect& rect) {
    if (selectTrans) {
        selectTrans->anchoredPosition = position;
        selectTrans->sizeDelta = {rect.width, rect.height};
    }
    if (nameParent) {
        nameParent->sizeDelta.x = rect.width;
        nameParent->anchoredPosition = {position.x + rect.width / 2, position.y};
    }
    if (priceParent) priceParent->anchoredPosition = {position.x + rect.width / 2, position.y + rect.height};
}

void SelectGridBox::SetName(const std::string& name) {
    if (birdName) birdName->text = name;
    nameWidth_ = (birdName ? birdName->preferredWidth() : 0) + 50;
    if (nameParent) nameParent->sizeDelta.x = nameWidth_;
}

void SelectGridBox::SetPrice(int32_t coins) {
    if (price) price->text = std::to_string(coins);
}

void SelectGridBox::Show(int32_t itemId, int64_t coins) {
    // named_ lets the first call write even for item 0, which equals the starting shownItem_.
    if (itemId != shownItem_ || !named_) {
        SetName(itemId ? ItemAssets::Name(itemId) : std::string());
        shownItem_ = itemId;
        named_ = true;
    } else if (nameParent) {
        nameParent->sizeDelta.x = nameWidth_;  // Place gave it the frame's width
    }
    if (coins != shownCoins_) {
        // Clamped since a plain cast could wrap: 3000000000 shows as 2147483647.
        SetPrice(static_cast<int32_t>(std::clamp<int64_t>(coins, INT32_MIN, INT32_MAX)));
        shownCoins_ = coins;
    }
}
