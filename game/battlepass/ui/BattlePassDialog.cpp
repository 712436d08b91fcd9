#include "game/battlepass/ui/BattlePassDialog.h"

#include <algorithm>
#include <vector>

#include "game/guide/GuideManager.h"
#include "game/battlepass/ui/BattlePassPanel.h"
#include "game/battlepass/ui/BattlePassPrivileges.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
std::vector<engine::Ref<BattlePassDialog>>& OpenDialogs() {
    static std::vector<engine::Ref<BattlePassDialog>> dialogs;
    return dialogs;
}
}  // namespace

void BattlePassDialog::Awake() { OpenDialogs().emplace_back(this); }

void BattlePassDialog::OnDestroy() {
    auto& d = OpenDialogs();
    d.erase(std::remove_if(d.begin(), d.end(), [this](const auto& r) { return !r || r.Get() == this; }), d.end());
}

void BattlePassDialog::Show() {
    if (!battlePassPanel || !dialogContext) return;
    engine::Ref<BattlePassDialog> self(this);
    battlePassPanel->Show(dialogContext->viewModel, [self] {
        if (self) self->Close();
    });
    if (triggerGuideType > 0) GuideManager::TryRunStep(static_cast<GuideType>(triggerGuideType), 1);
}

void BattlePassDialog::OnPurchaseVerified(int32_t goodsId) {
    auto dialogs = OpenDialogs();
    for (auto& d : dialogs) {
        if (!d || !d->dialogContext || !d->dialogContext->viewModel) continue;
        const auto& actId = d->dialogContext->viewModel->ActId;
        if (ActivityBpUtils::GetPayGoodsId(actId) != goodsId) continue;
        auto context = std::make_shared<BattlePassPrivilegesContext>();
        context->ActId = actId;
        DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, ActivityBpUtils::GetPrivilegesDialogNameByActId(actId));
    }
}
