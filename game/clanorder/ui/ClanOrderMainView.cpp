/*
 * Runs the clan order dialog and its order tab. The dialog switches between the order and ranking
 * views and initialises both on the first selection, before OnSelect. In the order view, LoadData
 * sorts the activity's tasks into the track and the exchange entries, Refresh draws them, and
 * BindStages hands the track's entries to the chest list. Server replies arrive through router
 * subscriptions made in the constructor, pass into track_ and come back to Present as popups, one
 * at a time. Unsubscribe ends those subscriptions and the countdown.
 */
#include "game/clanorder/ui/ClanOrderMainView.h"

#include <algorithm>
#include <climits>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemIcons.h"
#include "game/items/RewardMerge.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/clanorder/ClanOrderSettlement.h"
#include "game/guide/GuideManager.h"
#include "game/clanorder/ui/ClanOrderGuideDialog.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/clanorder/ui/ClanOrderMainRewardItem.h"
#include "game/clanorder/ui/ClanOrderRank.h"
#include "game/clanorder/ui/ClanOrderRewardAdapter.h"
#include "game/items/ui/RewardListDisplay.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/SpineAnimController.h"
#include "game/kit/ui/TabButtonHub.h"
#include "model/Activity.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/general_proto_msg.pb.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace act = Core::Model::Activity;

namespace {
// Same values as the constants of these names in ClanOrderTrack; change both together.
constexpr int32_t kOrderTemplate = 11;
constexpr int32_t kMemberRankTemplate = 10;
constexpr int32_t kExchangeTaskType = 0;
// A successful reply carries errcode 1, so a default 0 counts as refused.
constexpr int32_t kSuccess = 1;

engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::Ref<engine::ui::Text> Label(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Text>(Node(name, parent)->AddComponent<engine::ui::Text>());
}
// Null when the user has no guild data or no guild order.
Core::Model::Social::SocialClanOrderData* OrderData() {
    auto& user = GameData::User();
    return user.guildData && user.guildData->guildOrder ? user.guildData->guildOrder.get() : nullptr;
}
bool HasConfig(const std::string& actId, int32_t taskId, std::shared_ptr<act::TaskDetailConfig>& detail) {
    return ActivityConfigHandler::TryGetTaskDetail(actId, taskId, detail) && detail;
}
}  // namespace

// ---- ClanOrderExchangeItem ----

void ClanOrderExchangeItem::Bind(const ClanOrderExchangeEntry& entry) {
    if (auto* icon = costIcon.Get()) {
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = entry.Icon;
    }
    if (auto* reward = rewardItem.Get()) {
        if (auto* go = reward->GetGameObject()) go->SetActive(entry.Reward.has_value());
        if (entry.Reward) reward->SetItem(*entry.Reward);
    }
}

// ---- ClanOrderMainView ----

std::function<void(const std::vector<public_::Item>&, const std::string&, std::function<void()>)> ClanOrderMainView::ShowRewardBox =
    [](const std::vector<public_::Item>& items, const std::string& title, std::function<void()> closed) {
        RewardPresenter::ShowRewardBox(items, {}, title).Forget();
        if (closed) closed();
    };

// Replies can come from here on, before Init has loaded anything. The track is empty then, so a
// claim reply matches no activity and is ignored. The router's handlers hold a Ref, so a message
// delivered after the view is gone does nothing.
ClanOrderMainView::ClanOrderMainView() {
    engine::Ref<ClanOrderMainView> self(this);
    auto& router = GameMessageRouter::Instance();
    claimSub_ = router.Subscribe("game.activity.claim", [self](const ws_proto::GeneralMsgData& m) {
        if (auto* v = self.Get()) v->OnClaimReply(m);
    });
    settlementSub_ = router.Subscribe("game.guild.rank.settlement", [self](const ws_proto::GeneralMsgData& m) {
        if (auto* v = self.Get()) v->OnRankSettlement(m);
    });
    if (EventBus* bus = ActivityEvents::Bus()) {
        onActivityChange_ = decltype(onActivityChange_)(this, &ClanOrderMainView::OnActivityChange);
        bus->Subscribe<ActivityChange>(onActivityChange_);
        busSubscribed_ = true;
    }
    if (auto* data = OrderData()) {
        onCanClaim_ = decltype(onCanClaim_)(this, &ClanOrderMainView::OnCanClaimChanged);
        data->canClaimPid.Register(onCanClaim_);
        canClaimRegistered_ = true;
    }
    onTick_ = decltype(onTick_)(this, &ClanOrderMainView::ShowCountdown);
    track_.claim = [](const act::LocalActivityData& order, const act::LocalActivityTaskData& task, int32_t stage) {
        if (order.BasicData) ActivityMsgHandler::ActivityClaimTaskReq(*order.BasicData, task, stage);
    };
    // Runs before the claim is sent, while ClaimedProgress still is the old mark; the last
    // threshold is the highest because stages ascend. With 100 claimed and 200 and 300 opened, it
    // animates the range above 100 up to 300.
    track_.playOpen = [this](const std::vector<int64_t>& thresholds) {
        if (thresholds.empty()) return;
        PlayOpenBetween(ClaimedProgress(), thresholds.back());
    };
    track_.present = [this](const PendingClaimReward& reward) { Present(reward); };
}

ClanOrderMainView::~ClanOrderMainView() { Unsubscribe(); }

void ClanOrderMainView::OnDestroy() { Unsubscribe(); }

// Called by both OnDestroy and the destructor. The cleared ids and flags make the second call do
// nothing.
void ClanOrderMainView::Unsubscribe() {
    auto& router = GameMessageRouter::Instance();
    if (claimSub_) router.Unsubscribe("game.activity.claim", claimSub_);
    if (settlementSub_) router.Unsubscribe("game.guild.rank.settlement", settlementSub_);
    claimSub_ = settlementSub_ = 0;
    if (busSubscribed_) {
        if (EventBus* bus = ActivityEvents::Bus()) bus->Unsubscribe<ActivityChange>(onActivityChange_);
        busSubscribed_ = false;
    }
    if (canClaimRegistered_) {
        if (auto* data = OrderData()) data->canClaimPid.UnRegisterEvent(onCanClaim_);
        canClaimRegistered_ = false;
    }
    // Stops the countdown too, as its tick delegate points at this view.
    OnUnSelect();
}

// Rebuilds everything from the current activities, so it can be repeated after each change. It
// ends in track_.Load even with no order activity, which empties the track rather than leaving old
// stages.
void ClanOrderMainView::LoadData() {
    auto order = ActivityMgr::GetActivityDataByTemple(kOrderTemplate);
    auto memberRank = ActivityMgr::GetActivityDataByTemple(kMemberRankTemplate);
    std::shared_ptr<act::LocalActivityTaskData> orderTask;
    exchangeEntries_.clear();
    if (order && order->BasicData) {
        const std::string& actId = order->BasicData->ActId;
        for (const auto& [taskId, task] : order->TaskDict) {
            std::shared_ptr<act::TaskDetailConfig> detail;
            if (!task || !HasConfig(actId, taskId, detail)) continue;
            if (detail->taskType != kExchangeTaskType) {
                // The first task of another type becomes the order task; later ones are ignored.
                if (!orderTask) orderTask = task;
                continue;
            }
            ClanOrderExchangeEntry entry;
            entry.Icon = detail->icon;
            // An exchange shows the first reward of its first stage. The checks come first because
            // front and rewards(0) need an element.
            if (!task->StageInfo.empty() && task->StageInfo.front().rewards_size() > 0) entry.Reward = task->StageInfo.front().rewards(0);
            exchangeEntries_.push_back(std::move(entry));
        }
        if (!orderTask) engine::Log::Warning("clan order: no order task in " + actId);
    }
    track_.Load(order, memberRank, orderTask);
}

void ClanOrderMainView::Init() {
    LoadData();
    if (auto* image = scoreImage.Get()) ItemIcons::SetIcon(image, kTokenItem);
    const auto& memberRank = track_.MemberRank();
    // A RoomClaimPid above 0 sends a room claim with that id; at 0 there is nothing to ask for.
    if (memberRank && memberRank->BasicData && memberRank->RoomData && memberRank->RoomData->RoomClaimPid.Value() > 0)
        ActivityMsgHandler::ActivityClaimRoomReq(memberRank->BasicData->ActId, memberRank->RoomData->RoomClaimPid.Value());
    // OrderData is tested first because CanClaim dereferences the guild order.
    if (OrderData() && ClanOrderSettlement::CanClaim()) ClanOrderSettlement::RequestSettlement();
}

void ClanOrderMainView::OnSelect() { Refresh(); }

// counting_ limits this to a countdown the view itself started, so repeated calls, as from
// Unsubscribe after a tab change, do nothing.
void ClanOrderMainView::OnUnSelect() {
    if (!counting_) return;
    counting_ = false;
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(kCountDownKey);
}

void ClanOrderMainView::BindStages() {
    auto* adapter = rewardAdapter.Get();
    if (!adapter) return;
    adapter->Start();
    adapter->SetItems(track_.Entries());
}

void ClanOrderMainView::Refresh() {
    BindStages();
    // ScrollIndex gives 0 both for no claimed stage and for the first, and neither moves the list.
    // With the first three stages claimed it scrolls to index 2.
    if (auto* adapter = rewardAdapter.Get(); adapter && track_.ScrollIndex() > 0) adapter->ScrollTo(track_.ScrollIndex());
    const auto& task = track_.Task();
    if (auto* t = scoreInfo.Get()) t->text = task ? std::to_string(task->CurProg.Value()) : std::string("0");
    const auto& order = track_.Order();
    if (order && order->BasicData) {
        // Clamped to the countdown's int32 range: an end 500 seconds in the past gives 0 and the
        // finished text, and a far-off end cannot overflow the cast.
        const int64_t left = std::clamp<int64_t>(order->BasicData->EndTs.Value() - TimeKit::GetServerTime(), 0, INT32_MAX);
        if (auto* center = CountDownCenter::DefaultCenter()) {
            center->StartCountDown(int32_t(left), kCountDownKey, onTick_);
            counting_ = true;
        }
        // Draws the first value now instead of waiting for a tick, and does so even when there is
        // no countdown center.
        ShowCountdown(int32_t(left));
    } else if (auto* t = countDown.Get()) {
        t->text = engine::Localization::Get("ui_activity_common_function_time_finish");
    }
    // Stops at the shorter list: five entries and three slots show the first three.
    for (size_t i = 0; i < exchangeEntries_.size() && i < items.size(); ++i)
        if (auto* item = items[i].Get()) item->Bind(exchangeEntries_[i]);
}

void ClanOrderMainView::ShowCountdown(int32_t seconds) {
    if (auto* t = countDown.Get())
        t->text = seconds > 0 ? TimeKit::TimeLeftFormat(seconds) : engine::Localization::Get("ui_activity_common_function_time_finish");
}

int32_t ClanOrderMainView::ClaimUpTo(int64_t threshold) { return track_.ClaimUpTo(threshold); }

// Opens the visible chests whose threshold lies above the first bound and up to the second. A call
// with 100 and 300 opens 200 and 300 but not 100, which was claimed before.
void ClanOrderMainView::PlayOpenBetween(int64_t from, int64_t to) {
    auto* adapter = rewardAdapter.Get();
    if (!adapter) return;
    for (ClanOrderMainRewardItem* cell : adapter->VisibleCells())
        if (cell->Data.Stage.prog() > from && cell->Data.Stage.prog() <= to) cell->PlayOpen();
}

// Chests open on the tap, before the server answers, so a refusal and an accepted order claim both
// end in BindStages, which brings the cells back in line with the task's stages.
void ClanOrderMainView::OnClaimReply(const ws_proto::GeneralMsgData& message) {
    if (message.errcode() != kSuccess) {
        // Refused: the chests opened for it close again, as the task's stages say.
        engine::Log::Warning("clan order: claim refused, error " + std::to_string(message.errcode()));
        if (track_.IsEmpty()) return;
        LoadData();
        BindStages();
        return;
    }
    response::ActivityClaimResp resp;
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Warning("clan order: a claim reply that does not decode");
        return;
    }
    const auto& order = track_.Order();
    // Decided before LoadData, since order refers to the track's own pointer, which LoadData
    // replaces.
    const bool forOrder = order && order->BasicData && resp.actid() == order->BasicData->ActId;
    // The order task is found again: its record may have been replaced.
    if (forOrder) LoadData();
    // Comes after LoadData so that the track rebuilds its entries from the current task, and
    // before BindStages, which hands those entries to the cells.
    track_.OnClaimReply(resp);
    if (forOrder) BindStages();
}

void ClanOrderMainView::OnRankSettlement(const ws_proto::GeneralMsgData& message) {
    if (message.errcode() != kSuccess) {
        engine::Log::Warning("clan order: settlement refused, error " + std::to_string(message.errcode()));
        return;
    }
    response::ActivityClaimResp resp;
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Warning("clan order: a settlement reply that does not decode");
        return;
    }
    track_.OnRankSettlement(resp);
}

void ClanOrderMainView::Present(const PendingClaimReward& reward) {
    // Copied first: reward refers to the front of the track's queue, and shown pops that entry.
    // The default ShowRewardBox calls shown before it returns.
    const std::vector<public_::Item> rewards(reward.Resp.rewards().begin(), reward.Resp.rewards().end());
    engine::Ref<ClanOrderMainView> self(this);
    // A popup may outlive the view, so the callback holds a Ref. Each case has to reach it once,
    // or the queue stops at this reward; a second call would drop the next one.
    auto shown = [self] {
        if (auto* v = self.Get()) v->track_.OnRewardShown();
    };
    switch (reward.Kind) {
        case ClanOrderRewardKind::ClanTask: {
            auto context = std::make_shared<RewardListContext>();
            context->Title = engine::Localization::Get("ui_party_game_general_settle_title_reward");
            context->Items = RewardMerge::MergeRewards(rewards);
            context->onCloseAction = shown;
            RewardListDisplayDialog::RegisterTemplate();
            // No dialog means no close action, so shown is called by hand to keep the queue going.
            if (!DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, "RewardListDisplayDialog")) {
                engine::Log::Warning("clan order: no reward list dialog");
                shown();
            }
            break;
        }
        case ClanOrderRewardKind::ClanMemberRank:
        case ClanOrderRewardKind::ClanRank: {
            const char* title = reward.Kind == ClanOrderRewardKind::ClanRank ? "label_ui_title_tournament_reward"
                                                                              : "label_ui_title_contribution_reward";
            if (ShowRewardBox) ShowRewardBox(rewards, engine::Localization::Get(title), shown);
            else shown();
            break;
        }
    }
}

void ClanOrderMainView::OnActivityChange(const ActivityChange& change) {
    // Other changes are ignored. A new season repeats Init, which also asks again for waiting
    // rewards, and then Refresh draws the new stages.
    if (!change.SeasonUpdate) return;
    Init();
    Refresh();
}

// Runs on a change of canClaimPid, so a reward that becomes claimable while the view exists is
// requested without reopening it. The value is read through CanClaim rather than taken from the
// argument.
void ClanOrderMainView::OnCanClaimChanged(int32_t) {
    if (ClanOrderSettlement::CanClaim()) ClanOrderSettlement::RequestSettlement();
}

ClanOrderMainView* ClanOrderMainView::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* view = root.AddComponent<ClanOrderMainView>();
    view->countDown = Label("CountDown", root);
    view->scoreInfo = Label("Score", root);
    view->scoreImage = engine::Ref<engine::ui::Image>(Node("ScoreIcon", root)->AddComponent<engine::ui::Image>());
    engine::GameObject* listObject = Node("Rewards", root);
    auto* rect = engine::ui::RectTransform::Of(listObject);
    // Equal anchors and a zero pivot fix the list to the lower left corner, so sizeDelta is its
    // real size: 3 cells of 220, thus 660 by 660.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {ClanOrderMainRewardItem::kCellWidth * 3, ClanOrderMainRewardItem::kCellWidth * 3};
    auto* viewport = engine::ui::RectTransform::Of(Node("Viewport", *listObject));
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->sizeDelta = {0, 0};
    auto* adapter = listObject->AddComponent<ClanOrderRewardAdapter>();
    adapter->_Params.viewport = engine::Ref<engine::ui::RectTransform>(viewport);
    adapter->leftPageTurnButtonView = engine::Ref<engine::GameObject>(Node("Left", root));
    adapter->rightPageTurnButtonView = engine::Ref<engine::GameObject>(Node("Right", root));
    view->rewardAdapter = engine::Ref<ClanOrderRewardAdapter>(adapter);
    engine::GameObject* exchange = Node("Exchange", root);
    // These three slots set how many exchange entries Refresh can show.
    for (const char* name : {"Item0", "Item1", "Item2"}) {
        engine::GameObject* slot = Node(name, *exchange);
        auto* item = slot->AddComponent<ClanOrderExchangeItem>();
        item->costIcon = engine::Ref<engine::ui::Image>(Node("Cost", *slot)->AddComponent<engine::ui::Image>());
        engine::GameObject* reward = Node("Reward", *slot);
        auto* cost = reward->AddComponent<ResourceCostItem>();
        // The count text sits on the reward node itself, so hiding that node in Bind hides the
        // number too.
        cost->rewardCount = engine::Ref<engine::ui::Text>(reward->AddComponent<engine::ui::Text>());
        item->rewardItem = engine::Ref<ResourceCostItem>(cost);
        view->items.emplace_back(item);
    }
    return view;
}

// ---- ClanOrderMainDialog ----

void ClanOrderMainDialog::Init() {
    if (auto* hub = tabButtonHub.Get()) hub->Init();
}

// The hub is set up before SelectTab uses it, and the guide comes last, when the order tab has
// already been selected and refreshed.
void ClanOrderMainDialog::Show() {
    Init();
    SelectTab(ClanOrderTab::OrderMain);
    GuideManager::TryRunStep(GuideType::GuildOrder, 1);  // runs only when the guide is due
}

// The first selection of either tab initialises both views, because Init loads what OnSelect
// draws. Each view has its own flag, so one that was absent then is still initialised on a later
// selection.
void ClanOrderMainDialog::SelectTab(ClanOrderTab tab) {
    auto* view = orderView.Get();
    if (view && !viewInitialized_) {
        view->Init();
        viewInitialized_ = true;
    }
    auto* ranks = rankView.Get();
    if (ranks && !rankInitialized_) {
        ranks->Init();
        rankInitialized_ = true;
    }
    // Selecting the current tab again skips OnUnSelect but still runs OnSelect, which refreshes
    // it.
    if (selected_ != tab) {
        if (view && selected_ == ClanOrderTab::OrderMain) view->OnUnSelect();
        if (ranks && selected_ == ClanOrderTab::Ranking) ranks->OnUnSelect();
    }
    selected_ = tab;
    if (auto* hub = tabButtonHub.Get()) hub->Select(int32_t(tab));
    if (view && tab == ClanOrderTab::OrderMain) view->OnSelect();
    if (ranks && tab == ClanOrderTab::Ranking) ranks->OnSelect();
}

void ClanOrderMainDialog::OnButtonShowGuide() {
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::ignoreQueue, kGuideDialog);
}

ClanOrderMainDialog* ClanOrderMainDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<ClanOrderMainDialog>();
    engine::GameObject* tabs = Node("Tabs", root);
    auto* hub = tabs->AddComponent<TabButtonHub>();
    dialog->tabButtonHub = engine::Ref<TabButtonHub>(hub);
    engine::GameObject* order = Node("Order", root);
    dialog->orderView = engine::Ref<ClanOrderMainView>(ClanOrderMainView::Build(*order));
    engine::GameObject* ranking = Node("Ranking", root);
    dialog->rankView = engine::Ref<ClanOrderRankView>(ClanOrderRankView::Build(*ranking));
    // Buttons and contents are paired by index, so both arrays must keep the same order.
    const std::pair<const char*, ClanOrderTab> buttons[] = {{"OrderTab", ClanOrderTab::OrderMain},
                                                            {"RankingTab", ClanOrderTab::Ranking}};
    engine::GameObject* contents[] = {order, ranking};
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* content = contents[i];
        engine::GameObject* button = Node(buttons[i].first, *tabs);
        hub->tabs.emplace_back(button->AddComponent<TabButton>());
        // The Ref makes a click after the dialog is destroyed do nothing; tab is copied because
        // the local array is gone by then.
        ui::MakeButton(*button)->onClick.Add([d = engine::Ref<ClanOrderMainDialog>(dialog), tab = buttons[i].second] {
            if (d) d->SelectTab(tab);
        });
        auto* page = content->AddComponent<TabContent>();
        page->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(content->GetOrAddComponent<engine::ui::CanvasGroup>());
        hub->contents.emplace_back(page);
    }
    ui::AddButton(root, "Guide", dialog, &ClanOrderMainDialog::OnButtonShowGuide);
    return dialog;
}

void ClanOrderMainDialog::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
    // The guide is opened from this dialog's button, so its template is registered along with it.
    ClanOrderGuideDialog::RegisterTemplate();
}
