/*
 * Tweens a marker's scale and alpha together between a pressed and a resting state. The pressed
 * flag turns a repeated call into a no-op, so a running tween is not restarted.
 */
#include "game/homeland/TriggerPointView.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void TriggerPointView::Press() {
    if (pressed_) return;
    pressed_ = true;
    To(kPressedScale, kPressedAlpha);
}

void TriggerPointView::Release() {
    if (!pressed_) return;
    pressed_ = false;
    To(1, 1);
}

void TriggerPointView::To(float scale, float toAlpha) {
    // Old tweens go first, or two would write the same value.
    for (auto* t : {&scale_, &fade_})
        if (*t) (*t)->Kill(false);
    scale_ = engine::tween::DOScale(GetTransform(), {scale, scale, scale}, kDuration);
    scale_->SetLink(GetGameObject());
    fade_ = engine::tween::ToFloat([this] { return alpha; }, [this](const float& a) { alpha = a; }, toAlpha, kDuration);
    fade_->SetLink(GetGameObject());
}

void TriggerPointView::OnDestroy() {
    for (auto* t : {&scale_, &fade_})
        if (*t) (*t)->Kill(false);
}
