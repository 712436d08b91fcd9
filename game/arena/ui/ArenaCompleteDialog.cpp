/*
 * Plays the result of a finished battle as one timed, cancellable task: Show resets the fields
 * from the server's reply, then Play runs the banner, the result panel and the score in turn. The
 * steps mostly set plain fields that describe what is visible, and the stage badge and the reward
 * panel are driven directly. The count feeds OnScoreTick, which moves the badge and may open the
 * promotion dialog. A task can outlive the dialog, so it holds a copy of the alive flag and tests
 * it after a wait before touching members. Leaving goes through ClickClose, which closes the
 * dialog and then starts the exit from the battle.
 */
#include "game/arena/ui/ArenaCompleteDialog.h"

#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ArenaState.h"
#include "game/kit/AudioController.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/arena/ui/ArenaBattleInfoDialog.h"
#include "game/arena/ui/ArenaBattleMainUI.h"
#include "game/arena/ui/ArenaEndRewardPanel.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

// Without a context this is a shared empty reply, so callers read zeros and an empty item list and
// need no null check.
const response::ArenaFinishResp& ArenaCompleteDialog::Reply() const {
    static const response::ArenaFinishResp kNone;
    return dialogContext ? dialogContext->Result : kNone;
}

void ArenaCompleteDialog::Show() {
    ResetView();
    // The earlier run is cancelled before its source is replaced, so two runs do not write the
    // same fields.
    if (sequence_) sequence_->Cancel();
    sequence_.emplace();
    Play(sequence_->Token()).Forget();
}

// Must run before Play, which relies on rewards, victoryIcon and the hidden flags set here.
void ArenaCompleteDialog::ResetView() {
    rewards.clear();
    for (const auto& item : Reply().item())
        if (item.type() != 4) rewards.push_back(item);
    bannerShown = true;
    resultShown = stageShown = scoreShown = rewardPanelShown = bottomShown = promotionShown = false;
    bubbleShown = true;
    scoreTextFromY = 0;
    promotionFrame = -1;
    // Only 1 counts as a victory; other values, including the 0 of an empty reply, show the
    // defeat.
    const bool victory = Reply().winstate() == 1;
    victoryIcon = victory;
    // A loss already carries its minus from to_string, so only the victory adds a sign: 25 gives
    // "+25", -18 gives "-18".
    scoreText = (victory ? "+" : "") + std::to_string(Reply().scorechange());
    defeatGradient = !victory;  // the change label's look on a defeat
    lastCounted = Reply().beforescore();
    stageName.clear();
}

// The local copy of alive_ keeps the flag readable after the dialog is destroyed. Each step may
// suspend, so the flag is tested before the next member call. Cancellation arrives as an exception
// from a wait and ends the run quietly.
engine::Task<void> ArenaCompleteDialog::Play(engine::CancellationToken token) {
    auto alive = alive_;
    try {
        co_await PlayFinishBanner(token);
        if (!*alive) co_return;
        co_await PlayResult(token);
        if (!*alive) co_return;
        co_await PlayScore(token);
    } catch (const engine::OperationCanceledException&) {
    }
}

engine::Task<void> ArenaCompleteDialog::PlayFinishBanner(engine::CancellationToken token) {
    AudioController::Instance().PlayOneShotSfx("SFX_Common_Start", 1.f);
    co_await engine::Delay(kBannerSeconds, engine::DelayType::Scaled, token);
}

engine::Task<void> ArenaCompleteDialog::PlayResult(engine::CancellationToken token) {
    AudioController::Instance().FadeOutMusic();
    if (auto* screen = ArenaBattleMainUI::Current()) screen->HideAll();
    bannerShown = false;
    resultShown = true;
    AudioController::Instance().PlayOneShotSfx(victoryIcon ? "arena_victory" : "arena_defeat", 1.f);
    // Both times count from Show: 2.2 - 0.8 leaves 1.4 s here, so the score starts 2.2 s after the
    // banner did. The delays use scaled time and stretch or shrink with the time scale.
    co_await engine::Delay(kScoreStart - kBannerSeconds, engine::DelayType::Scaled, token);
}

// The stage badge counts from the old to the new score while the rewards pop in; the bottom
// prompt follows the count, or the rewards when the score did not change.
engine::Task<void> ArenaCompleteDialog::PlayScore(engine::CancellationToken token) {
    // This step waits several times itself, so it needs its own copy of the flag; the check in
    // Play covers only the time before it starts.
    auto alive = alive_;
    // A copy, not a reference: the values must stay valid across the waits even if the context
    // goes away.
    const response::ArenaFinishResp reply = Reply();
    stageShown = true;
    rewardPanelShown = !rewards.empty();
    stageItem.ShowProgress(reply.beforescore(), true);
    const auto oldStage = ArenaState::GetStage(reply.beforescore());
    stageName = oldStage ? StageDisplay::DisplayName(*oldStage) : std::string();
    // Nothing waits for the panel here, so the rewards appear while the score counts.
    if (auto* panel = rewardPanel.Get()) panel->PlayRewards(rewards);
    // With no change there is no count, so OnScoreTick never runs and no promotion can open.
    if (reply.scorechange() == 0) {
        // The strip's reveal: 0.5 s, then 0.3 s per reward.
        const double reveal = rewards.empty() ? 0.0 : 0.5 + 0.3 * double(rewards.size());
        // Three rewards wait 0.5 + 0.9 = 1.4 s; with no rewards the prompt comes at once.
        if (reveal > 0) co_await engine::Delay(reveal, engine::DelayType::Scaled, token);
        if (*alive) ShowBottomWithoutScore();
        co_return;
    }
    PlayScoreText();
    co_await engine::Delay(kCountDelay, engine::DelayType::Scaled, token);
    const double from = reply.beforescore(), to = reply.afterscore();
    double elapsed = 0;
    // NextFrame gets no token, so both the cancellation and the alive flag are tested by hand
    // before members are used again.
    while (*alive && elapsed < kCountSeconds) {
        co_await engine::NextFrame();
        if (!*alive || token.IsCancellationRequested()) co_return;
        elapsed += engine::Time::DeltaTime();
        // The cap makes the last tick evaluate the ease at exactly 1, even when a long frame
        // overshoots 1.2 s. After 0.6 s, t is 0.5.
        const float t = float(std::min(1.0, elapsed / kCountSeconds));
        OnScoreTick(float(from + (to - from) * engine::tween::Evaluate(engine::tween::kDefaultEase, t)));
    }
    if (*alive) ShowBottom();
}

// The start offset is -60 on a victory and +60 on a defeat, relative to the label's resting place.
void ArenaCompleteDialog::PlayScoreText() {
    scoreShown = true;
    scoreTextFromY = victoryIcon ? -kScoreTextOffset : kScoreTextOffset;
}

void ArenaCompleteDialog::ShowBottom() { bottomShown = true; }

void ArenaCompleteDialog::ShowBottomWithoutScore() {
    ShowBottom();
    scoreShown = bubbleShown = false;
}

// Called once per frame of the count. The value is cut toward zero, so 1199.9 still counts as 1199
// and does not reach a stage that starts at 1200.
void ArenaCompleteDialog::OnScoreTick(float value) {
    const int32_t s = int32_t(std::trunc(value));
    lastCounted = s;
    stageItem.RefreshProgress(s);
    // The badge above is refreshed on every tick; what follows runs until the promotion has opened
    // once.
    if (promotionShown || !dialogContext) return;
    const auto& reply = dialogContext->Result;
    const auto oldStage = ArenaState::GetStage(reply.beforescore());
    const auto newStage = ArenaState::GetStage(reply.afterscore());
    if (!oldStage || !newStage) return;  // a score no stage holds: no promotion
    // The count is compared with the start of the final stage, so stages passed on the way open
    // nothing. Going from 1180 to 1230 with stage starts 1000 and 1200, the first tick at 1200 or
    // more passes. Staying in a stage or dropping to a lower one fails the second test.
    if (s < newStage->start || oldStage->start >= newStage->start) return;
    // Set before the dialog opens so that the remaining ticks do not open it again.
    promotionShown = true;
    stageName = StageDisplay::DisplayName(*newStage);
    promotionFrame = engine::Time::FrameCount();
    auto context = std::make_shared<ArenaPromotionContext>();
    // Covers the whole change from before to after, not the value counted so far; the count goes
    // on while the promotion is open.
    context->Promotion = ArenaScoreChange::Between(reply.beforescore(), reply.afterscore());
    context->Promotion.rewards = ArenaState::GetPeriodRewards(reply.afterscore());
    DialogUtil::ShowDialog<ArenaStagePromotionDialog>(context, DialogShowOption::kStack);
}

void ArenaCompleteDialog::Build(engine::GameObject& root) {
    auto* dialog = root.AddComponent<ArenaCompleteDialog>();
    auto* strip = engine::GameObject::Create("RewardPanel", root.GetTransform());
    auto* panel = strip->AddComponent<ArenaEndRewardPanel>();
    // Registered first so that the Get on the next line has a template to return.
    ArenaEndRewardPanel::RegisterRewardTemplate();
    panel->rewardTemplate = engine::Template::Get(ArenaEndRewardPanel::kRewardTemplate);
    panel->scrollContent = engine::Ref<engine::Transform>(engine::GameObject::Create("Content", strip->GetTransform())->GetTransform());
    dialog->rewardPanel = engine::Ref<ArenaEndRewardPanel>(panel);
    ui::AddButton(root, "Close", dialog, &ArenaCompleteDialog::ClickClose);
    ui::AddButton(root, "BattleDetail", dialog, &ArenaCompleteDialog::ClickBattleDetail);
    ui::AddButton(root, "BubblePos", dialog, &ArenaCompleteDialog::ShowBubble);
}

void ArenaCompleteDialog::ClickBattleDetail() {
    auto context = std::make_shared<ArenaBattleInfoContext>();
    // The reply is copied into the new context, so the details do not depend on this dialog
    // staying open. Without a context they show an empty reply.
    if (dialogContext) context->Result = dialogContext->Result;
    DialogUtil::ShowDialog<ArenaBattleInfoDialog>(context, DialogShowOption::kToast);
}

void ArenaCompleteDialog::ClickClose() {
    Close();
    // ExitBattle is static and not awaited, so it can run on after this dialog is gone.
    ArenaBattleService::ExitBattle().Forget();
}

void ArenaCompleteDialog::Close() {
    Dialog<ArenaCompleteContext>::Close();
    // Stops a count still running when the player closes early; the reset leaves no source behind
    // until the next Show makes one.
    if (sequence_) sequence_->Cancel();
    sequence_.reset();
}

// The flag drops before the cancel, so a task that resumes during or after it already sees the
// dialog as gone.
void ArenaCompleteDialog::OnDestroy() {
    *alive_ = false;
    if (sequence_) sequence_->Cancel();
    Dialog<ArenaCompleteContext>::OnDestroy();
}
