#pragma once
// The stage badge with its progress bar, as state: the icon's sprite name, the slider's value
// and text, whether the slider shows. Stage rules as in StageDisplay.
#include <cstdint>
#include <memory>
#include <string>

#include "game/classes2/homeland/AccountLevelLookup.h"

namespace Core::Model::Component::Stage {
struct StageCfg;
}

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
