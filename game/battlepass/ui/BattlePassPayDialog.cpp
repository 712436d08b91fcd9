/*
 * Shows a price and a running time-left label, and forwards the confirmed goods to payment. Show
 * looks up the pass's data and joins a shared countdown under a key built from the end time; each
 * tick rewrites the label. LeaveCountdown needs that same key to undo the join, so it runs before
 * Show makes a new key and again on destruction.
 */
#include "game/battlepass/ui/BattlePassPayDialog.h"

#include <algorithm>
#include <climits>

#include "engine/base/Format.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/app/ServerClock.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/activities/ActivityBpUtils.h"
#include "model/Shop.h"
#include "platform/pay/PaymentHandler.h"

void BattlePassPayDialog::Show() {
    AnimatedDialog<BattlePassPayContext>::Show();
    if (!dialogContext) return;
    auto basic = ActivityBpUtils::GetBasicData(dialogContext->ActId);
    auto pay = ActivityBpUtils::GetLocalPayTaskData(dialogContext->ActId);
    if (!basic || !pay) return;
    endTime = basic->EndTs.Value();
    // Cleared before the lookup, so when no goods are found OnConfirmCLick just closes the dialog
    // without starting a payment.
    goods = nullptr;
    if (ShopGoodsHelper::TryGetGoods(pay->payGoodId, goods) && goods && resource) resource->ShowPrice(*goods);
    LeaveCountdown();
    auto* center = CountDownCenter::DefaultCenter();
    if (!center) return;
    countdownKey_ = engine::Format("BattlePassPayDialog_{0}", endTime);
    // Clamped before the narrowing cast: an end time 50 behind the server clock joins with 0, not
    // -50.
    const int64_t left = endTime - ServerClock::Now();
    center->JoinCountDown(static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX)), countdownKey_,
                          CountDownCenter::Callback(this, &BattlePassPayDialog::OnCountdownTick));
}

// The purchase's result comes later: the purchase-verified event and the pass's next sync.
void BattlePassPayDialog::OnConfirmCLick() {
    if (goods) {
        Vantor::Pay::PaymentArgs args;
        args.GoodsId = goods->GoodsId;
        args.Sku = goods->Sku.value_or(std::string());
        Vantor::Pay::PaymentHandler::GotoPayment(args);
    }
    Close();
}

void BattlePassPayDialog::OnDestroy() {
    LeaveCountdown();
    AnimatedDialog<BattlePassPayContext>::OnDestroy();
}

void BattlePassPayDialog::OnCountdownTick(int32_t seconds) {
    if (timeDown) timeDown->text = seconds < 1 ? "--" : TimeKit::TimeLeftFormat(seconds);
}

void BattlePassPayDialog::LeaveCountdown() {
    if (countdownKey_.empty()) return;
    if (auto* center = CountDownCenter::DefaultCenter())
        center->ExitCountDown(countdownKey_, CountDownCenter::Callback(this, &BattlePassPayDialog::OnCountdownTick));
    // An empty key means not joined, which makes a second call harmless.
    countdownKey_.clear();
}
