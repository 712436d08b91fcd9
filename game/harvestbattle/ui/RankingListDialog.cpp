#include "game/harvestbattle/ui/RankingListDialog.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "foundation/eventbus/EventBus.h"
#include "game/app/GameMessageRouter.h"
#include "game/activities/ActivityEvents.h"
#include "game/ranks/WorldRankEvents.h"
#include "game/ranks/ui/RankItemViews.h"
#include "game/ranks/ui/WorldRankItemAdapterView.h"
#include "proto/game/response.pb.h"
#include "game/phone/ui/PhoneService.h"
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
    if (auto* adapter = uiAdapter.Get()) adapter->Init(GameType());
    if (auto* list = rankList.Get()) {
        if (rankSubscription_ == 0) rankSubscription_ = GameMessageRouter::Instance().Subscribe("gameplay.rank", &OnRankMessage);
        list->Show(WorldRankListInit{GameType()});
    }
}

void RankingListDialog::OnRankMessage(const ws_proto::GeneralMsgData& message) {
    // The decoded reply is kept for the next one while nobody else holds it (its storage reused).
    static std::shared_ptr<response::GameplayRankResp> kept;
    if (!kept || kept.use_count() > 1) kept = std::make_shared<response::GameplayRankResp>();
    auto resp = kept;
    if (message.errcode() != 0 || !resp->ParseFromString(message.data())) {
        engine::Log::Warning("world rank: a reply left out (error " + std::to_string(message.errcode()) + ")");
        return;
    }
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(GameplayRankEvent{std::move(resp)});
}

void RankingListDialog::OnDestroy() {
    if (rankSubscription_ != 0) GameMessageRouter::Instance().Unsubscribe("gameplay.rank", rankSubscription_);
    rankSubscription_ = 0;
    if (auto* list = rankList.Get()) list->Release();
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
