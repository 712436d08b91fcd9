/*
 * Sets a row's claimed stamp at once or animates it. Each path stops the running tweens first, so
 * an old animation cannot write over the new state when a row is refilled.
 */
#include "game/prosperity/ui/ClaimRewardFuncBar.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/kit/EngineKit.h"

void ClaimRewardFuncBar::Stop() {
    if (maskTween_) maskTween_->Kill();
    if (markTween_) markTween_->Kill();
    maskTween_.reset();
    markTween_.reset();
}

void ClaimRewardFuncBar::SetClaimState(ClaimState state) {
    Stop();
    // The mask's alpha and the mark's fill share one value: 1 for Claimed, 0 for the rest.
    const float v = state == ClaimState::Claimed ? 1.0f : 0.0f;
    if (claimedMask) claimedMask->alpha = v;
    if (claimedMark) claimedMark->fillAmount = v;
}

void ClaimRewardFuncBar::SetLocked(bool locked) {
    if (lockGroup) EngineKit::SetCanvasGroupActive(lockGroup.Get(), locked);
}

void ClaimRewardFuncBar::PlayClaimed() {
    Stop();
    if (claimedMask) maskTween_ = engine::tween::DOFade(claimedMask.Get(), 1.0f, ClaimSeconds);
    if (auto* mark = claimedMark.Get()) {
        // The callbacks hold a Ref to the image, so a step running after its destruction writes
        // nothing; the getter then returns the end value.
        engine::Ref<engine::ui::Image> ref = claimedMark;
        markTween_ = engine::tween::ToFloat([ref] { return ref ? ref->fillAmount : 1.0f; },
                                            [ref](const float& v) {
                                                if (ref) ref->fillAmount = v;
                                            },
                                            1.0f, ClaimSeconds);
        markTween_->SetLink(mark);
    }
}
