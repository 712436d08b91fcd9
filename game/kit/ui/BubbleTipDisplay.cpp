/*
 * Switches an icon bubble between shown and hidden. Show and Hide record the new state, then share
 * Fade, which replaces a running fade with a new one.
 */
#include "game/kit/ui/BubbleTipDisplay.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/items/ItemAssets.h"

void BubbleTipDisplay::SetIcon(int32_t assetId) {
    iconId_ = assetId;
    if (!icon) return;
    icon->sprite = std::make_shared<engine::ui::Sprite>();
    icon->sprite->name = ItemAssets::IconKey(assetId, IconStyle::normal);
}

void BubbleTipDisplay::Fade(float to) {
    if (fade_) fade_->Kill(false);
    fade_.reset();
    if (!canvasGroup) return;
    fade_ = engine::tween::DOFade(canvasGroup, to, kFadeDuration);
    fade_->SetEase(engine::tween::Ease::Linear);
    fade_->SetLink(GetGameObject());
}

void BubbleTipDisplay::Show() {
    // The state starts as Default, which is neither, so the first Show or Hide goes through.
    if (state_ == BubbleTipState::Show) return;
    state_ = BubbleTipState::Show;
    Fade(1.0f);
    // Fade leaves this null when there is no canvas group.
    if (!fade_) return;
    engine::ui::CanvasGroup* group = canvasGroup;
    engine::Ref<BubbleTipDisplay> self(this);
    fade_->OnComplete([self, group] {
        // Taps are taken once the fade-in has ended, whereas Hide turns them off before its fade
        // begins.
        if (self && group) group->blocksRaycasts = true;
    });
}

void BubbleTipDisplay::Hide() {
    if (state_ == BubbleTipState::Hide) return;
    state_ = BubbleTipState::Hide;
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    Fade(0.0f);
}

void BubbleTipDisplay::OnDestroy() {
    if (fade_) fade_->Kill(false);
    fade_.reset();
}
