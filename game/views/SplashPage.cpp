/*
 * Tracks the splash page's percentage and visibility, with basePercent as the floor onto which
 * SetProgress maps its stages.
 */
#include "game/views/SplashPage.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
void LogPercent(int32_t percent) { engine::Log::Info("[SplashPage] progress " + std::to_string(percent) + "%"); }
}  // namespace

void SplashPage::SetActive() {
    GetGameObject()->SetActive(true);
    isShowing = true;
    engine::Log::Info("[SplashPage] shown");
}

void SplashPage::ShowAgain() {
    if (isShowing) return;
    isShowing = true;
    GetGameObject()->SetActive(true);
    if (basePercent == 0) currentPercent = int32_t(minLoadingBarScale * 100);
    // After Finish the current value restarts at 5, so the lower bound here is 45.
    basePercent = engine::Random::Range(std::max(45, currentPercent), 61);
    currentPercent = basePercent;
    LogPercent(currentPercent);
}

void SplashPage::SetProgress(int32_t stage, std::function<void()> onComplete) {
    if (IsHidden()) GetGameObject()->SetActive(true);
    isShowing = true;
    if (currentPercent >= stage) return;
    // Stages are spread over what is left above the base: base 60 and stage 75 give 60 + 0.75 * 40
    // = 90.
    currentPercent = std::clamp(basePercent + int32_t(float(stage) / 100.0f * float(100 - basePercent)), 0, 100);
    LogPercent(currentPercent);
    if (onComplete) onComplete();
}

void SplashPage::Finish() {
    if (!isShowing) return;
    isShowing = false;
    basePercent = 0;
    currentPercent = 100;
    LogPercent(100);
    GetGameObject()->SetActive(false);
    // Reset after the 100 is logged, because SetProgress refuses stages at or below
    // currentPercent.
    currentPercent = 0;
}

bool SplashPage::IsHidden() const { return !GetGameObject()->ActiveSelf(); }
