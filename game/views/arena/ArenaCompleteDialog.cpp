/*
 * Plays the result of an arena battle as a timed sequence: sound, rewards, a counting score and
 * finally the bottom part. Show resets the visible state and starts Play, which drives OnScoreTick
 * once per frame while the score counts, and that in turn may open the promotion dialog. The
 * cancellation source in sequence_ ends a running Play on a new Show, on Close and on destruction,
 * while alive_ tells a resumed Play whether the dialog still exists.
 */
#include "game/views/arena/ArenaCompleteDialog.h"

#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "game/classes2/arena/ArenaBattleService.h"
#include "game/classes3/rules/ArenaState.h"
#include "game/features/audio/AudioController.h"
#include "game/views/arena/ArenaBattleInfoDialog.h"
#include "game/views/arena/ArenaBattleMainUI.h"
#include "game/views/arena/ArenaEndRewardPanel.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "ui/dialogs/DialogUtil.h"

void ArenaCompleteDialog::Show() {
    if (auto* screen = ArenaBattleMainUI::Current()) screen->HideAll();
    const auto& reply = dialogContext ? dialogContext->Result : response::ArenaFinishResp();
    rewards.clear();
    for (const auto& item : reply.item())
        if (item.type() != 4) rewards.push_back(item);
    // Everything is reset here because a second Show on the same dialog must not inherit the flags
    // of the last result.
    scoreShown = rewardPanelShown = bottomShown = promotionShown = false;
    bubbleShown = true;
    promotionFrame = -1;
    const bool victory = reply.winstate() == 1;
    // Only a victory needs a sign added: a change of 12 reads +12, while a loss of 8 already reads
    // -8.
    scoreText = (victory ? "+" : "") + std::to_string(reply.scorechange());
    defeatGradient = !victory;
    lastCounted = reply.beforescore();
    // A sequence still running from an earlier Show is cancelled first, or two would write the
    // same fields.
    if (sequence_) sequence_->Cancel();
    sequence_.emplace();
    Play(sequence_->Token()).Forget();
}

engine::Task<void> ArenaCompleteDialog::Play(engine::CancellationToken token) {
    // This copy of the shared flag lives in the coroutine, so it can be read after the dialog is
    // gone. It must be checked after each wait, before a member is touched.
    auto alive = alive_;
    // The reply is copied so that the sequence does not depend on the context across its waits.
    const response::ArenaFinishResp reply = dialogContext ? dialogContext->Result : response::ArenaFinishResp();
    try {
        AudioController::Instance().PlayOneShotSfx("SFX_Common_Start", 1.f);
        co_await engine::Delay(0.8, engine::DelayType::Scaled, token);
        if (!*alive) co_return;
        AudioController::Instance().PlayOneShotSfx(reply.winstate() == 1 ? "arena_victory" : "arena_defeat", 1.f);
        // The 0.8 s already waited are subtracted, so the score part begins kScoreStart seconds
        // after the start.
        co_await engine::Delay(kScoreStart - 0.8, engine::DelayType::Scaled, token);
        if (!*alive) co_return;
        // PlayScore
        rewardPanelShown = !rewards.empty();
        if (auto* panel = rewardPanel.Get()) panel->PlayRewards(rewards);
        stageItem.ShowProgress(reply.beforescore(), true);
        const bool changed = reply.scorechange() != 0;
        scoreShown = changed;
        if (!changed) {
            // The bottom without the score once the rewards have popped (0.5 s, then 0.3 s each).
            const double reveal = rewards.empty() ? 0.0 : 0.5 + 0.3 * double(rewards.size());
            if (reveal > 0) co_await engine::Delay(reveal, engine::DelayType::Scaled, token);
            if (!*alive) co_return;
            scoreShown = bubbleShown = false;
            bottomShown = true;
            co_return;
        }
        co_await engine::Delay(kCountDelay, engine::DelayType::Scaled, token);
        const double from = reply.beforescore(), to = reply.afterscore();
        double elapsed = 0;
        while (*alive && elapsed < kCountSeconds) {
            co_await engine::NextFrame();
            // NextFrame is not given the token, so cancellation is checked by hand here.
            if (!*alive || token.IsCancellationRequested()) co_return;
            elapsed += engine::Time::DeltaTime();
            // The clamp makes the last tick land exactly at the end of the easing, even when a
            // long frame overshoots the count time.
            const float t = float(std::min(1.0, elapsed / kCountSeconds));
            OnScoreTick(float(from + (to - from) * engine::tween::Evaluate(engine::tween::kDefaultEase, t)));
        }
        if (!*alive) co_return;
        bottomShown = true;
    } catch (const engine::OperationCanceledException&) {
    }
}

void ArenaCompleteDialog::OnScoreTick(float value) {
    // Truncation keeps a climbing score from showing a point before it is reached: 199.7 still
    // counts as 199.
    const int32_t s = int32_t(std::trunc(value));
    lastCounted = s;
    stageItem.RefreshProgress(s);
    if (promotionShown || !dialogContext) return;
    const auto& reply = dialogContext->Result;
    const auto oldStage = ArenaState::GetStage(reply.beforescore());
    const auto newStage = ArenaState::GetStage(reply.afterscore());
    if (!oldStage || !newStage) return;  // a score no stage holds: no promotion
    // The promotion waits until the counter reaches the start of the new stage, and a fall or an
    // unchanged stage never triggers it. With stages starting at 100 and 200, a climb from 180 to
    // 230 opens it on the first tick at or above 200.
    if (s < newStage->start || oldStage->start >= newStage->start) return;
    // Set before the dialog opens, so the remaining ticks of this count do not open another.
    promotionShown = true;
    promotionFrame = engine::Time::FrameCount();
    auto context = std::make_shared<ArenaPromotionContext>();
    context->Promotion = ArenaScoreChange::Between(reply.beforescore(), reply.afterscore());
    context->Promotion.rewards = ArenaState::GetPeriodRewards(reply.afterscore());
    DialogUtil::ShowDialog<ArenaStagePromotionDialog>(context, DialogShowOption::kStack);
}

void ArenaCompleteDialog::Build(engine::GameObject& root) {
    auto* dialog = root.AddComponent<ArenaCompleteDialog>();
    auto* strip = engine::GameObject::Create("RewardPanel", root.GetTransform());
    auto* panel = strip->AddComponent<ArenaEndRewardPanel>();
    // The template has to be registered before it is fetched on the next line.
    ArenaEndRewardPanel::RegisterRewardTemplate();
    panel->rewardTemplate = engine::Template::Get(ArenaEndRewardPanel::kRewardTemplate);
    panel->scrollContent = engine::Ref<engine::Transform>(engine::GameObject::Create("Content", strip->GetTransform())->GetTransform());
    dialog->rewardPanel = engine::Ref<ArenaEndRewardPanel>(panel);
}

void ArenaCompleteDialog::ClickBattleDetail() {
    auto context = std::make_shared<ArenaBattleInfoContext>();
    if (dialogContext) context->Result = dialogContext->Result;
    DialogUtil::ShowDialog<ArenaBattleInfoDialog>(context, DialogShowOption::kToast);
}

void ArenaCompleteDialog::ClickClose() {
    Close();
    ArenaBattleService::ExitBattle().Forget();
}

void ArenaCompleteDialog::Close() {
    Dialog<ArenaCompleteContext>::Close();
    // Cancelling comes before the reset, because afterwards there is no source left through which
    // to stop Play.
    if (sequence_) sequence_->Cancel();
    sequence_.reset();
}

// The flag is cleared before the cancellation, so a Play resumed by it already finds the dialog
// gone.
void ArenaCompleteDialog::OnDestroy() {
    *alive_ = false;
    if (sequence_) sequence_->Cancel();
    Dialog<ArenaCompleteContext>::OnDestroy();
}
