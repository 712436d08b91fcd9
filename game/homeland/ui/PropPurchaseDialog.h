#pragma once
// One prop on sale: its icon, name, description and effect time, the price of the quick-purchase
// goods that sell it, and a rewarded advert while the prop's advert may be watched and the goods
// are not free. A purchase closes the dialog; `OnDone` runs once the server accepted it (a money
// goods: once the store's purchase is verified), an advert's reward runs it at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "game/homeland/ui/PropPurchaseContext.h"
#include "game/kit/ui/AnimatedDialog.h"

namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
namespace ws_proto {
class GeneralMsgData;
}
namespace engine::ui {
class Text;
}
class PurchaseCostView;
namespace Com::Vantor::TandemAd {
class AdRewardBtn;
}
class ShopExBanner;

class PropPurchaseDialog : public AnimatedDialog<PropPurchaseContext> {
public:
    static constexpr const char* kGoodsChangeEvent = "game.shop.goods.change";
    static constexpr int32_t kBannerShopType = 6;

    engine::Ref<engine::ui::Image> icon;
    std::vector<engine::Ref<engine::ui::Text>> nameText;
    engine::Ref<engine::ui::Text> descText;
    engine::Ref<engine::ui::Text> effectTimeText;
    engine::Ref<PurchaseCostView> costView;
    engine::Ref<engine::ui::Image> costImage;
    engine::Ref<engine::ui::Text> cosText;
    std::vector<engine::Color> costViewColors;                      // 0 paid, 1 free
    std::vector<std::shared_ptr<engine::ui::Sprite>> costViewSprites;  // 0 paid, 1 free
    engine::Ref<::Com::Vantor::TandemAd::AdRewardBtn> adRewardBtn;
    engine::Ref<engine::ui::Text> adCountText;
    engine::Ref<engine::ui::Text> adEffectTimeText;
    engine::Ref<ShopExBanner> exBanner;
    std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfg> prop;
    std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel> goods;

    // "Dialog/PropPurchaseDialog", when it is not registered yet.
    static void RegisterTemplate();
    static void Build(engine::GameObject& root);
    void Awake() override;
    void OnDestroy() override;

    void OnClickPurchase();
    void OnGoodsChanged(const ws_proto::GeneralMsgData& message);
    void OnAdRewarded();
    bool AdAvailable() const;
    bool AdReady() const;

    // Purchases sent but not answered yet (tests).
    static size_t WaitingPurchases();
    static void ResetWaits();

protected:
    void Show() override;
    void OnShowAnimationComplete() override;

private:
    void ResolveGoods();
    void ShowProp();
    void ShowCost();
    void ShowAd();
    void RefreshAd();
    void ShowBanner();
    int32_t AdViewType() const;

    uint64_t goodsSubscription_ = 0;
    bool subscribed_ = false;
};
