/*
 * Builds and fills two views: an item's icon and count, and a purchase cost. Show and SetItem are
 * alternative ways to bind an item; SetItem also remembers what it last bound to skip unchanged
 * work, then passes the view to the widgets on the same object. The cost view has two sets of
 * fields: Show uses those that Build creates, while ShowPrice and ShowItem use costImage and
 * costCount.
 */
#include "game/kit/ui/RewardDisplayItem.h"

#include <charconv>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/l10n/Localization.h"
#include "game/items/ItemIcons.h"
#include "model/Shop.h"
#include "platform/pay/PaymentHandler.h"
#include "protocol/model/ItemKey.h"

namespace {
template <class T>
T* Child(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go->AddComponent<T>();
}
// Digits of n without allocating (short strings stay in place).
void SetNumber(engine::ui::Text* text, int64_t n) {
    // An int64_t takes at most 20 characters with its sign, so 24 suffice and the to_chars error
    // code needs no check.
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    text->text.assign(buf, end);
}
}  // namespace

RewardDisplayItem* RewardDisplayItem::Build(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    auto* item = go->AddComponent<RewardDisplayItem>();
    item->icon = Child<engine::ui::Image>(go->GetTransform(), "Icon");
    item->countText = Child<engine::ui::Text>(go->GetTransform(), "Count");
    return item;
}

void RewardDisplayItem::Show(const public_::Item& item) {
    item_ = item;
    const int32_t key = protocol::ItemKeyOf(item);
    if (icon && key != key_) {
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = "item_" + std::to_string(key);
    }
    key_ = key;
    if (countText) SetNumber(countText, item.count());
}

void RewardDisplayItem::SetItem(const public_::Item& item) {
    item_ = item;
    const int32_t key = protocol::ItemKeyOf(item);
    // The key alone is not enough: another display mode means another icon, and bound_ stops a
    // first bind from matching the default key 0.
    const bool sameKey = bound_ && key == boundKey_ && iconDisplayMode == boundIconMode_;
    key_ = key;
    // Even for the same key the icon is set again when a widget or Show has replaced the sprite
    // since the last bind.
    if (icon && !(sameKey && icon->sprite && icon->sprite == sprite_)) {
        // The sprite made by an earlier bind is renamed in place unless someone else holds it too.
        const long holders = sprite_.use_count() - (icon->sprite == sprite_ ? 1 : 0);
        // The icon's own reference is already subtracted: a use count of 2 while the icon shows
        // sprite_ leaves 1 and allows reuse; a third holder leaves 2, so a new sprite is made and
        // theirs keeps its picture.
        if (sprite_ && holders == 1) {
            // Without this reset the renamed sprite would carry the previous picture's texture,
            // size and mask.
            sprite_->size = {};
            sprite_->texture.reset();
            sprite_->pivot = {0.5f, 0.5f};
            sprite_->alphaMask.clear();
            sprite_->maskWidth = sprite_->maskHeight = 0;
        } else {
            sprite_ = std::make_shared<engine::ui::Sprite>();
        }
        sprite_->name = ItemAssets::IconKey(key_, iconDisplayMode);
        icon->sprite = sprite_;
    }
    if (countText) countText->text = ItemAssets::CountText(item.count(), countDisplayMode);
    // The label is compared too, so one assigned after the last bind still gets its text.
    if (nameText && !(sameKey && nameText == boundName_)) nameText->text = ItemAssets::Name(key_);
    bound_ = true;
    boundKey_ = key;
    boundIconMode_ = iconDisplayMode;
    boundName_ = nameText;
    engine::GameObject* go = GetGameObject();
    // Widgets run last because they change what was set above; a later component sees the changes
    // of an earlier one.
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (auto* widget = dynamic_cast<IRewardDisplayWidget*>(go->GetComponentAt(i))) widget->Apply(*this, item);
}

PurchaseCostView* PurchaseCostView::Build(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    auto* view = go->AddComponent<PurchaseCostView>();
    // Show only switches the icon on and off, so its object is kept; the amount is also written,
    // so its text component is kept.
    view->icon = Child<engine::ui::Image>(go->GetTransform(), "Icon")->GetGameObject();
    view->amount = Child<engine::ui::Text>(go->GetTransform(), "Amount");
    auto* free = Child<engine::ui::Text>(go->GetTransform(), "Free");
    free->text = "Free";
    view->freeText = free->GetGameObject();
    return view;
}

void PurchaseCostView::Show(const public_::Item& cost) {
    const bool priced = cost.count() > 0;
    if (icon) icon->SetActive(priced);
    if (amount) {
        amount->GetGameObject()->SetActive(priced);
        if (priced) SetNumber(amount, cost.count());
    }
    if (freeText) freeText->SetActive(!priced);
}

void PurchaseCostView::ShowPrice(const ::Core::Model::ShopGoods::GoodsPrice& price) {
    if (!price.SkuPurchase()) {
        ShowItem(&price.Price);
        return;
    }
    // A later ShowItem with a priced item switches the icon back on, so the view can be reused.
    if (costImage) costImage->GetGameObject()->SetActive(false);
    ShowStorePrice(costCount.Get(), *price.Sku);
}

void PurchaseCostView::ShowItem(const public_::Item* item) {
    const bool priced = item && item->count() > 0;
    if (auto* image = costImage.Get()) {
        image->GetGameObject()->SetActive(priced);
        if (priced) ItemIcons::SetIcon(image, protocol::ItemKeyOf(*item), int32_t(resIconMode));
    }
    if (auto* text = costCount.Get())
        text->text = priced ? ItemAssets::CountText(item->count(), CountTextMode::MinFormat) : engine::Localization::Get("Free");
}

void PurchaseCostView::ShowStorePrice(engine::ui::Text* label, const std::string& sku) {
    if (!label) return;
    // Written before the request, so that an answer arriving at once is not overwritten by the
    // default.
    label->text = Vantor::Pay::PaymentHandler::GetDefaultDisplayPrice(sku);
    engine::Ref<engine::ui::Text> kept(label);
    Vantor::Pay::PaymentHandler::GetDisplayPrice(
        sku,
        [kept](const std::string& shown) {
            if (kept) kept->text = shown;
        },
        engine::Ref<engine::Object>(label));
}
