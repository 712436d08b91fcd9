#pragma once
// The splash page with its loading bar (least form: the bar's percentages as data, logged; no
// tweening).
#include <cstdint>
#include <functional>

#include "foundation/kit/Singleton.h"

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
};
