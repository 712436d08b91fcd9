/*
 * Turns a shortage of an item into a dialog of goods that supply it. A static initialiser hands
 * ShopHelper the shortfall callback, so a purchase short of its price arrives at TryQuickPurchase
 * without a direct call. From there the gem key leads to one confirmation for the best fitting
 * goods, and other keys lead to a collection of the configured goods. Both paths take their goods
 * from TryGetQuickPurchaseGoods and open nothing when it finds none.
 */
#include "game/shop/ui/QuickPurchase.h"

#include <algorithm>

#include "engine/assets/AssetLoader.h"
#include "engine/l10n/Localization.h"
#include "game/items/ItemAssets.h"
#include "game/shop/ShopContexts.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/shop/ShopPurchases.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemKeys.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/Resource.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Goods without display items count as 0, so they sort before those that give something.
int64_t FirstDisplayCount(const QuickPurchase::GoodsPtr& goods) {
    return goods->DisplayItems.empty() ? 0 : goods->DisplayItems.front().count();
}

// A purchase short of its price offers the difference here.
const bool shortfallOfferInstalled =
    (ShopHelper::SetShortfallOffer([](int32_t key, int64_t count) { return QuickPurchase::TryQuickPurchase(key, count); }), true);
}  // namespace

bool QuickPurchase::TryQuickPurchase(const public_::Item* item) {
    if (!item) return false;
    return TryQuickPurchase(ItemKeys::KeyOf(*item), item->count());
}

bool QuickPurchase::TryQuickPurchase(int32_t key, int64_t count) {
    if (count < 1) return false;
    return key == kGreenGem ? ShowGemQuickPurchase(key, count) : ShowQuickPurchaseCollection(key, count);
}

bool QuickPurchase::TryGetQuickPurchaseGoods(int32_t key, std::vector<GoodsPtr>& goods) {
    // Cleared first, so a false result leaves an empty list and not the caller's old entries.
    goods.clear();
    if (!ConfigTables::Res) return false;
    const auto* info = ConfigTables::Res->quickPurCfg.Find(key);
    // Find can give no entry, or an entry that is itself a null pointer; both mean nothing is
    // configured for the key.
    if (!info || !*info) return false;
    for (int32_t id : (*info)->goodsId) {
        GoodsPtr found;
        // Configured ids unknown to the goods dictionary are skipped, so the list may be shorter
        // than the configuration.
        if (ShopGoodsHelper::TryGetGoods(id, found)) goods.push_back(std::move(found));
    }
    return !goods.empty();
}

bool QuickPurchase::ShowQuickPurchaseCollection(int32_t key, int64_t count) {
    std::vector<GoodsPtr> goods;
    if (!TryGetQuickPurchaseGoods(key, goods)) return false;
    auto context = std::make_shared<QuickPurCollectionContext>();
    const std::string name = ItemAssets::Name(key);
    context->Title = engine::Localization::Format("label_not_resource", name);
    context->SubTitle = engine::Localization::Format("label_purchase_more_resource", count, name);
    context->Goods = std::move(goods);
    context->OnGoodsClick = &ShopHelper::OnGoodsClick;
    DialogUtil::ShowDialog<QuickPurCollectionDialog>(context, DialogShowOption::kToast);
    return true;
}

bool QuickPurchase::PickGemGoods(int32_t key, int64_t lacking, GoodsPtr& goods, size_t& position) {
    std::vector<GoodsPtr> list;
    if (!TryGetQuickPurchaseGoods(key, list)) return false;
    // Equal counts keep their configured order, which keeps the chosen position stable.
    std::stable_sort(list.begin(), list.end(),
                     [](const GoodsPtr& a, const GoodsPtr& b) { return FirstDisplayCount(a) < FirstDisplayCount(b); });
    // The list is not empty here, so the subtraction cannot wrap. The last entry is the fallback:
    // with counts 100, 500 and 1000, lacking 300 picks 500 at position 1, while lacking 5000 picks
    // 1000 at position 2.
    position = list.size() - 1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (FirstDisplayCount(list[i]) >= lacking) {
            position = i;
            break;
        }
    }
    goods = list[position];
    return true;
}

bool QuickPurchase::ShowGemQuickPurchase(int32_t key, int64_t count) {
    GoodsPtr goods;
    size_t position = 0;
    if (!PickGemGoods(key, count, goods, position)) return false;
    std::string icon;
    if (!goods->DisplayItems.empty()) {
        const std::string base = ItemAssets::IconKey(ItemKeys::KeyOf(goods->DisplayItems.front()), IconStyle::normal);
        // Icon variants are numbered from 1, so position 1 asks for the base key with "_2"
        // appended. The plain base key is used when that asset does not exist.
        const std::string candidate = base + "_" + std::to_string(position + 1);
        icon = engine::AssetLoader::Exists(candidate) ? candidate : base;
    }
    auto context = std::make_shared<ShopConfirmContext>();
    context->StyleId = goods->StyleId;
    context->DisplayItems = goods->DisplayItems;
    context->Price = goods;
    // Through the purchase's own checks: a money goods goes to the store, never to "shop.buy.goods".
    context->OnConfirm = [goods] { ShopHelper::CheckAndBuy(goods); };
    // Key and count are captured by value because the click comes after this function has
    // returned.
    context->OnMore = [key, count] { ShowQuickPurchaseCollection(key, count); };
    context->RewardIconAsset = icon;
    context->ShowRecommend = true;
    DialogUtil::ShowDialog<ShopConfirmDialog>(context, DialogShowOption::kToast);
    return true;
}

bool ShopPurchases::TryQuickPurchase(int32_t key, int64_t count) { return QuickPurchase::TryQuickPurchase(key, count); }
bool ShopPurchases::TryGetQuickPurchaseGoods(int32_t key, std::vector<GoodsPtr>& goods) {
    return QuickPurchase::TryGetQuickPurchaseGoods(key, goods);
}
