/*
 * Connects a phone dialog to the ranking list, the activity event bus and the message router. Open
 * wraps the game type and play action in a context, ShowWithContext keeps it, and Show prepares
 * the dialog once before asking the list for that game type. Replies arrive in the static
 * OnRankMessage, which decodes them and publishes them on the bus instead of touching the dialog.
 * OnDestroy undoes the subscriptions that Prepare made.
 */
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
#include "game/phone/PhoneService.h"
#include "ui/dialogs/DialogUtil.h"

RankingListDialog* RankingListDialog::Open(int32_t gameType, std::function<void()> onPlay) {
    auto context = std::make_shared<RankingListDialogContext>();
    context->GameType = gameType;
    context->OnPlay = std::move(onPlay);
    return dynamic_cast<RankingListDialog*>(PhoneService::Instance().dialogStack.ShowWithContext(
        "RankingListDialog", std::move(context), static_cast<int32_t>(DialogShowOption::kStack)));
}

void RankingListDialog::ShowWithContext(std::shared_ptr<DialogContext> context) {
    // Stored before the base call so that GameType() is right if that call leads to Show. A
    // context of another type becomes null, which means game type 0 and no play action.
    dialogContext = std::dynamic_pointer_cast<RankingListDialogContext>(context);
    PhoneDialog::ShowWithContext(std::move(context));
}

void RankingListDialog::Prepare() {
    // Show can run again on the same dialog; a second pass would subscribe the handlers twice.
    if (prepared_) return;
    prepared_ = true;
    if (!rankList && WeeklyOSA) {
        auto* found = WeeklyOSA->GetComponentInChildren<WorldRankItemAdapterView>(true);
        rankList = engine::Ref<WorldRankItemAdapterView>(found ? found : WorldRankItemAdapterView::Build(*WeeklyOSA.Get()));
    }
    if (auto* list = rankList.Get()) list->Setup();
    if (auto* loading = loadingNode.Get()) loading->SetActive(false);
    if ((bus_ = ActivityEvents::Bus())) {
        bus_->Subscribe<RankLoadingEvent>(EventHandler<RankLoadingEvent>(this, &RankingListDialog::OnLoading));
        bus_->Subscribe<NetworkStateEvent>(EventHandler<NetworkStateEvent>(this, &RankingListDialog::OnNetworkState));
    }
    if (auto* button = playBtn.Get()) button->onClick += engine::Delegate<void()>(this, &RankingListDialog::OnPlayClick);
    rankSubscription_ = GameMessageRouter::Instance().Subscribe("gameplay.rank", &OnRankMessage);
}

void RankingListDialog::Show() {
    Prepare();
    if (auto* adapter = uiAdapter.Get()) adapter->Init(GameType());
    if (auto* osa = WeeklyOSA.Get()) osa->SetActive(true);
    if (auto* list = rankList.Get()) list->Show(WorldRankListInit{GameType()});
}

void RankingListDialog::OnLoading(const RankLoadingEvent& e) {
    if (auto* loading = loadingNode.Get()) loading->SetActive(e.Show);
}

void RankingListDialog::OnNetworkState(const NetworkStateEvent& e) {
    // A state that is neither of the two would hide both the panel and the clock.
    if (auto* panel = netWorkStatePanel.Get()) panel->SetActive(e.State == NetworkState::NoNetwork);
    if (auto* clock = clockPanelNode.Get()) clock->SetActive(e.State == NetworkState::Network);
    if (auto* list = rankList.Get()) list->OnNetworkState(e.State == NetworkState::Network);
}

void RankingListDialog::OnRankMessage(const ws_proto::GeneralMsgData& message) {
    // The decoded reply is kept for the next one while nobody else holds it (its storage reused).
    static std::shared_ptr<response::GameplayRankResp> kept;
    // A count of 1 means that just this static pointer holds the reply; a higher count means a
    // receiver kept the last one, and parsing into it would change data still in use.
    if (!kept || kept.use_count() > 1) kept = std::make_shared<response::GameplayRankResp>();
    auto resp = kept;
    // ParseFromString clears the message first, so remains of an earlier reply or a failed parse
    // do not carry over.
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
    // bus_ is compared, not used, until it proves to be the current bus; if the bus was replaced
    // or is gone, the old pointer is left alone.
    if (bus_ && bus_ == ActivityEvents::Bus()) {
        bus_->Unsubscribe<RankLoadingEvent>(EventHandler<RankLoadingEvent>(this, &RankingListDialog::OnLoading));
        bus_->Unsubscribe<NetworkStateEvent>(EventHandler<NetworkStateEvent>(this, &RankingListDialog::OnNetworkState));
    }
    bus_ = nullptr;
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
