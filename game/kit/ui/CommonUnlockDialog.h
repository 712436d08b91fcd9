#pragma once
// The unlock celebration: presents a newly unlocked item enlarged with a title and tips; on the
// confirm the item flies onto its target (0.1 s pause, 0.35 s flight), the arrival effect
// "UI_Icon_Start" plays on the target, the target pulses (to 1.2 times in 0.3 s, back in 0.2 s)
// and the finish action runs. Closed without a confirm, the item is dropped and the arrival
// action still runs, so a target hidden for the show is not left hidden.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class CommonUnlockContext : public DialogContext {
public:
    engine::Transform* Item = nullptr;
    engine::Transform* Target = nullptr;
    std::string TitleText;
    std::string TipsText;
    std::function<void()> OnArrived;
    std::function<void()> OnFinished;
};

class CommonUnlockDialog : public Dialog<CommonUnlockContext> {
public:
    static constexpr const char* arriveEffectName = "UI_Icon_Start";
    static constexpr float kFlightDelay = 0.1f, kFlightSeconds = 0.35f;
    static constexpr float kPulseUp = 0.3f, kPulseDown = 0.2f, kPulseScale = 1.2f;

    engine::Ref<engine::ui::Image> bgMask;
    engine::Ref<engine::Transform> itemRoot;
    engine::Ref<engine::Transform> titleRoot;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> titleUnderlay;
    engine::Ref<engine::ui::Text> tips;
    engine::Ref<engine::GameObject> confirmBtn;
    float fadeDuration = 0.3f;

    // Registers "Dialog/CommonUnlockDialog" (built in code; "Confirm" calls OnConfirmClick).
    static void RegisterTemplate();
    void OnConfirmClick();
    void Close() override;

protected:
    void Show() override;

private:
    bool confirmed_ = false;
};
