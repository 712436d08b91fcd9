#pragma once
// The battle pass's button on the main interface: a display of the pass's experience with the
// progress inside the level; after a battle it first shows the experience before it, then the
// gain tip and the gained experience flying in.
#include <cstdint>
#include <string>

#include "engine/tween/Tween.h"
#include "foundation/components/ResourceUIUpdater.h"

class BattlePassEntry : public ResourceUIUpdater {
public:
    static constexpr float kGainDelay = 0.2f;
    static constexpr float kTipScale = 1.3f;

    engine::ui::Text* progressText = nullptr;  // "{progress}/{span}"
    int32_t bpActivityType = 7;                // the arena's pass
    int32_t bpResType = 604;                   // pass experience
    float effectScale = 1.5f;
    float sliderFill = 0.0f;  // the slider image's fill
    std::string ActId;

    void OnEnable() override;
    void OnDestroy() override;
    // The progress inside the level of `exp` and the slider's fill.
    void RefreshProgress(int64_t exp);

private:
    void PlayExpGain(int64_t gained, int64_t total);
    engine::tween::SequencePtr gainCall_;
};
