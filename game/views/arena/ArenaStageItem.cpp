/*
 * Turns a score into the stage badge's display state, with the stage looked up in ArenaState and
 * the texts made by StageDisplay. Nothing is drawn here; the methods only set the public fields.
 */
#include "game/views/arena/ArenaStageItem.h"

#include "game/classes2/views/StageDisplay.h"
#include "game/classes3/rules/ArenaState.h"
#include "model/Component.h"
#include "model/DrawArena.h"

ArenaScoreChange ArenaScoreChange::Between(int32_t oldScore, int32_t newScore) {
    ArenaScoreChange change;
    change.oldScore = oldScore;
    change.newScore = newScore;
    change.oldStage = ArenaState::GetStage(oldScore);
    change.newStage = ArenaState::GetStage(newScore);
    return change;
}

void ArenaStageItem::ShowStageIcon(const StageCfg* stage) { iconName = StageDisplay::IconName(stage); }

void ArenaStageItem::ShowScore(int32_t score) {
    ShowStageIcon(ArenaState::GetStage(score).get());
    scoreText = std::to_string(score);
}

void ArenaStageItem::RefreshProgress(int32_t score) {
    const auto stage = ArenaState::GetStage(score);
    sliderValue = StageDisplay::Progress(stage.get(), score);
    // The score label gets the progress text here, whereas ShowScore writes the bare number.
    sliderText = scoreText = StageDisplay::ProgressText(stage.get(), score);
    ShowStageIcon(stage.get());
}

void ArenaStageItem::ShowProgress(int32_t score, bool showSlider) {
    RefreshProgress(score);
    sliderShown = showSlider;
}

// Shows the state before a score change, so only the old score and stage are used. With the slider
// hidden, its value and text keep what they held.
void ArenaStageItem::ShowChangeStart(const ArenaScoreChange& change, bool showSlider) {
    ShowStageIcon(change.oldStage.get());
    sliderShown = showSlider;
    if (showSlider) ShowProgressInStage(change.oldScore, change.oldStage.get());
}

// Takes the stage from the caller instead of looking it up, so the bar can be measured against a
// chosen stage.
void ArenaStageItem::ShowProgressInStage(int32_t score, const StageCfg* stage) {
    sliderValue = StageDisplay::Progress(stage, score);
    sliderText = StageDisplay::ProgressText(stage, score);
}
