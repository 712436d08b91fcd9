#pragma once
// The battle pass's button on the main interface: the progress inside the pass's level over the
// level's span, with a fill bar, and the landing point of flying pass experience (the bar and text
// count up together, a sparkle plays, a short pulse). After a battle it first shows the
// experience before it, then the gain tip and the gained experience flying in. A tap opens the
// pass's dialog.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/items/ResourceUIUpdater.h"

namespace engine::ui {
class UIParticle;
}
class RedDotInstance;

class BattlePassEntry : public ResourceUIUpdater {
public:
    static constexpr float kGainDelay = 0.2f;
    static constexpr float kTipScale = 1.3f;
    static constexpr int32_t kPulseMs = 10;
    static constexpr const char* kGainEffect = "UI_Icon_Start";

    engine::ui::Image* sliderImage = nullptr;  // the level bar's fill
    engine::Ref<RedDotInstance> bpRedDot;      // optional: bound to the pass's dot when enabled
    int32_t bpActivityType = 7;                // the arena's pass
    int32_t bpResType = 604;                   // pass experience
    engine::Ref<engine::Transform> effectRootTrans;
    float effectScale = 1.5f;
    std::string ActId;

    void OnEnable() override;
    void OnDestroy() override;
    // The counter text "{progress}/{span}" and the bar's fill (full for an open span of 0).
    void ShowLevelProgress(int64_t progress, int64_t span);
    // The level progress of the pass experience `exp`.
    void RefreshProgress(int64_t exp);
    // The sparkle inside `effectRootTrans`; its template is looked for again until found.
    void PlayGainEffect();
    // Opens "BattlePassDialog_<type>" with the pass's view model, stacked.
    void OnClick();

    void SetCount(int64_t count) override;
    void ShowCount(int64_t count) override;
    // Experience starts flying in: counts to the pass's progress, sparkles and pulses.
    void CaptureTarget() override;

private:
    void PlayExpGain(int64_t gained, int64_t total);
    engine::tween::SequencePtr gainCall_;
    engine::Ref<engine::GameObject> effect_;
    engine::Ref<engine::ui::UIParticle> particle_;
};
