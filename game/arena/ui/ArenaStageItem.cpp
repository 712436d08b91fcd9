/*
 * Turns a score into a stage badge: icon name, bar value and texts are stored as plain fields, and
 * Apply copies them to whichever widgets are set. The Show and Refresh methods end in Apply, and
 * AnimateChange calls it on each tween step, so a field written from outside shows only at the
 * next of these calls.
 */
#include "game/arena/ui/ArenaStageItem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/AssetShortcuts.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/arena/ArenaState.h"
#include "model/Component.h"
#include "model/DrawArena.h"

// Fills only the scores and stages. A stage can be empty when none holds the score, so readers
// test it first.
ArenaScoreChange ArenaScoreChange::Between(int32_t oldScore, int32_t newScore) {
    ArenaScoreChange change;
    change.oldScore = oldScore;
    change.newScore = newScore;
    change.oldStage = ArenaState::GetStage(oldScore);
    change.newStage = ArenaState::GetStage(newScore);
    return change;
}

void ArenaStageItem::Apply() {
    // Loads only when there is no sprite yet or the name has changed, since a running count calls
    // this on each step.
    if (auto* icon = stageIcon.Get(); icon && (!icon->sprite || shownIcon_ != iconName)) {
        icon->sprite = AssetShortcuts::LoadSprite(iconName);
        shownIcon_ = iconName;
    }
    if (auto* slider = wrappedSlider.Get()) {
        slider->SetValue(sliderValue);
        if (slider->progressText && slider->progressText->text != sliderText) slider->progressText->text = sliderText;
        if (slider->GetGameObject()->ActiveSelf() != sliderShown) slider->GetGameObject()->SetActive(sliderShown);
    }
    if (auto* label = scoreLabel.Get(); label && label->text != scoreText) label->text = scoreText;
}

void ArenaStageItem::ShowStageIcon(const StageCfg* stage) {
    iconName = StageDisplay::IconName(stage);
    Apply();
}

void ArenaStageItem::ShowScore(int32_t score) {
    scoreText = std::to_string(score);
    ShowStageIcon(ArenaState::GetStage(score).get());
}

void ArenaStageItem::RefreshProgress(int32_t score) {
    const auto stage = ArenaState::GetStage(score);
    sliderValue = StageDisplay::Progress(stage.get(), score);
    sliderText = scoreText = StageDisplay::ProgressText(stage.get(), score);
    ShowStageIcon(stage.get());
}

void ArenaStageItem::ShowProgress(int32_t score, bool showSlider) {
    sliderShown = showSlider;
    RefreshProgress(score);
}

// Measured in the old stage, so the bar stands where the player was before the change. With
// showSlider false the bar's value and text keep what they had.
void ArenaStageItem::ShowChangeStart(const ArenaScoreChange& change, bool showSlider) {
    sliderShown = showSlider;
    ShowStageIcon(change.oldStage.get());
    if (showSlider) ShowProgressInStage(change.oldScore, change.oldStage.get());
}

void ArenaStageItem::ShowProgressInStage(int32_t score, const StageCfg* stage) {
    sliderValue = StageDisplay::Progress(stage, score);
    sliderText = StageDisplay::ProgressText(stage, score);
    Apply();
}

std::shared_ptr<engine::tween::Sequence> ArenaStageItem::AnimateChange(const ArenaScoreChange& change) {
    namespace tw = engine::tween;
    auto sequence = tw::NewSequence();
    const StageCfg* stage = change.newStage.get();
    // An end below 1 marks a stage without an upper limit, which gives no span to fill; the score
    // itself is counted instead.
    if (!stage || stage->end < 1) {
        sliderValue = stage ? 1.f : 0.f;
        Apply();
        const float from = float(change.oldScore), to = float(change.newScore);
        // Shared by the getter and setter, which both run after this function has returned.
        auto count = std::make_shared<float>(from);
        sequence->Append(tw::ToFloat([count] { return *count; },
                                     [this, count](const float& v) {
                                         *count = v;
                                         sliderText = std::to_string(int32_t(std::lround(v)));
                                         Apply();
                                     },
                                     to, kChangeDuration));
        return sequence;
    }
    // With start 1000 and end 1200 the span is 200, so a bar at 0.25 reads 1000 + 50 = 1050.
    const int64_t start = stage->start, span = int64_t(stage->end) - stage->start;
    const float target = StageDisplay::Progress(stage, change.newScore);
    // The tween starts from sliderValue, so a caller that wants the bar to begin empty sets that
    // field first.
    sequence->Append(tw::ToFloat([this] { return sliderValue; },
                                 [this, start, span](const float& v) {
                                     sliderValue = v;
                                     // The nudge keeps a float just below a whole step (0.7f of 200) on it.
                                     sliderText = std::to_string(start + int64_t(std::floor(double(span) * v + 1e-3)));
                                     Apply();
                                 },
                                 target, kChangeDuration));
    return sequence;
}
