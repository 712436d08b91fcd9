/*
 * Looks up shop tabs and windows, loads their templates by style id and carries purchases from
 * click to request. A click on sku goods goes to the payment handler; other goods pass through the
 * confirm dialog to ConfirmPurchase, which compares the price with the owned amount before
 * BuyGoods queues the request. Tab and window data are read from ShopTabSync on every call, and
 * nothing is cached here except the shortfall callback.
 */
#include "game/shop/ui/ShopHelper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/items/ItemStorageAccess.h"
#include "game/shop/ShopContexts.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopTabSync.h"
#include "game/items/ItemKeys.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "game/kit/AudioController.h"
#include "game/shop/ui/ShopTemplates.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityEvents.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/Shop.h"
#include "platform/pay/PaymentHandler.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogUtil.h"

using namespace Core::Model::Shop;

std::vector<ShopHelper::TabPtr> ShopHelper::GetTabs(int32_t shopType) {
    std::vector<TabPtr> tabs;
    for (const auto& tab : ShopTabSync::GetData().TabViewModelList)
        if (tab && tab->ShopType == shopType) tabs.push_back(tab);
    // The stable sort keeps the source order among equal indexes: 2, 1, 2 becomes 1, then the
    // first 2, then the second. Callers that take the front tab rely on this order.
    std::stable_sort(tabs.begin(), tabs.end(), [](const TabPtr& a, const TabPtr& b) { return a->OrderIndex < b->OrderIndex; });
    return tabs;
}

std::vector<ShopHelper::WindowPtr> ShopHelper::GetWindows(int32_t tabId) {
    std::vector<WindowPtr> windows;
    for (const auto& window : ShopTabSync::GetData().WindowViewModelList)
        if (window && window->TabId == tabId) windows.push_back(window);
    std::stable_sort(windows.begin(), windows.end(),
                     [](const WindowPtr& a, const WindowPtr& b) { return a->OrderIndex < b->OrderIndex; });
    return windows;
}

// Accepts 1 to 64 ASCII letters, digits, underscores or hyphens. The id is appended to a template
// path, so "gift_2" passes while "a/b" or "a.b" fails and cannot alter that path.
bool ShopHelper::IsPlainStyleId(std::string_view styleId) {
    if (styleId.empty() || styleId.size() > 64) return false;
    return std::all_of(styleId.begin(), styleId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

namespace {
bool TryLoad(const std::string& prefix, const std::string& styleId, engine::Template& result) {
    if (!ShopHelper::IsPlainStyleId(styleId)) {
        engine::Log::Warning("shop: style id \"" + styleId + "\" is not a plain name");
        return false;
    }
    const std::string path = prefix + styleId;
    // A registered template is used as it is; the packaged one is loaded only when none is
    // registered. On failure result stays untouched, so callers must check the return value.
    if (!engine::Template::IsRegistered(path) && !ShopTemplates::LoadPackaged(path)) return false;
    result = engine::Template::Get(path);
    return true;
}
}  // namespace

bool ShopHelper::TryLoadWindowTemplate(const std::string& styleId, engine::Template& result) {
    return TryLoad("ShopWindows/ShopWindowItem_", styleId, result);
}
bool ShopHelper::TryLoadGoodsTemplate(const std::string& styleId, engine::Template& result) {
    return TryLoad("ShopGoods/GoodsItem_", styleId, result);
}
bool ShopHelper::TryLoadHomeGoodsTemplate(const std::string& styleId, engine::Template& result) {
    return TryLoad("ShopHomeGoods/GoodsItem_home_", styleId, result);
}

void ShopHelper::OnGoodsClick(const GoodsPtr& goods, const std::string& iconAsset) {
    // The sold-out check comes first, so it covers both the payment and the dialog route.
    if (!goods || goods->BuyLeft == 0) return;
    if (goods->SkuPurchase()) {
        StartPayment(*goods);
        return;
    }
    // The lambda holds its own shared pointer, so the goods outlive the cell that was clicked
    // while the dialog is open.
    ShowConfirm(iconAsset, goods, [goods] { ConfirmPurchase(goods); });
}

// The goods must not be null, as they are read at once. The context shares the whole goods model
// as its price source.
void ShopHelper::ShowConfirm(const std::string& iconAsset, const GoodsPtr& goods, std::function<void()> onConfirm) {
    auto context = std::make_shared<ShopConfirmContext>();
    context->DisplayItems = goods->DisplayItems;
    context->Price = goods;
    context->StyleId = goods->StyleId;
    context->OnConfirm = std::move(onConfirm);
    context->RewardIconAsset = iconAsset;
    DialogUtil::ShowDialog<ShopConfirmDialog>(context, DialogShowOption::kToast);
}

namespace {
ShopHelper::ShortfallOffer& Shortfall() {
    // A function-local static is initialised on first use, so SetShortfallOffer works whatever the
    // order of static initialisation.
    static ShopHelper::ShortfallOffer offer = nullptr;
    return offer;
}
}  // namespace

// Replaces the earlier callback; null turns the offer off, leaving only the fail sound.
void ShopHelper::SetShortfallOffer(ShortfallOffer offer) { Shortfall() = offer; }

void ShopHelper::ConfirmPurchase(const GoodsPtr& goods) {
    if (!goods) return;
    const int32_t key = ItemKeys::KeyOf(goods->Price);
    const int64_t need = goods->Price.count();
    const int64_t owned = ItemStorageAccess::GetCount(key);
    // Owning exactly the price is enough. With a price of 100 and 70 owned, the callback is
    // offered the missing 30 and no request is sent.
    if (owned < need) {
        if (Shortfall()) Shortfall()(key, need - owned);
        AudioController::Instance().PlaySound(kSoundFail);
        return;
    }
    BuyGoods(goods);
    // The sound marks the queued request, not a reply to it.
    AudioController::Instance().PlaySound(kSoundBuy);
}

// Like OnGoodsClick but without the confirm dialog, so the price check runs straight away.
void ShopHelper::CheckAndBuy(const GoodsPtr& goods) {
    if (!goods || goods->BuyLeft == 0) return;
    if (goods->SkuPurchase()) {
        StartPayment(*goods);
        return;
    }
    ConfirmPurchase(goods);
}

// Checks neither stock nor balance; CheckAndBuy and ConfirmPurchase do that before coming here.
void ShopHelper::BuyGoods(const GoodsPtr& goods) {
    if (!goods) return;
    if (goods->SkuPurchase()) {
        StartPayment(*goods);
        return;
    }
    SendBuyGoods(*goods, 1);
}

void ShopHelper::SendBuyGoods(const ::Core::Model::ShopGoods::GoodsViewModel& goods, int32_t count) {
    request::BugGoodsReq req;
    auto* info = req.add_goods();
    info->set_id(goods.GoodsId);
    info->set_count(count);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kBuyEvent, &req));
}

bool ShopHelper::StartPayment(const ::Core::Model::ShopGoods::GoodsViewModel& goods) {
    // One payment at a time: while paymentArgs is set, this starts nothing and returns false.
    if (Vantor::Pay::PaymentHandler::paymentArgs) {
        engine::Log::Info("shop: a payment is in progress, goods " + std::to_string(goods.GoodsId) + " waits");
        return false;
    }
    Vantor::Pay::PaymentHandler::GotoPayment({goods.Sku.value_or(std::string()), goods.GoodsId});
    return true;
}

void ShopHelper::SendMultiItemConvert(const std::vector<public_::Item>& items) {
    request::ShopMultiItemConvertReq req;
    // One entry per list element; two elements with the same key stay two entries.
    for (const auto& item : items) {
        auto* info = req.add_itemconvert();
        info->set_convertid(ItemKeys::KeyOf(item));
        info->set_convertcnt(item.count());
    }
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kConvertEvent, &req));
}

void ShopHelper::OnPurchaseVerified(int32_t goodsId) {
    // Without a bus the event is dropped; otherwise it reaches subscribers such as the banner,
    // which runs its host's action.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(PurchaseVerifiedEvent{goodsId});
}

// These members only forward to the static helpers, so the purchase rules stay in one place.
void ShopPurchases::OnGoodsClick(const GoodsPtr& goods, const std::string& iconAsset) {
    ShopHelper::OnGoodsClick(goods, iconAsset);
}
void ShopPurchases::BuyGoods(const GoodsPtr& goods) { ShopHelper::BuyGoods(goods); }
void ShopPurchases::CheckAndBuy(const GoodsPtr& goods) { ShopHelper::CheckAndBuy(goods); }
void ShopPurchases::SendMultiItemConvert(const std::vector<public_::Item>& items) { ShopHelper::SendMultiItemConvert(items); }
