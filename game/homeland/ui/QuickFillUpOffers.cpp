// The offers of QuickFillUp: quick purchase, conversion and the server's recommended goods.
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/QuickFillUp.h"
#include "game/shop/ResourceRecommendation.h"
#include "game/shop/ShopContexts.h"
#include "game/shop/ShopPurchases.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemKeys.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/Resource.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Turns the key and amount pairs into the item messages that the dialog context and the convert
// request take.
std::vector<public_::Item> Items(const QuickFillUp::ItemSet& set) {
    std::vector<public_::Item> items;
    for (const auto& [key, amount] : set) items.push_back(ItemKeys::MakeProtoItem(key, amount));
    return items;
}
}  // namespace

// Conversion is possible when at least one cost is not zero and every cost item with a display
// condition meets it. Costs of 0 and 20 pass, a lone 0 or an empty set does not. The condition is
// checked for zero costs too.
bool QuickFillUp::CanFillUp(const ItemSet& lacking) {
    const ItemSet costs = ConvertCosts(lacking);
    bool any = false;
    for (const auto& [key, cost] : costs) {
        if (cost != 0) any = true;
        if (!ConfigTables::Res) continue;
        const auto* cond = ConfigTables::Res->resUiCondCfg.Find(key);
        if (cond && *cond && !ConditionService::AreAllMet((*cond)->displayCondition)) return false;
    }
    return any;
}

// Returns false without showing anything when no goods is recommended, so the caller can go on to
// conversion.
bool QuickFillUp::TryShowRecommendedGoods(const ItemSet& lacking) {
    std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel> goods;
    if (!ResourceRecommendation::TryGetRecommendedGoods(lacking, goods)) return false;
    auto context = std::make_shared<QuickFillUpContext>();
    // The dialog lists what the goods contains, which may differ from what is lacking.
    context->LackItems = goods->Items;
    context->RecommendPrice = goods;
    // Through the purchase's checks: a money goods goes to the store.
    context->OnConfirm = [goods] { ShopPurchases::CheckAndBuy(goods); };
    DialogUtil::ShowDialog<QuickFillUpDialog>(context, DialogShowOption::kToast);
    return true;
}

void QuickFillUp::FillUp(int32_t key, int64_t count, std::function<void()> done) {
    ItemSet set;
    set[key] = count;
    FillUp(set, std::move(done));
}

// Tries the offers in order: quick purchase, recommended goods, conversion. The first lacking item
// that quick purchase accepts ends the call for the whole set. `done` is used only by the
// conversion dialog.
void QuickFillUp::FillUp(const ItemSet& lacking, std::function<void()> done) {
    for (const auto& [key, amount] : lacking)
        if (ShopPurchases::TryQuickPurchase(key, amount)) return;
    if (!CanFillUp(lacking)) {
        TipManager::ShowTip(engine::Localization::Get("label_resource_lack"));
        return;
    }
    const ItemSet costs = ConvertCosts(lacking);
    bool payable = true;
    // One cost that is not covered is enough: owning 30 of a cost of 50 makes the conversion
    // unpayable. If no goods is recommended either, the conversion dialog still opens.
    for (const auto& [key, cost] : costs)
        if (ItemStorageAccess::GetCount(key) < cost) payable = false;
    if (!payable && TryShowRecommendedGoods(lacking)) return;
    auto context = std::make_shared<QuickFillUpContext>();
    context->LackItems = Items(lacking);
    context->CostItems = Items(costs);
    if (done) {
        // `done` replaces the convert request instead of following it, so a caller that passes one
        // takes over what confirming does.
        context->OnConfirm = std::move(done);
    } else {
        // A copy is captured because capturing `context` would make the context own itself through
        // OnConfirm.
        auto items = context->LackItems;
        context->OnConfirm = [items] { ShopPurchases::SendMultiItemConvert(items); };
    }
    DialogUtil::ShowDialog<QuickFillUpDialog>(context, DialogShowOption::kToast);
}
