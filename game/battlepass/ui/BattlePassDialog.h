#pragma once
// The dialog of one battle pass: hosts the pass screen and, when the purchase of the pass's
// goods is confirmed, opens the privileges dialog.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/activities/ActivityBpUtils.h"
#include "ui/dialogs/Dialog.h"

class BattlePassPanel;

class BattlePassContext : public DialogContext {
public:
    std::shared_ptr<BpViewModel> viewModel;
};

class BattlePassDialog : public Dialog<BattlePassContext> {
public:
    engine::Ref<BattlePassPanel> battlePassPanel;
    // The guide started at its first step once the pass shows (0: none).
    int32_t triggerGuideType = 0;

    // The purchase-verified event (the payment service's, once the server confirmed a purchase):
    // every open pass dialog whose goods it is opens the privileges dialog.
    static void OnPurchaseVerified(int32_t goodsId);

    void Awake() override;
    void OnDestroy() override;

protected:
    void Show() override;
};
