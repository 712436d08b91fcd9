#pragma once
// The show animations of tip bubbles (the bubble plays the one on its own object): the canvas
// group shown and the content grown from small with an out-back ease, with or without a fade from
// 0.3. Stopping or destroying one kills its running tween.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/kit/TipsBubbleBase.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

// Shared by the three: the target widgets and the running tween.
class BubbleShowAnimBase : public engine::Behaviour, public IBubbleShowAnim {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> content;

    void Stop() override;
    void OnDestroy() override { Stop(); }
    bool Playing() const { return running_ && running_->IsActive(); }

protected:
    // Shows the canvas group and starts a sequence scaling the content from `fromScale` to one in
    // `scaleTime` (out-back), fading from `fromAlpha` to one in `fadeTime` when that is above 0.
    void Run(float fromAlpha, float fadeTime, float fromScale, float scaleTime);
    engine::tween::TweenPtr running_;
};

namespace Functions::UI::Bubble::Scripts::TipBubble::TipBubbleAnim {

class BubbleSampleScaleShowAnim : public BubbleShowAnimBase {
public:
    float duration = 0.2f;
    void Play() override { Run(0.3f, duration, 0, duration); }
};

}  // namespace Functions::UI::Bubble::Scripts::TipBubble::TipBubbleAnim

namespace Functions::Components::Bubbles::BubbleAnim {

class BubbleComplexShowAnim : public BubbleShowAnimBase {
public:
    bool playOnEnable = false;
    void Play() override { Run(0.3f, 0.1f, 0.6f, 0.2f); }
    void OnEnable() override {
        if (playOnEnable) Play();
    }
};

class BubbleSampleScaleShowAnim : public BubbleShowAnimBase {
public:
    bool playOnEnable = false;
    void Play() override { Run(1, 0, 0, 0.2f); }
    void OnEnable() override {
        if (playOnEnable) Play();
    }
};

}  // namespace Functions::Components::Bubbles::BubbleAnim
