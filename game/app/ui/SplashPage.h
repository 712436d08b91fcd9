#pragma once
// The splash page with its loading bar: stages move the bar forward (never back) over the
// percentage the page was shown again at; the bar runs by tween and writes its percentage text;
// Finish fills it and hides the page at the end, unless the page is shown again meanwhile. At
// its start the page fits the screen: wider screens than 9:16 match the canvas by height and show
// the wide background. Without an authored bar or text the page keeps their values itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/kit/Singleton.h"

namespace engine {
class GameObject;
namespace tween {
class Sequence;
}
namespace ui {
class CanvasScaler;
class Text;
}  // namespace ui
}  // namespace engine
class WrappedSlider;

class SplashPage : public EngineSingleton<SplashPage> {
public:
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;
    engine::Ref<WrappedSlider> loadingBar;  // 0..1
    static constexpr float minLoadingBarScale = 0.05f;
    engine::Ref<engine::ui::Text> loadingText;     // "NN%"
    engine::Ref<engine::ui::Text> subLoadingText;  // hidden on every reset
    engine::Ref<engine::GameObject> normalBg, padBg;

    void SetActive();
    void ShowAgain();
    void SetProgress(int32_t stage, std::function<void()> onComplete = nullptr);
    void Finish();
    bool IsHidden() const;

    int32_t currentPercent = 0;
    int32_t basePercent = 0;
    bool isShowing = false;

    // The bar's value and the percentage text shown.
    float BarValue() const { return bar_; }
    const std::string& PercentText() const { return percentText_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FitScreen();
    void SetBar(float value);
    void TweenBar(float target, float seconds, bool linear, std::function<void()> then);
    void KillSequence();
    std::shared_ptr<engine::tween::Sequence> progressSequence_;
    float bar_ = minLoadingBarScale;
    std::string percentText_;
};
