#pragma once
// What something costs: ResourceCostItem draws one cost in the warning colour while the player
// holds less of it; ResourceCostTips lists costs (or a money goods' store price) and redraws its
// rows whenever the player's item stores change (also while hidden). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "engine/base/Delegate.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageSet.h"
#include "proto/public/public.pb.h"

namespace Core::Model::ShopGoods {
struct GoodsPrice;
}

class ResourceCostItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> rewardCount;
    engine::Color normalColor{0.2784314f, 0.2784314f, 0.2784314f, 1.0f};
    engine::Color warningColor{1.0f, 0.0f, 0.0f, 1.0f};
    CountTextMode countDisplayMode = CountTextMode::None;
    public_::Item item;

    void SetItem(const public_::Item& cost);
    void Refresh();
    bool Warning() const { return warning_; }

private:
    bool warning_ = false;
};

class ResourceCostTips : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> itemParent;  // own object when empty
    engine::Ref<engine::ui::Text> skuPriceText;

    void Awake() override;
    void OnDestroy() override;
    void ShowPrice(const ::Core::Model::ShopGoods::GoodsPrice& price);
    void ShowItems(const std::vector<public_::Item>& items);
    void RefreshAll();
    // The rows in use, in order (rows beyond them stay hidden in the pool).
    std::vector<ResourceCostItem*> Rows() const;

private:
    void FillItems(const std::vector<public_::Item>& items);

    std::vector<ResourceCostItem*> pool_;
    size_t used_ = 0;
    // The player's stores when the view was made: the base and the current lands.
    ItemStorageSet watchedStores_;
    engine::Delegate<void()> onStoresChanged_;
};
