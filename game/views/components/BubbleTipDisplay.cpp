/*
 * Fades a tip in and out, ignoring repeated calls for the state it is already heading to.
 */
#include "game/views/components/BubbleTipDisplay.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

void BubbleTipDisplay::Show() {
    if (shown_) return;
    shown_ = true;
    FadeTo(1);
}

void BubbleTipDisplay::Hide() {
    if (!shown_) return;
    shown_ = false;
    FadeTo(0);
}

void BubbleTipDisplay::FadeTo(float alpha) {
    // The running fade is killed first, so a quick Hide after Show does not leave two tweens
    // driving the same alpha.
    if (fade_) fade_->Kill(false);
    fade_.reset();
    if (!canvasGroup) return;
    fade_ = engine::tween::DOFade(canvasGroup, alpha, kFade)->SetEase(engine::tween::Ease::Linear).shared_from_this();
    fade_->SetLink(GetGameObject());
}

void BubbleTipDisplay::OnDestroy() {
    if (fade_) fade_->Kill(false);
}
