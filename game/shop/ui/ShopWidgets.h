#pragma once
// Small pieces of the shop: a tab's refresh countdown (left with the widget) and title, the reward line of
// the purchase confirmation, and a window listing its goods in a recycling grid.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/shop/ui/ShopPanel.h"
#include "ui/lists/GridAdapterBase.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace public_ {
class Item;
}

class ShopTabWidgetCd : public engine::Behaviour, public IShopTabWidget {
public:
    engine::Ref<engine::GameObject> timeObj;
    engine::Ref<engine::ui::Text> refreshTime;
    std::string timeKey;  // optional format of the time left

    // Counts down to the first window's refresh; hidden without one or when it has none.
    void Init(const std::shared_ptr<::Core::Model::Shop::TabViewModel>& tab,
              const std::vector<std::shared_ptr<::Core::Model::Shop::WindowViewModel>>& windows) override;
    void OnDestroy() override { Leave(); }
    const std::string& CountDownKey() const { return key_; }

private:
    void OnTick(int32_t seconds);
    void Leave();
    std::string key_;
    bool joined_ = false;
};

// Writes the tab's title ("label_store_tab_{id}").
class ShopTabWidgetTitle : public engine::Behaviour, public IShopTabWidget {
public:
    engine::Ref<engine::ui::Text> titleText;

    void Init(const std::shared_ptr<::Core::Model::Shop::TabViewModel>& tab,
              const std::vector<std::shared_ptr<::Core::Model::Shop::WindowViewModel>>& windows) override;
};

class ShopConfirmReward : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> rewardIcon;
    engine::Ref<engine::ui::Text> rewardName, rewardCount;

    // The large icon when there is one (else the normal one), or the given icon; the name; the
    // count as "x12.3K", hidden for items of type 2.
    void ShowReward(const public_::Item& item, const std::optional<std::string>& iconName = std::nullopt);
};

// The goods of a bundle window in a recycling grid: each row's goods cell takes its goods.
class BundleVacateAdapter : public GridAdapterBase<GoodsPtr> {
public:
    PurchaseAction purchase;
    void InternalSetupView(GridViewsHolder<GoodsPtr>* holder, GoodsPtr model, int itemIndex) override;
};

class ShopWindowItemBundleVacate : public ShopWindowItemBase {
public:
    engine::Ref<BundleVacateAdapter> adapter;

    void Init(const std::shared_ptr<::Core::Model::Shop::WindowViewModel>& window, PurchaseAction purchase) override;
    void OnGoodsChanged(const GoodsPtr& goods) override;

private:
    void Fill();
};
