#pragma once
// An item as the interface shows it: its icon (the item key's picture) and its count; and the
// cost view of a purchase (an icon and an amount, or its free text when the amount is 0).
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class RewardDisplayItem : public engine::Behaviour {
public:
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* countText = nullptr;

    // An icon and a count text under `parent`.
    static RewardDisplayItem* Build(engine::Transform* parent, const char* name = "Item");
    void Show(const public_::Item& item);
    const public_::Item& Item() const { return item_; }
    int32_t Key() const { return key_; }

private:
    public_::Item item_;
    int32_t key_ = 0;
};

class PurchaseCostView : public engine::Behaviour {
public:
    engine::GameObject* icon = nullptr;
    engine::ui::Text* amount = nullptr;
    engine::GameObject* freeText = nullptr;

    static PurchaseCostView* Build(engine::Transform* parent, const char* name = "Cost");
    void Show(const public_::Item& cost);
};
