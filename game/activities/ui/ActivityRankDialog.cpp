/*
 * Shows an activity's ranking with its countdown and offers either a claim or a continue button
 * once the activity is over. Awake finds the parts and joins the event bus, OnEnable registers for
 * server messages, and Show wires the buttons and opens the list for the context's activity. Rank
 * replies are decoded, sorted and passed to the list, while change messages and network events
 * recompute the buttons. The activity in the dialog context is the shared state that nearly every
 * step reads, and steps that need it do nothing when it is absent. Close stops the list and then
 * runs the context's callback once.
 */
#include "game/activities/ui/ActivityRankDialog.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIShiny.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/activities/ui/CommonActivityViewMgr.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "game/app/GameMessageRouter.h"
#include "game/phone/RankListEvents.h"
#include "game/guide/GuideManager.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "proto/game/response.pb.h"
#include "game/kit/StackDecoded.h"

using Core::Model::Activity::ActivityType;

namespace {
using LoadingHandler = engine::Delegate<void(const RankLoadingChanged&)>;
using NetworkHandler = engine::Delegate<void(const RankNetworkChange&)>;
// Touches the object only when its state really changes, so repeated refreshes cause no needless
// activation; a missing button is ignored.
void ShowButton(const engine::Ref<engine::ui::Button>& b, bool on) {
    if (b && b->GetGameObject()->ActiveSelf() != on) b->GetGameObject()->SetActive(on);
}
}  // namespace

void ActivityRankDialog::Awake() {
    if (!rankList && ActivityRankOSA) rankList = engine::Ref<ActivityRankInfoItemAdapterView>(ActivityRankOSA->GetComponent<ActivityRankInfoItemAdapterView>());
    if (rankList) rankList->Setup();
    // Without a bus the flag stays false, and OnDestroy then skips the unsubscribing. The handlers
    // are removed there by building equal delegates from the same object and method, so the two
    // places must stay in step.
    if (EventBus* bus = ActivityEvents::Bus()) {
        bus->Subscribe<RankLoadingChanged>(LoadingHandler(this, &ActivityRankDialog::OnLoading));
        bus->Subscribe<RankNetworkChange>(NetworkHandler(this, &ActivityRankDialog::OnNetwork));
        busSubscribed_ = true;
    }
    if (titleText && !titleKey.empty()) titleText->text = engine::Localization::Get(titleKey);
    // BuildInto does not set the shine fields; the component is found here in the "Shine" child it
    // puts under each of the two buttons.
    if (!claimShine && claimBtn) claimShine = engine::Ref<engine::ui::UIShiny>(claimBtn->GetGameObject()->GetComponentInChildren<engine::ui::UIShiny>(true));
    if (!continueShine && continueBtn)
        continueShine = engine::Ref<engine::ui::UIShiny>(continueBtn->GetGameObject()->GetComponentInChildren<engine::ui::UIShiny>(true));
    // SetButtons moves and resizes the list through this rect; without it only the buttons change.
    if (!rankListRect && rankList) rankListRect = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(rankList->GetGameObject()));
}

void ActivityRankDialog::OnDestroy() {
    // Moving each handle out leaves the member empty, so nothing can reach a stopped sequence
    // afterwards.
    for (auto* sequence : {&claimShineSequence, &continueShineSequence})
        if (auto s = std::move(*sequence); s && s->IsActive()) s->Kill(false);
    if (busSubscribed_) {
        if (EventBus* bus = ActivityEvents::Bus()) {
            bus->Unsubscribe<RankLoadingChanged>(LoadingHandler(this, &ActivityRankDialog::OnLoading));
            bus->Unsubscribe<RankNetworkChange>(NetworkHandler(this, &ActivityRankDialog::OnNetwork));
        }
        busSubscribed_ = false;
    }
    // Drops the message handlers as well, in case the dialog is destroyed without having been
    // disabled first.
    OnDisable();
}

void ActivityRankDialog::OnEnable() {
    engine::Ref<ActivityRankDialog> self(this);
    // An id of 0 means not registered, so enabling twice does not add a second handler. The
    // handlers test self before use, because a message can arrive when the dialog no longer
    // exists.
    if (rankSub_ == 0)
        rankSub_ = ActivityMsgHandler::RegisterHandler("activity.rank", [self](const ws_proto::GeneralMsgData& m) {
            if (self) self->OnRankResp(m);
        });
    if (changeSub_ == 0)
        changeSub_ = ActivityMsgHandler::RegisterHandler("game.activity.center.change", [self](const ws_proto::GeneralMsgData&) {
            if (self) self->SetButtons();
        });
}

void ActivityRankDialog::OnDisable() {
    ActivityMsgHandler::UnregisterHandler("activity.rank", rankSub_);
    ActivityMsgHandler::UnregisterHandler("game.activity.center.change", changeSub_);
    // Back to 0 so that the next OnEnable registers again.
    rankSub_ = changeSub_ = 0;
}

void ActivityRankDialog::Show() {
    const engine::Delegate<void()> close(this, &ActivityRankDialog::Close);
    for (auto* b : {quitBtn.Get(), continueBtn.Get()})
        if (b) {
            // Removing before adding leaves exactly one handler however often the dialog is shown;
            // otherwise one tap would run Close several times. The claim and guide buttons follow
            // the same pattern.
            b->onClick -= close;
            b->onClick += close;
        }
    if (auto* b = claimBtn.Get()) {
        const engine::Delegate<void()> claim(this, &ActivityRankDialog::OnClaim);
        b->onClick -= claim;
        b->onClick += claim;
    }
    if (auto* b = guideBtn.Get()) {
        const engine::Delegate<void()> guide(this, &ActivityRankDialog::OnGuide);
        b->onClick -= guide;
        b->onClick += guide;
    }
    const auto& record = dialogContext ? dialogContext->Activity : nullptr;
    // Inside the class the plain name ActivityType means the member, so the cast needs the leading
    // :: to reach the type. OnGuide and the guide lookup below rely on this value.
    if (record && record->BasicData) ActivityType = static_cast<::ActivityType>(record->BasicData->TemplateType);
    SetButtons();
    if (rankList)
        rankList->Open(ActivityRankArgs{record});
    else
        engine::Log::Error("没找到osa");
    // The activity's own module guide; it runs only when due.
    const int32_t guide = ActivityConfigHandler::GetActivityTypeByGuideType(static_cast<int32_t>(ActivityType));
    // 0 means that this activity type has no guide.
    if (guide != 0) GuideManager::TryRunStep(static_cast<GuideType>(guide), 1);
    StartShine(claimShineSequence, claimShine);
    StartShine(continueShineSequence, continueShine);
}

// A button's shine sweeps 0 -> 1 in 1.5 s, rests 2 s, and starts over, for as long as the dialog lives.
void ActivityRankDialog::StartShine(engine::tween::SequencePtr& sequence, const engine::Ref<engine::ui::UIShiny>& shine) {
    // Showing the dialog again must not leave two sequences writing the same shine, so the old one
    // is stopped first.
    if (auto s = std::move(sequence); s && s->IsActive()) s->Kill(false);
    // The setter keeps its own copy of the reference because the tween goes on calling it long
    // after this method has returned.
    auto set = [shine](const float& v) {
        if (shine) shine->effectFactor = v;
    };
    set(0);
    sequence = engine::tween::NewSequence();
    sequence->SetLink(GetGameObject());
    sequence->Append(engine::tween::ToFloat([] { return 0.0f; }, set, 1.0f, 1.5f));  // every sweep from 0
    sequence->AppendInterval(2.0f);
    // One round takes 1.5 + 2 = 3.5 s and repeats without end, so only OnDestroy, a new StartShine
    // or the linked object stops it.
    sequence->SetLoops(-1, engine::tween::LoopType::Restart);
}

void ActivityRankDialog::SetButtons(bool noNetwork) {
    const auto& record = dialogContext ? dialogContext->Activity : nullptr;
    // Three outcomes: while the activity is open both buttons are hidden, once it is over with a
    // reward only claim shows, and once it is over without one only continue shows. No network or
    // no record makes both flags false, which gives the continue button, so the player can still
    // leave by it.
    const bool inCurrent = !noNetwork && record && ActivityHandler::IsCurrActivityOpen(*record);
    const bool rewarded = !noNetwork && record && ActivityHandler::IsReward(*record);
    ShowButton(claimBtn, !inCurrent && rewarded);
    ShowButton(continueBtn, !inCurrent && !rewarded);
    if (auto* rt = rankListRect.Get()) {
        // With the buttons hidden the list takes over their space. It grows by 168 and its centre
        // drops by 84, half of that, so with a centred pivot the top edge stays put: -107 + 305
        // and -191 + 389 both give 198.
        rt->anchoredPosition = {rt->anchoredPosition.x, inCurrent ? -191.0f : -107.0f};
        rt->sizeDelta = {rt->sizeDelta.x, inCurrent ? 778.0f : 610.0f};
    }
}

void ActivityRankDialog::OnGuide() {
    CommonActivityViewMgr::TyrShowActivityDialogByType(ActivityType, ActivityDialogType::ActivityGuideDialog,
                                                       std::make_shared<ActivityGuideContext>(), DialogShowOption::ignoreQueue);
}

void ActivityRankDialog::OnClaim() {
    const auto& record = dialogContext ? dialogContext->Activity : nullptr;
    // Checked again at the tap, because the reward state may have changed since the buttons were
    // last set.
    if (!record || !record->BasicData || !ActivityHandler::IsReward(*record)) {
        engine::Log::Info("不满足领取条件");
        return;
    }
    // LadybugBlitz claims for the activity's current period id; the other types claim for the
    // period id kept in their room data.
    const bool ladybug = record->BasicData->TemplateType == static_cast<int32_t>(ActivityType::LadybugBlitz);
    ActivityMsgHandler::ActivityClaimRoomReq(record->BasicData->ActId,
                                             ladybug ? record->BasicData->Pid.Value() : record->RoomData->ClaimPid.Value());
    // Closes without waiting for the claim's reply, which this dialog does not handle.
    Close();
}

void ActivityRankDialog::OnRankResp(const ws_proto::GeneralMsgData& message) {
    // A page of rows: its block holds them all.
    StackDecoded<response::ActivityRankResp, 16384> decoded;
    if (!decoded.Parse(message.data())) {
        engine::Log::Warning("activityRankResp = null");
        return;
    }
    const auto& resp = *decoded;
    const auto& record = dialogContext ? dialogContext->Activity : nullptr;
    if (!record || !record->BasicData || resp.actid() != record->BasicData->ActId) return;  // another activity's
    if (!rankList) return;
    // Both the rows and the player's own entry are required; a reply with just one of them is
    // handled as missing data below.
    if (resp.rankinfo_size() > 0 && resp.has_self()) {
        auto records = GameplayKit::FromList(resp.actid(), resp.rankinfo(), 0);
        GameplayKit::Sort(records);
        const auto self = GameplayKit::FromInfo(resp.actid(), resp.self(), 0);
        // The own entry is passed as a pointer to a local, so it is valid only during this call.
        rankList->ShowRanks(records, &self);
        return;
    }
    engine::Log::Error("数据错误 可能是超过3个赛季服务器清除数据 DataId = " + resp.actid());
    // Overrides what SetButtons chose, so that the player can leave and cannot claim on a ranking
    // without data. It holds until the next change message or network event sets the buttons
    // again.
    ShowButton(continueBtn, true);
    ShowButton(claimBtn, false);
    rankList->ShowEmpty();
}

void ActivityRankDialog::OnLoading(const RankLoadingChanged& e) {
    if (rankList) rankList->OnLoadingChange(e);
}

void ActivityRankDialog::OnNetwork(const RankNetworkChange& e) {
    // Without network the buttons fall back to continue alone; any other state works them out from
    // the activity again.
    SetButtons(e.state == RankNetworkState::NoNetwork);
    if (rankList) rankList->OnNetworkChange(e);
}

void ActivityRankDialog::Update() {
    refreshTimer += engine::Time::DeltaTime();
    if (refreshTimer < 1) return;
    // Resetting to 0 drops the part above one second, so refreshes come slightly late. The error
    // does not add up, since the time left is always worked out from the server clock.
    refreshTimer = 0;
    RefreshCountDown();
}

void ActivityRankDialog::RefreshCountDown() {
    const auto& record = dialogContext ? dialogContext->Activity : nullptr;
    if (!countDown || !record || !record->BasicData) return;
    // Capped at the largest 32-bit value, so a far-off end time cannot exceed that range when
    // formatted. With an end at 1000 and server time 940, left is 60.
    const int64_t left = std::min<int64_t>(record->BasicData->EndTs.Value() - TimeKit::GetServerTime(),
                                           std::numeric_limits<int32_t>::max());
    // The finished text appears when the time is up and also as soon as a reward is waiting, even
    // if the end time has not been reached.
    const std::string text = left > 0 && !ActivityHandler::IsReward(*record)
                                 ? TimeKit::TimeLeftFormat(left)
                                 : engine::Localization::Get("ui_activity_common_function_time_finish");
    // Compared first so that an unchanged text is not assigned again every second.
    if (countDown->text != text) countDown->text = text;
}

void ActivityRankDialog::Close() {
    if (rankList) rankList->Stop();
    // Taking the callback out of the context makes it run at most once even if Close is called
    // again. It is held in a local and called last, so whatever it opens comes after this dialog
    // has closed.
    auto onClosed = dialogContext ? std::exchange(dialogContext->OnClosed, nullptr) : nullptr;
    Dialog<ActivityRankContext>::Close();
    if (onClosed) onClosed();
}

void ActivityRankDialog::BuildInto(engine::GameObject& root, ActivityRankDialog* dialog) {
    auto* rt = root.AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = {900, 1400};
    auto node = [&root](const char* n) {
        auto* c = engine::GameObject::Create(n, root.GetTransform());
        c->AddComponent<engine::ui::RectTransform>();
        return c;
    };
    auto* osa = node("ActivityRankOSA");
    auto* ort = engine::ui::RectTransform::Of(osa);
    // The height of 610 equals the one SetButtons uses when a button is visible, so the two should
    // be changed together.
    ort->sizeDelta = {800, 610};
    auto* viewport = engine::GameObject::Create("Viewport", osa->GetTransform());
    auto* vp = viewport->AddComponent<engine::ui::RectTransform>();
    // Anchors from corner to corner with no extra size make the viewport fill the list, so it
    // follows when SetButtons changes the height.
    vp->anchorMin = {0, 0};
    vp->anchorMax = {1, 1};
    vp->sizeDelta = {0, 0};
    auto* list = osa->AddComponent<ActivityRankInfoItemAdapterView>();
    list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
    // The row template has to be registered by now, which is why RegisterTemplates takes care of
    // it before the dialogs.
    list->_Params.ItemPrefab = engine::Template::Get(ActivityRankInfoItemAdapterView::kRowTemplate);
    list->netWorkStatePanel = engine::Ref<engine::GameObject>(node("NetWorkState"));
    list->clockPanelNode = engine::Ref<engine::GameObject>(node("ClockPanel"));
    list->loadingNode = engine::Ref<engine::GameObject>(node("Loading"));
    auto* self = ActivityRankInfoItem::Build(root.GetTransform(), "SelfRow");
    list->selfActivityRankInfoItem = engine::Ref<ActivityRankInfoItem>(self);
    dialog->ActivityRankOSA = engine::Ref<engine::GameObject>(osa);
    dialog->rankList = engine::Ref<ActivityRankInfoItemAdapterView>(list);
    dialog->countDown = engine::Ref<engine::ui::Text>(node("CountDown")->AddComponent<engine::ui::Text>());
    dialog->titleText = engine::Ref<engine::ui::Text>(node("Title")->AddComponent<engine::ui::Text>());
    auto button = [&node](const char* n) { return engine::Ref<engine::ui::Button>(node(n)->AddComponent<engine::ui::Button>()); };
    dialog->quitBtn = button("Quit");
    dialog->guideBtn = button("Guide");
    dialog->claimBtn = button("Claim");
    dialog->continueBtn = button("Continue");
    // Only these two buttons get a shine, placed as a child so that the lookup in Awake finds it.
    for (auto* b : {dialog->claimBtn.Get(), dialog->continueBtn.Get()}) {
        auto* shine = engine::GameObject::Create("Shine", b->GetTransform());
        shine->AddComponent<engine::ui::RectTransform>();
        shine->AddComponent<engine::ui::UIShiny>();
    }
}

void ActivityRankDialog::RegisterTemplates() {
    // The row template is registered only if it is not there yet, while the dialogs below are
    // registered on each call. They differ by class and template name.
    if (!engine::Template::IsRegistered(ActivityRankInfoItemAdapterView::kRowTemplate))
        ActivityRankInfoItemAdapterView::RegisterRowTemplate();
    engine::Template::Register("Dialog/LadybugBlitzActivityRankDialog", &Build<LadybugBlitzActivityRankDialog>);
    engine::Template::Register("Dialog/WarehouseFindActivityRankDialog", &Build<WarehouseFindActivityRankDialog>);
    engine::Template::Register("Dialog/BellRoundupActivityRankDialog", &Build<BellRoundupActivityRankDialog>);
    engine::Template::Register("Dialog/LuckyDuckActivityRankDialog", &Build<LuckyDuckActivityRankDialog>);
    engine::Template::Register("Dialog/FeatherShotActivityRankDialog", &Build<FeatherShotActivityRankDialog>);
}
