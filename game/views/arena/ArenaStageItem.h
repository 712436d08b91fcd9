#pragma once
// The stage badge with its progress bar, as state: the icon's sprite name, the slider's value
// and text, whether the slider shows. Stage rules as in StageDisplay.
#include <cstdint>
#include <memory>
#include <string>

namespace Core::Model::Component::Stage {
struct StageCfg;
}

// A move between two scores (the promotion, completion and season-end dialogs build it).
struct ArenaScoreChange {
    using StageCfg = ::Core::Model::Component::Stage::StageCfg;
    int32_t OldScore = 0;
    int32_t NewScore = 0;
    std::shared_ptr<const StageCfg> OldStage;
    std::shared_ptr<const StageCfg> NewStage;
    static ArenaScoreChange Between(int32_t oldScore, int32_t newScore);
};

class ArenaStageItem {
public:
    using StageCfg = ::Core::Model::Component::Stage::StageCfg;

    void ShowScore(int32_t score);
    void ShowStageIcon(const StageCfg* stage);
    void RefreshProgress(int32_t score);
    void ShowProgress(int32_t score, bool showSlider);
    void ShowChangeStart(const ArenaScoreChange& change, bool showSlider);
    void ShowProgressInStage(int32_t score, const StageCfg* stage);

    std::string iconName;  // empty: the loader's default sprite
    float sliderValue = 0;
    std::string sliderText;
    std::string scoreText;
    bool sliderShown = true;
};
