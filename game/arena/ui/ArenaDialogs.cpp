/*
 * Runs the arena hub and the dialog that presents a season's claimed rewards. The hub listens for
 * arena syncs, claim replies and reward state changes from Awake to OnDestroy; Show binds the tab
 * pages, refreshes the header and hides the home interface until Close. A reward state of 1 sends
 * the claim, and its successful reply opens the season end dialog with the decoded message as
 * context. That dialog builds its reward items hidden, then a cancellable task reveals them, swaps
 * the badge to the new stage and at last unlocks the continue button. Most views are optional
 * references, tested before use.
 */
#include "game/arena/ui/ArenaDialogs.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/RedDotService.h"
#include "game/app/GameMessageRouter.h"
#include "game/arena/ArenaState.h"
#include "game/guide/GuideManager.h"
#include "game/app/GameData.h"
#include "game/kit/AudioController.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/arena/ui/ArenaBattleReportDialog.h"
#include "game/arena/ui/ArenaEndRewardPanel.h"
#include "game/arena/ui/ArenaGuideDialogs.h"
#include "game/arena/ui/ArenaLayoutDialog.h"
#include "game/arena/ui/ArenaMatchSelectionDialog.h"
#include "game/arena/ui/ArenaStageRewardInfoDialog.h"
#include "game/arena/ui/ArenaWidgets.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/TabButtonHub.h"
#include "engine/ui/Button.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "model/DrawArena.h"
#include "model/UserData.h"
#include "ui/dialogs/DialogUtil.h"
#include "engine/ui/Text.h"

// Pairs with OnDestroy, not with Close: the subscription ids and info_ must be kept until then to
// undo what is registered here.
void ArenaRankDialog::Awake() {
    syncSub_ = GameMessageRouter::Instance().Subscribe(ArenaState::kSyncEvent,
                                                       [this](const ws_proto::GeneralMsgData& m) { OnArenaSync(m); });
    claimSub_ = GameMessageRouter::Instance().Subscribe(ArenaState::kClaimReplyEvent,
                                                        [this](const ws_proto::GeneralMsgData& m) { OnPeriodClaim(m); });
    // Holding the shared pointer ensures that OnDestroy unregisters from the same object, even if
    // the user data points to another one by then.
    info_ = GameData::User().arenaInfo;
    info_->rwdState.Register(engine::Delegate<void(int32_t)>(this, &ArenaRankDialog::OnRewardStateChanged));
}

void ArenaRankDialog::OnDestroy() {
    GameMessageRouter::Instance().Unsubscribe(ArenaState::kSyncEvent, syncSub_);
    GameMessageRouter::Instance().Unsubscribe(ArenaState::kClaimReplyEvent, claimSub_);
    // Unbinds only if RefreshHeader really bound a dot.
    if (redDotBound_) RedDotService::Instance().Unbind(RedDotPaths::ArenaReport);
    redDotBound_ = false;
    // The delegate is built anew from the same object and method, which is what identifies the
    // registration; info_ is null if Awake never ran.
    if (info_) info_->rwdState.UnRegisterEvent(engine::Delegate<void(int32_t)>(this, &ArenaRankDialog::OnRewardStateChanged));
    info_.reset();
    Dialog<DialogContext>::OnDestroy();
}

void ArenaRankDialog::Show() {
    // Comes before RefreshHeader, which selects the season tab: the page listeners and the self
    // row listener have to be in place by then.
    InitPanels();
    RefreshHeader();
    SetMainUiHidden(true);
    GuideManager::TryRunStep(GuideType::Arena, 1);  // runs only when the guide is due
}

void ArenaRankDialog::Close() {
    Dialog<DialogContext>::Close();
    // Undoes the hiding done in Show; without it the home interface would stay hidden after the
    // hub closes.
    SetMainUiHidden(false);
}

void ArenaRankDialog::SetMainUiHidden(bool hidden) {
    // Does nothing when the current canvas is missing or of another kind.
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->SetHidden(hidden);
}

namespace {
// The page's "List" object, or none.
engine::Transform* ListOf(engine::Transform* page) { return page ? page->Find("List") : nullptr; }
// The row template, or none when it is not registered.
engine::Template RowOf(const char* name) { return engine::Template::IsRegistered(name) ? engine::Template::Get(name) : engine::Template(); }
}  // namespace

// Wires buttons, pages and lists once. The flag is set only after a hub was found, so a call
// without one leaves the work to a later Show; without the flag each Show would add another set of
// listeners.
void ArenaRankDialog::BindPages() {
    auto* hub = tabButtonHub.Get();
    if (pagesBound_ || !hub) return;
    pagesBound_ = true;
    // The button's position becomes the tab value through the cast, so the authored order must
    // match ArenaRankTab: 0 season, 1 world.
    for (size_t i = 0; i < hub->tabs.size(); ++i)
        if (auto* tab = hub->tabs[i].Get())
            if (auto* button = tab->GetGameObject()->GetComponent<engine::ui::Button>())
                button->onClick.Add([this, i] { SelectTab(ArenaRankTab(i)); });
    // Gives null for an index past the authored pages, so a hub with fewer pages just skips that
    // part.
    auto page = [hub](size_t i) { return i < hub->contents.size() ? hub->contents[i].Get() : nullptr; };
    if (auto* season = page(0)) {
        seasonPanel.BindList(ListOf(season->GetTransform()), RowOf(kPlayerRow), kRowHeight);
        // The panel is marked as showing before Init starts its list; leaving the page clears the
        // mark again.
        season->onSelect.AddPersistentListener([this] {
            seasonPanel.SetShowing(true);
            seasonPanel.Init();
        });
        season->onUnSelect.AddPersistentListener([this] { seasonPanel.SetShowing(false); });
    }
    if (auto* world = page(1)) {
        // The world page holds a second hub for players and clans. The comparison keeps the outer
        // hub from being wired as its own inner one.
        if (auto* inner = world->GetComponentInChildren<TabButtonHub>(true); inner && inner != hub) {
            worldPanel.tabButtonHub = engine::Ref<TabButtonHub>(inner);
            auto inside = [inner](size_t i) { return i < inner->contents.size() && inner->contents[i] ? inner->contents[i]->GetTransform() : nullptr; };
            const engine::Template worldRow = RowOf(kWorldPlayerRow);
            // Falls back to the plain player row when the world row is not registered.
            worldPanel.worldRankPlayerPanel.BindList(ListOf(inside(0)), worldRow.IsValid() ? worldRow : RowOf(kPlayerRow), kRowHeight);
            worldPanel.worldGuildRankPanel.BindList(ListOf(inside(1)), RowOf(kClanRow), kRowHeight);
            // These buttons switch only the inner hub; the hub's currentTab stays on the world
            // tab.
            for (size_t i = 0; i < inner->tabs.size(); ++i)
                if (auto* tab = inner->tabs[i].Get())
                    if (auto* button = tab->GetGameObject()->GetComponent<engine::ui::Button>())
                        button->onClick.Add([inner, i] { inner->Select(int(i)); });
            // Follows the list and hub assignments above, since it works on the panel they fill.
            worldPanel.BindContents();
            worldPanel.Init();
        }
        // Wired even without an inner hub, so the world panel still hears when its page is shown
        // or left.
        world->onSelect.AddPersistentListener([this] { worldPanel.Show(); });
        world->onUnSelect.AddPersistentListener([this] { worldPanel.Hide(); });
    }
}

// Pages and listeners are set before the tab bar's Init, so that a selection made there already
// finds them.
void ArenaRankDialog::InitPanels() {
    BindPages();
    // Both panels share one listener, so the player's own row shows whichever rank reply came
    // last.
    auto listener = [this](const response::GameplayRankResp* reply) { ShowSelfRow(reply); };
    seasonPanel.SetRankRespListener(listener);
    worldPanel.SetRankRespListener(listener);
    if (auto* bar = tabButtonHub.Get()) bar->Init();
    if (auto* tickets = arenaTicketDisplayItem.Get()) {
        tickets->SetResource(ArenaState::kTicketKey);
        tickets->RefreshAll();
    }
    // Covers a reward already waiting when the hub opens; OnRewardStateChanged handles a state
    // that turns to 1 later.
    if (ArenaState::ArenaInfo().rwdState.Value() == 1) ArenaState::ClaimPeriodReward();
}

// Runs on Show and again on every arena sync, so a sync also brings the hub back to the season
// tab.
void ArenaRankDialog::RefreshHeader() {
    if (auto* bar = tabButtonHub.Get()) bar->Init();
    const auto& info = ArenaState::ArenaInfo();
    careerType = info.mainCareerType;
    // Without a period the end time is 0.
    careerEnd = info.arenaPeriod ? info.arenaPeriod->offTime : 0;
    if (auto* career = arenaCareer.Get()) career->SetData(ArenaCareerData{careerType, careerEnd});
    SelectTab(ArenaRankTab::ArenaSeason);
    const int32_t streak = ArenaState::GetLastPeriodStreak();
    // A single win is not a streak: 1 hides the tip, 2 shows it. The text is formatted either way.
    winStreakShown = streak > 1;
    tipsText = engine::Format(engine::Localization::Get(kStreakText), streak);
    if (auto* tip = winStreakTips.Get()) tip->SetActive(winStreakShown);
    if (auto* label = tipsLabel.Get()) label->text = tipsText;
    if (auto* dot = redDot.Get()) {
        RedDotService::Instance().Bind(RedDotPaths::ArenaReport, nullptr, dot);
        redDotBound_ = true;
    }
    // The state is kept in the field even when no button is authored.
    startBtnShown = ArenaState::IsInActivePeriod();
    if (auto* start = startBtn.Get()) start->SetActive(startBtnShown);
    // Called directly as well as through the page's onSelect, so the season list also loads
    // without a tab bar.
    seasonPanel.Init();
}

// The tab is recorded even when no bar exists to show it.
void ArenaRankDialog::SelectTab(ArenaRankTab tab) {
    currentTab = tab;
    if (auto* bar = tabButtonHub.Get()) bar->Select(int32_t(tab));
}

// A null reply hides the row but leaves the last data in selfRow.
void ArenaRankDialog::ShowSelfRow(const response::GameplayRankResp* reply) {
    selfRowShown = reply != nullptr;
    if (reply) selfRow = reply->self();
    if (auto* row = selfContent.Get()) {
        row->SetIsSelf(true);
        row->GetGameObject()->SetActive(selfRowShown);
        if (reply) {
            // The row keeps a pointer, so it must point at the dialog's own copy; the reply is
            // only lent for this call.
            row->Data = &selfRow;
            row->ShowData(&selfRow);
        }
    }
}

// The message itself is not read: the header takes its values from ArenaState, and the season list
// is loaded again.
void ArenaRankDialog::OnArenaSync(const ws_proto::GeneralMsgData&) {
    RefreshHeader();
    seasonPanel.Reload();
}

void ArenaRankDialog::OnPeriodClaim(const ws_proto::GeneralMsgData& message) {
    // An errcode of 1 means success here; other replies are dropped without a dialog.
    if (message.errcode() != 1) return;
    auto context = std::make_shared<ArenaSeasonEndContext>();
    if (!context->Claim.ParseFromString(message.data())) {
        engine::Log::Error("arena: the period claim reply does not decode");
        return;
    }
    DialogUtil::ShowDialog<ArenaSeasonEndDialog>(context, DialogShowOption::kToast);
}

void ArenaRankDialog::OnRewardStateChanged(int32_t state) {
    // Other states need no action; the claim's answer comes back through OnPeriodClaim.
    if (state == 1) ArenaState::ClaimPeriodReward();
}

// Puts the dialog into its starting state, old stage and old score with the prompt locked, then
// starts the timeline.
void ArenaSeasonEndDialog::Show() {
    if (!dialogContext) return;
    const auto& reply = dialogContext->Claim;
    change = ArenaScoreChange::Between(reply.oldscore(), reply.newscore());
    rewards.assign(reply.rewards().begin(), reply.rewards().end());
    stageItem.ShowChangeStart(change, true);
    stageItem.sliderText = std::to_string(change.oldScore);
    revealed = 0;
    SetContinueClickable(false);
    if (auto* prompt = continueObj.Get()) prompt->SetActive(false);
    swapped = false;
    revealTimes.clear();
    // -1 marks that the swap has not happened yet.
    swapTime = -1;
    // The earlier run is stopped before MakeRewardItems destroys the items it may still be
    // revealing. The new items must exist before PlayShow starts.
    if (sequence_) sequence_->Cancel();
    MakeRewardItems();
    sequence_.emplace();
    PlayShow(sequence_->Token()).Forget();
}

void ArenaSeasonEndDialog::MakeRewardItems() {
    // An item whose object is already gone gives null and is skipped.
    for (auto& item : items)
        if (auto* view = item.Get()) engine::Destroy(view->GetGameObject());
    items.clear();
    ArenaEndRewardPanel::RegisterRewardTemplate();
    const engine::Template row = engine::Template::Get(ArenaEndRewardPanel::kRewardTemplate);
    // Without an authored content object the items hang directly under the dialog.
    engine::Transform* parent = rewardContent ? rewardContent.Get() : GetTransform();
    for (const auto& reward : rewards) {
        engine::GameObject* go = engine::Instantiate(row, parent);
        auto* view = go ? go->GetComponent<RewardDisplayItem>() : nullptr;
        // Stops instead of skipping, so items[i] always belongs to rewards[i]. The list may end up
        // shorter than the rewards, which RevealReward allows for.
        if (!view) break;
        view->SetItem(reward);
        // Stays hidden until RevealReward activates it.
        go->SetActive(false);
        items.emplace_back(view);
    }
}

// The sound plays even when the reward has no item to show.
void ArenaSeasonEndDialog::RevealReward(size_t index) {
    AudioController::Instance().PlayOneShotSfx(kRewardSound, 1.f);
    auto* view = index < items.size() ? items[index].Get() : nullptr;
    if (!view) return;
    engine::Transform* t = view->GetTransform();
    // Shrunk before it is activated, so the item never appears at full size ahead of its pop.
    t->SetLocalScale({0.1f, 0.1f, 0.1f});
    view->GetGameObject()->SetActive(true);
    // The pop takes 0.1 + 0.0333 + 0.1 = 0.2333 s. Reveals start 0.1 s apart, so neighbouring pops
    // overlap.
    auto pop = engine::tween::NewSequence();
    pop->Append(engine::tween::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.1f));
    pop->AppendInterval(0.0333f);
    pop->Append(engine::tween::DOScale(t, {1, 1, 1}, 0.1f));
    // Ties the animation to the item, so it does not go on with a transform destroyed in the
    // meantime.
    pop->SetLink(view->GetGameObject());
}

// The timeline in scaled time. With three rewards they appear at 0.3333, 0.4333 and 0.5333 s, the
// badge swaps at 1.2 s, the new score shows at about 1.3333 s, the prompt at 1.6667 s and the
// button works from 2 s. The copied flag is tested after waits, before members are used.
engine::Task<void> ArenaSeasonEndDialog::PlayShow(engine::CancellationToken token) {
    auto alive = alive_;
    try {
        co_await engine::Delay(0.3333, engine::DelayType::Scaled, token);  // the badge's entrance
        for (size_t i = 0; i < rewards.size(); ++i) {
            if (!*alive) co_return;
            ++revealed;
            revealTimes.push_back(engine::Time::GameTime());
            RevealReward(i);
            // No gap follows the last reward; the 0.5 s below starts from its reveal.
            if (i + 1 < rewards.size()) co_await engine::Delay(0.1, engine::DelayType::Scaled, token);
        }
        co_await engine::Delay(0.5, engine::DelayType::Scaled, token);
        // No flag test is needed between these two waits, since no member is touched there.
        co_await engine::Delay(0.1667, engine::DelayType::Scaled, token);  // the icon fades to half
        if (!*alive) co_return;
        swapped = true;
        swapTime = engine::Time::GameTime();
        // Only the icon changes now; the bar and the score text follow after the pop.
        stageItem.ShowStageIcon(change.newStage.get());
        co_await engine::Delay(0.1334, engine::DelayType::Scaled, token);  // the pop
        if (!*alive) co_return;
        stageItem.ShowProgressInStage(change.newScore, change.newStage.get());
        stageItem.sliderText = std::to_string(change.newScore);
        co_await engine::Delay(0.3333, engine::DelayType::Scaled, token);
        if (!*alive) co_return;
        // The prompt is visible for 0.3333 s before it accepts a click.
        if (auto* prompt = continueObj.Get()) prompt->SetActive(true);
        co_await engine::Delay(0.3333, engine::DelayType::Scaled, token);  // the prompt's scale-up
        if (!*alive) co_return;
        SetContinueClickable(true);
    } catch (const engine::OperationCanceledException&) {
    }
}

// Keeps the flag and the button in step. The flag is the one OnContinueClick trusts, so the lock
// also holds without an authored button.
void ArenaSeasonEndDialog::SetContinueClickable(bool clickable) {
    continueClickable = clickable;
    if (auto* button = continueButton.Get()) button->interactable = clickable;
}

void ArenaSeasonEndDialog::OnContinueClick() {
    if (continueClickable) Close();
}

void ArenaSeasonEndDialog::Close() {
    Dialog<ArenaSeasonEndContext>::Close();
    // Ends a show that is still running, so it reveals nothing more after the dialog has closed.
    if (sequence_) sequence_->Cancel();
    sequence_.reset();
}

// As the flag is false before the cancel, a resumed PlayShow leaves without touching the destroyed
// dialog.
void ArenaSeasonEndDialog::OnDestroy() {
    *alive_ = false;
    if (sequence_) sequence_->Cancel();
    Dialog<ArenaSeasonEndContext>::OnDestroy();
}

// The openers from here on pass nullptr as the context, so no hub data is handed to the dialog
// that opens.
void ArenaRankDialog::OnStageRewardClick() { DialogUtil::ShowDialog<ArenaStageRewardInfoDialog>(nullptr); }

void ArenaRankDialog::OnGuideClick() { DialogUtil::ShowDialog<ArenaGuideDialog>(nullptr, DialogShowOption::kToast); }

void ArenaRankDialog::OnGotoSelectEnemyClick() {
    DialogUtil::ShowDialog<ArenaMatchSelectionDialog>(nullptr, DialogShowOption::kToast);
}

void ArenaRankDialog::OnGotoFormationClick() { DialogUtil::ShowDialog<ArenaLayoutDialog>(nullptr); }

void ArenaRankDialog::ClickFightReport() {
    DialogUtil::ShowDialog<ArenaBattleReportDialog>(nullptr, DialogShowOption::kToast);
}
