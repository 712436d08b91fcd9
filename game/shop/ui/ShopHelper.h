#pragma once
// The shop's rules over the synchronised catalogue: tabs of a shop type, windows of a tab, the
// templates of styles, and what a tap on goods does. Stateless; the server grants and deducts,
// its item-change notices carry the results. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/shop/ShopPurchases.h"

namespace Core::Model::Shop {
struct TabViewModel;
struct WindowViewModel;
}  // namespace Core::Model::Shop
namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
namespace public_ {
class Item;
}
namespace engine {
class Template;
}

class ShopHelper {
public:
    using TabPtr = std::shared_ptr<::Core::Model::Shop::TabViewModel>;
    using WindowPtr = std::shared_ptr<::Core::Model::Shop::WindowViewModel>;
    using GoodsPtr = std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>;
    static constexpr const char* kBuyEvent = ShopPurchases::kBuyEvent;
    static constexpr const char* kConvertEvent = "shop.multi.item.convert";
    static constexpr const char* kSoundFail = "SFX_UI_Button_Fail";
    static constexpr const char* kSoundBuy = "SFX_Pop_Bubble_Single_1";

    static std::vector<TabPtr> GetTabs(int32_t shopType);
    static std::vector<WindowPtr> GetWindows(int32_t tabId);

    // A style id is a plain name (letters, digits, '_', '-'); any other loads nothing.
    static bool IsPlainStyleId(std::string_view styleId);
    static bool TryLoadWindowTemplate(const std::string& styleId, engine::Template& result);
    static bool TryLoadGoodsTemplate(const std::string& styleId, engine::Template& result);
    static bool TryLoadHomeGoodsTemplate(const std::string& styleId, engine::Template& result);

    // Nothing when sold out; a money goods starts the store purchase; any other opens the confirm.
    static void OnGoodsClick(const GoodsPtr& goods, const std::string& iconAsset);
    static void ShowConfirm(const std::string& iconAsset, const GoodsPtr& goods, std::function<void()> onConfirm);
    // The price check: short -> quick purchase of the difference and the fail sound; else
    // buy-or-pay and the buy sound.
    static void ConfirmPurchase(const GoodsPtr& goods);
    // The quick purchase of a shortfall (installed by the quick purchase offers).
    using ShortfallOffer = bool (*)(int32_t key, int64_t count);
    static void SetShortfallOffer(ShortfallOffer offer);
    // Sold out: nothing; a money goods: the store; else ConfirmPurchase.
    static void CheckAndBuy(const GoodsPtr& goods);
    // Buy-or-pay of one unit: a money goods goes to the store, any other is "shop.buy.goods".
    static void BuyGoods(const GoodsPtr& goods);
    static void SendBuyGoods(const ::Core::Model::ShopGoods::GoodsViewModel& goods, int32_t count);
    // The store purchase of a money goods, unless one is already running (then false).
    static bool StartPayment(const ::Core::Model::ShopGoods::GoodsViewModel& goods);
    static void SendMultiItemConvert(const std::vector<public_::Item>& items);
    // The payment service's confirmation of a money goods: publishes PurchaseVerifiedEvent.
    static void OnPurchaseVerified(int32_t goodsId);
};
