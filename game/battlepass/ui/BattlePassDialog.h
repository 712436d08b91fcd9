#pragma once
// The dialog of one battle pass: hosts the pass screen and, when the purchase of the pass's
// goods is confirmed, opens the privileges dialog.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityBpUtils.h"
#include "ui/dialogs/Dialog.h"

class BattlePassPanel;
struct PurchaseVerifiedEvent;

class BattlePassContext : public DialogContext {
public:
    std::shared_ptr<BpViewModel> viewModel;
};

class BattlePassDialog : public Dialog<BattlePassContext> {
public:
    engine::Ref<BattlePassPanel> battlePassPanel;
    // The guide started at its first step once the pass shows (0: none).
    int32_t triggerGuideType = 0;

    // While it exists the dialog listens for the purchase-verified event (published once the
    // server confirmed a purchase): when the goods is its pass's, it opens the privileges dialog.
    void OnPurchaseVerified(const PurchaseVerifiedEvent& e);

    void Awake() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    EventBus* bus_ = nullptr;  // where it listens; none when the game bus is not up
};
