#pragma once
// The stage badge with its progress bar: the icon's sprite name, the slider's value and text,
// whether the slider shows, each put on the authored parts that are set. Stage rules as in
// StageDisplay.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/homeland/AccountLevelLookup.h"

namespace Core::Model::Component::Stage {
struct StageCfg;
}
namespace engine::tween {
class Sequence;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class WrappedSlider;

class ArenaStageItem {
public:
    using StageCfg = ::Core::Model::Component::Stage::StageCfg;

    void ShowScore(int32_t score);
    void ShowStageIcon(const StageCfg* stage);
    void RefreshProgress(int32_t score);
    void ShowProgress(int32_t score, bool showSlider);
    void ShowChangeStart(const ArenaScoreChange& change, bool showSlider);
    void ShowProgressInStage(int32_t score, const StageCfg* stage);
    static constexpr float kChangeDuration = 0.26666668f;
    // The count from the old score to the new one, measured in the new stage, for the caller's
    // timeline: into the top stage the bar is full at once and the score counts; otherwise the bar
    // runs from its value and the text counts the bare number. Without a stage the bar empties.
    // The item must outlive the sequence (or the caller kills it first).
    std::shared_ptr<engine::tween::Sequence> AnimateChange(const ArenaScoreChange& change);

    std::string iconName;  // empty: the loader's default sprite
    float sliderValue = 0;
    std::string sliderText;
    std::string scoreText;
    bool sliderShown = true;

    // The authored parts, each optional: the icon, the bar (its own label takes the slider
    // text) and the score label.
    engine::Ref<engine::ui::Image> stageIcon;
    engine::Ref<WrappedSlider> wrappedSlider;
    engine::Ref<engine::ui::Text> scoreLabel;

private:
    void Apply();
    std::string shownIcon_;
};
