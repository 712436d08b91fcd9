#pragma once
// The counter of one resource: the player's amount as a compact number beside the resource's
// icon, counting smoothly (0.5 s) to a new amount, and the landing point of flying collect items.
// Counts are 64-bit throughout.
#include <cstdint>
#include <optional>
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ResourceCounterBase.h"
#include "proto/public/public.pb.h"

class ResourceUIUpdater : public ResourceCounterBase {
public:
    engine::ui::Image* currencyIcon = nullptr;
    engine::ui::Text* currencyText = nullptr;
    bool HideWhenEmpty = false;
    std::optional<public_::Item> Item;
    float tweenDuration = 0.5f;

    int64_t targetCount() const { return targetCount_; }

    void Bind(int32_t resourceKey, int32_t iconStyle);
    void SetResource(int32_t resourceKey);
    void SetIcon(int32_t iconStyle);
    void AnimateTo(int64_t count);
    void ShowCount(int64_t count) override;
    virtual void SetCount(int64_t count);
    void OnClickEvent() {}

    int32_t ResourceKey() const override;
    engine::Vector3 LandingPosition() override;
    void CaptureTarget() override;
    void AnimateToTarget() override { AnimateTo(targetCount_); }
    void ShowOwnedNow() override;
    void FinishAnimation() override;
    void KillAnimation() override;
    void OnCountAnimationDone() override;

private:
    void UpdateVisibility(int64_t amount);
    engine::tween::TweenPtr tween_;
    int64_t targetCount_ = 0;
    int64_t shown_ = 0;
};
