#pragma once
// An item as the interface shows it: its icon (the item key's picture) and its count; and the
// cost view of a purchase (an icon and an amount, or its free text when the amount is 0).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/ItemAssets.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui

namespace Core::Model::ShopGoods {
struct GoodsPrice;
}

class RewardDisplayItem;

// A component on an item view's object that adjusts the view after each SetItem.
class IRewardDisplayWidget {
public:
    virtual ~IRewardDisplayWidget() = default;
    virtual void Apply(RewardDisplayItem& view, const public_::Item& item) = 0;
};

class RewardDisplayItem : public engine::Behaviour {
public:
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* countText = nullptr;
    engine::ui::Text* nameText = nullptr;  // optional
    IconStyle iconDisplayMode = IconStyle::normal;
    CountTextMode countDisplayMode = CountTextMode::None;

    // An icon and a count text under `parent`.
    static RewardDisplayItem* Build(engine::Transform* parent, const char* name = "Item");
    // The lean view of lists: the key's picture and the plain count.
    void Show(const public_::Item& item);
    // The whole view: the icon of the display mode ("icon_quest" without one), the count by its
    // mode, the name, then every widget of the object in component order. A rebind of the same
    // key keeps the icon and name; a new key renames the view's own sprite when no one else holds it.
    void SetItem(const public_::Item& item);
    template <class T>
    T* GetWidget() const {
        return GetGameObject()->GetComponent<T>();
    }
    const public_::Item& Item() const { return item_; }
    engine::ui::Image* Icon() const { return icon; }
    engine::ui::Text* CountText() const { return countText; }
    int32_t Key() const { return key_; }

private:
    public_::Item item_;
    int32_t key_ = 0;
    std::shared_ptr<engine::ui::Sprite> sprite_;  // made by SetItem
    engine::ui::Text* boundName_ = nullptr;  // the key, mode and name text of the last SetItem
    int32_t boundKey_ = 0;
    IconStyle boundIconMode_ = IconStyle::normal;
    bool bound_ = false;
};

class PurchaseCostView : public engine::Behaviour {
public:
    engine::GameObject* icon = nullptr;
    engine::ui::Text* amount = nullptr;
    engine::GameObject* freeText = nullptr;
    // The goods price: the cost's icon and amount, "Free", or the store's price.
    engine::Ref<engine::ui::Image> costImage;
    engine::Ref<engine::ui::Text> costCount;
    IconStyle resIconMode = IconStyle::normal;

    static PurchaseCostView* Build(engine::Transform* parent, const char* name = "Cost");
    void Show(const public_::Item& cost);
    void ShowPrice(const ::Core::Model::ShopGoods::GoodsPrice& price);
    // An amount above 0 with its icon; "Free" (translated) without an item or amount.
    void ShowItem(const public_::Item* item);
    // "$ -" at once, the store's price when it answers while the label lives.
    static void ShowStorePrice(engine::ui::Text* label, const std::string& sku);
};
