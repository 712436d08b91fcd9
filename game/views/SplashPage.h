#pragma once
// The splash page with its loading bar: stages move the bar forward (never back) over the
// percentage the page was shown again at; the bar runs by tween and writes its percentage text;
// Finish fills it and hides the page at the end, unless the page is shown again meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/kit/Singleton.h"

namespace engine::tween {
class Sequence;
}

class SplashPage : public EngineSingleton<SplashPage> {
public:
    static constexpr float minLoadingBarScale = 0.05f;

    void SetActive();
    void ShowAgain();
    void SetProgress(int32_t stage, std::function<void()> onComplete = nullptr);
    void Finish();
    bool IsHidden() const;

    int32_t currentPercent = 0;
    int32_t basePercent = 0;
    bool isShowing = false;
    float loadingBar = minLoadingBarScale;  // 0..1
    std::string loadingText;                // "NN%"

protected:
    void OnDestroy() override;

private:
    void TweenBar(float target, float seconds, bool linear, std::function<void()> then);
    void KillSequence();
    std::shared_ptr<engine::tween::Sequence> progressSequence_;
};
