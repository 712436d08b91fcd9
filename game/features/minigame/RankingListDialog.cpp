#include "game/features/minigame/RankingListDialog.h"

#include <utility>

#include "engine/ui/Button.h"
#include "game/classes3/phone/PhoneService.h"
#include "ui/dialogs/DialogUtil.h"

RankingListDialog* RankingListDialog::Open(int32_t gameType, std::function<void()> onPlay) {
    auto context = std::make_shared<RankingListDialogContext>();
    context->GameType = gameType;
    context->OnPlay = std::move(onPlay);
    return DialogUtil::ShowDialog<RankingListDialog>(std::move(context));
}

void RankingListDialog::Show() {
    if (auto* button = playBtn.Get()) {
        const engine::Delegate<void()> play(this, &RankingListDialog::OnPlayClick);
        button->onClick -= play;  // a second show adds it once
        button->onClick += play;
    }
}

// The action is taken before closing: starting a game closes every dialog, this one included.
void RankingListDialog::OnPlayClick() {
    auto play = dialogContext ? dialogContext->OnPlay : nullptr;
    Close();
    if (play) play();
}

void RankingListDialog::OnAppBackButton() {
    Close();
    PhoneService::Instance().dialogStack.Show("GamePlayDialog", static_cast<int32_t>(DialogShowOption::kStack));
}
