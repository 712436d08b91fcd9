/*
 * Drives the splash page's loading bar through one tween sequence at a time. SetProgress scales
 * each stage into the room above basePercent, ShowAgain picks a new base, and Finish fills the bar
 * and hides the page. Every move goes through TweenBar, which kills the sequence before it, so a
 * callback still pending there is dropped.
 */
#include "game/app/ui/SplashPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/kit/ScreenKit.h"

namespace {
void LogPercent(int32_t percent) { engine::Log::Info("[SplashPage] progress " + std::to_string(percent) + "%"); }

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}
}  // namespace

void SplashPage::Start() { FitScreen(); }

void SplashPage::FitScreen() {
    const bool wide = ScreenKit::CalcScreenMatchType() == ScreenKit::ScreenMatchType::Height;
    // 1 scales the canvas by the screen's height, 0 by its width.
    if (canvasScaler) canvasScaler->matchWidthOrHeight = wide ? 1.0f : 0.0f;
    Show(padBg, wide);
    Show(normalBg, !wide);
}

void SplashPage::SetBar(float value) {
    bar_ = value;
    if (loadingBar) loadingBar->SetValue(value);
}

void SplashPage::SetActive() {
    GetGameObject()->SetActive(true);
    isShowing = true;
    engine::Log::Info("[SplashPage] shown");
}

// Finish clears isShowing at once, so this also works while its fill is still running. basePercent
// 0 marks a new run: the bar goes back to 0.05, which makes currentPercent 5 before the new base
// is drawn.
void SplashPage::ShowAgain() {
    if (isShowing) return;
    isShowing = true;
    GetGameObject()->SetActive(true);
    if (basePercent == 0) {
        // Also ends a running Finish fill, which would hide the page at its end.
        KillSequence();
        currentPercent = 0;
        SetBar(minLoadingBarScale);
        if (subLoadingText) subLoadingText->GetGameObject()->SetActive(false);
    }
    currentPercent = int32_t(bar_ * 100.0f);
    // The lower bound is never under the bar's present percentage, so the opening move can't run
    // backwards.
    basePercent = engine::Random::Range(std::max(45, currentPercent), 61);
    LogPercent(basePercent);
    TweenBar(float(basePercent) / 100.0f, 1.0f, true, nullptr);
}

// A stage not above currentPercent returns early and its onComplete is not called. Otherwise the
// stage fills its share of what lies above the base: with base 60, stage 50 takes half of the
// remaining 40 and gives 80.
void SplashPage::SetProgress(int32_t stage, std::function<void()> onComplete) {
    if (IsHidden()) GetGameObject()->SetActive(true);
    isShowing = true;
    if (currentPercent >= stage) return;
    currentPercent = std::clamp(basePercent + int32_t(float(stage) / 100.0f * float(100 - basePercent)), 0, 100);
    LogPercent(currentPercent);
    TweenBar(float(currentPercent) / 100.0f, 0.5f, true, std::move(onComplete));
}

void SplashPage::Finish() {
    if (!isShowing) return;
    isShowing = false;
    basePercent = 0;
    LogPercent(100);
    engine::Ref<SplashPage> self(this);
    TweenBar(1.0f, 0.5f, false, [self] {
        if (!self) return;
        self->GetGameObject()->SetActive(false);
        self->progressSequence_.reset();
        self->SetBar(0);
        self->currentPercent = 0;
    });
}

bool SplashPage::IsHidden() const { return !GetGameObject()->ActiveSelf(); }

void SplashPage::OnDestroy() { KillSequence(); }

void SplashPage::KillSequence() {
    // Moved out first, so the member is already empty when Kill runs.
    if (auto sequence = std::move(progressSequence_)) sequence->Kill();
}

void SplashPage::TweenBar(float target, float seconds, bool linear, std::function<void()> then) {
    KillSequence();
    engine::Ref<SplashPage> self(this);
    // Starts from the bar's present value, so a move that replaces another continues without a
    // jump. Both lambdas check the reference, as the page may be destroyed while the tween is
    // alive.
    auto move = engine::tween::ToFloat([self] { return self ? self->bar_ : 0.0f; },
                                       [self](const float& value) {
                                           if (!self) return;
                                           self->SetBar(value);
                                           self->percentText_ = std::to_string(int(std::lround(value * 100.0f))) + "%";
                                           if (self->loadingText) self->loadingText->text = self->percentText_;
                                       },
                                       target, seconds);
    if (linear) move->SetEase(engine::tween::Ease::Linear);
    auto sequence = engine::tween::NewSequence();
    sequence->Append(move);
    if (then) sequence->AppendCallback(std::move(then));
    progressSequence_ = sequence;
}
