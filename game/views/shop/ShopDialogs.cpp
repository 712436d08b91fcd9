/*
 * Runs the actions of the purchase dialogs and picks the shop banner they show. Show clears the
 * acted flag, chooses the tab and hands the banner a callback that closes the dialog after a
 * payment. A button or that callback then sets the flag, so whichever comes first wins and the
 * later one does nothing. Actions are copied out of the context before Close and run after it.
 */
#include "game/views/shop/ShopDialogs.h"

#include "engine/l10n/Localization.h"
#include "game/classes1/activities/TipManager.h"
#include "game/classes2/ItemStorageAccess.h"
#include "game/classes2/shop/QuickPurchase.h"
#include "game/classes2/shop/ResourceRecommendation.h"
#include "game/classes3/ItemKeys.h"
#include "game/features/shop/ShopExBanner.h"

namespace {
// Gives the tab recommended for the items, or 0 when there is none. The set is keyed by item key,
// so a key listed twice keeps its last count.
int32_t RecommendedTab(const std::vector<public_::Item>& items) {
    ResourceRecommendation::ItemSet set;
    for (const auto& item : items) set[ItemKeys::KeyOf(item)] = item.count();
    int32_t tab = 0;
    return ResourceRecommendation::TryGetRecommendedTab(set, tab) ? tab : 0;
}

// The dialogs have no opening animation here: the banner takes the close as soon as they show.
// It closes a dialog that has not acted yet, once.
template <class D>
void HandCloseToBanner(D* dialog, bool& acted) {
    ShopExBanner* banner = dialog->exBanner.Get();
    if (!banner) return;
    // The banner may call back after the dialog is gone, so the callback holds a reference it can
    // test instead of a bare pointer.
    engine::Ref<D> self(dialog);
    bool* flag = &acted;
    banner->SetOnPurchaseSuccess([self, flag] {
        D* d = self.Get();
        // The flag lives inside the dialog, so it may be read only after the dialog is known to
        // exist; the order of this test matters.
        if (!d || *flag) return;
        *flag = true;
        d->Close();
    });
}
}  // namespace

void ShopConfirmDialog::Show() {
    acted_ = false;
    // ShowsMoreLink also checks the context, which makes the access to DisplayItems valid.
    bannerTab_ = ShowsMoreLink() ? RecommendedTab(dialogContext->DisplayItems) : 0;
    if (ShowsMoreLink())
        if (auto* banner = exBanner.Get()) banner->SetShopType(ShopTabType(bannerTab_));
    HandCloseToBanner(this, acted_);
}

void QuickFillUpDialog::Show() {
    acted_ = false;
    // Without a context the tab is 0, and the banner is still set to it, unlike in
    // ShopConfirmDialog.
    bannerTab_ = dialogContext ? RecommendedTab(dialogContext->LackItems) : 0;
    if (auto* banner = exBanner.Get()) banner->SetShopType(ShopTabType(bannerTab_));
    HandCloseToBanner(this, acted_);
}

void ShopConfirmDialog::Confirm() {
    if (acted_) return;
    // Set before Close and the action, so that a second press or a payment callback arriving
    // meanwhile finds the dialog already used.
    acted_ = true;
    auto action = dialogContext ? dialogContext->OnConfirm : nullptr;
    Close();
    if (action) action();
}

void ShopConfirmDialog::More() {
    if (acted_ || !dialogContext || !dialogContext->OnMore) return;
    acted_ = true;
    auto action = dialogContext->OnMore;
    Close();
    action();
}

void QuickPurCollectionDialog::ClickGoods(size_t index, const std::string& iconAsset) {
    // An index past the goods is ignored, as is a click without a handler; the dialog stays open
    // after a click.
    if (!dialogContext || index >= dialogContext->Goods.size() || !dialogContext->OnGoodsClick) return;
    dialogContext->OnGoodsClick(dialogContext->Goods[index], iconAsset);
}

void QuickPurSingleDialog::ClickGoods(const std::string& iconAsset) {
    if (!dialogContext || !dialogContext->Goods || !dialogContext->OnGoodsClick) return;
    dialogContext->OnGoodsClick(dialogContext->Goods, iconAsset);
}

void QuickPurSingleDialog::OpenCollection() {
    auto action = dialogContext ? dialogContext->OnCollection : nullptr;
    Close();
    if (action) action();
}

void QuickFillUpDialog::Confirm() {
    if (acted_ || !dialogContext) return;
    for (const auto& cost : dialogContext->CostItems) {
        const int32_t key = ItemKeys::KeyOf(cost);
        const int64_t owned = ItemStorageAccess::GetCount(key);
        if (owned >= cost.count()) continue;
        // Only the missing part is bought: for a cost of 100 with 30 held, 70. The tip appears
        // only when no quick purchase could be started.
        if (!QuickPurchase::TryQuickPurchase(key, cost.count() - owned))
            TipManager::ShowTip(engine::Localization::Get("label_resource_lack"));
        // Leaves acted_ false, so the next press checks the costs again from the first.
        return;
    }
    acted_ = true;
    auto action = dialogContext->OnConfirm;
    Close();
    if (action) action();
}
