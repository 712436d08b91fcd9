/*
 * Hands a pass's view model to the hosted panel and listens on the activity bus from Awake to
 * OnDestroy. A confirmed purchase is matched to the pass by goods id, and a match opens the
 * privileges dialog as a toast carrying the pass's activity id.
 */
#include "game/battlepass/ui/BattlePassDialog.h"

#include "game/battlepass/ui/BattlePassPanel.h"
#include "game/battlepass/ui/BattlePassPrivileges.h"
#include "game/guide/GuideManager.h"
#include "game/kit/ActivityEventBus.h"
#include "game/shop/ShopEvents.h"
#include "ui/dialogs/DialogUtil.h"

void BattlePassDialog::Awake() {
    bus_ = ActivityEvents::Bus();
    if (bus_) bus_->Subscribe(EventHandler<PurchaseVerifiedEvent>(this, &BattlePassDialog::OnPurchaseVerified));
}

void BattlePassDialog::OnDestroy() {
    // Built from the same object and method as in Awake, which is what identifies the subscription
    // to remove.
    if (bus_) bus_->Unsubscribe(EventHandler<PurchaseVerifiedEvent>(this, &BattlePassDialog::OnPurchaseVerified));
    bus_ = nullptr;
}

void BattlePassDialog::Show() {
    if (!battlePassPanel || !dialogContext) return;
    engine::Ref<BattlePassDialog> self(this);
    battlePassPanel->Show(dialogContext->viewModel, [self] {
        if (self) self->Close();
    });
    if (triggerGuideType > 0) GuideManager::TryRunStep(static_cast<GuideType>(triggerGuideType), 1);
}

void BattlePassDialog::OnPurchaseVerified(const PurchaseVerifiedEvent& e) {
    if (!dialogContext || !dialogContext->viewModel) return;
    const auto& actId = dialogContext->viewModel->ActId;
    // The event comes for purchases of other goods too, so those are dropped here.
    if (ActivityBpUtils::GetPayGoodsId(actId) != e.GoodsId) return;
    auto context = std::make_shared<BattlePassPrivilegesContext>();
    context->ActId = actId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, ActivityBpUtils::GetPrivilegesDialogNameByActId(actId));
}
