/*
 * Show makes a new `showSequence`, lets BuildShowAnimation fill it, then attaches the completion
 * hook and the mask's handler. A derived dialog changes the look by overriding BuildShowAnimation
 * and continues after it in OnShowAnimationComplete. The callbacks stored in the sequence and on
 * the mask hold the dialog weakly, since either may be called after it is gone.
 */
#pragma once
// The base of the game's small pop-up dialogs: on show the frame pops in (a flat-to-full scale
// with a slight overshoot, with a fade, on unscaled time), a click on the background mask closes
// the dialog with a pop sound, and OnShowAnimationComplete runs once the pop-in has finished.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "game/kit/AudioController.h"
#include "ui/dialogs/Dialog.h"

// The mask's click trigger: one per mask object, calling its handler.
class DialogMaskClick : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    // Holds a single handler, so assigning it again on a later Show replaces the old one and a
    // click closes once.
    std::function<void()> onClick;
    void OnPointerClick(engine::ui::PointerEventData&) override {
        if (onClick) onClick();
    }
};

template <class T>
class AnimatedDialog : public Dialog<T> {
public:
    static constexpr const char* kMaskSound = "SFX_Pop_Bubble_Single_3";
    // With both parts on, the fade ends 0.05 s before the scale, so the scale sets the length of
    // the pop-in.
    static constexpr float kScaleDuration = 0.2f, kFadeDuration = 0.15f, kOvershoot = 0.5f;

    engine::Ref<engine::Transform> frameImage;
    engine::Ref<engine::ui::Image> bgMask;
    // This and `isFade` are read while the sequence is built; a change takes effect at the next
    // Show. `closeOnMaskClick` is read at each click.
    bool isScale = true;
    bool isFade = true;
    bool closeOnMaskClick = true;
    engine::tween::SequencePtr showSequence;

    void OnMaskClick() {
        if (!closeOnMaskClick) return;
        this->Close();
        AudioController::Instance().PlaySound(kMaskSound, 1.0f);
    }

    // Killed without completing: the hook never runs after destruction.
    void OnDestroy() override {
        if (showSequence) showSequence->Kill(false);
        Dialog<T>::OnDestroy();
    }

    // Out-back ease: 1 + (s + 1)(t - 1)^3 + s(t - 1)^2.
    static float OutBack(float t, float s = kOvershoot) {
        // With s = 0.5 the curve starts at 1 - 1.5 + 0.5 = 0, peaks near t = 0.78 at about 1.008
        // and ends at 1, so the frame grows less than one percent too large.
        const float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }

protected:
    void Show() override {
        Dialog<T>::Show();
        // A second Show drops the first pop-in without completing it, so its hook does not run for
        // the abandoned animation.
        if (showSequence) showSequence->Kill(false);
        showSequence = engine::tween::NewSequence();
        if (frameImage) BuildShowAnimation();
        engine::Ref<AnimatedDialog<T>> self(this);
        showSequence->OnComplete([self] {
            if (self) self->OnShowAnimationComplete();
        });
        if (auto* mask = bgMask.Get()) {
            auto* object = mask->GetGameObject();
            // The trigger stays on the mask between shows, so it is looked up first and added only
            // when missing.
            auto* trigger = object->template GetComponent<DialogMaskClick>();
            if (!trigger) trigger = object->template AddComponent<DialogMaskClick>();
            trigger->onClick = [self] {
                if (self) self->OnMaskClick();
            };
        }
    }

    virtual void BuildShowAnimation() {
        // Relies on Show having checked `frameImage` and made a new `showSequence`; an override
        // can count on both.
        auto* frame = frameImage.Get();
        auto* object = frame->GetGameObject();
        auto* group = object->template GetComponent<engine::ui::CanvasGroup>();
        if (!group) group = object->template AddComponent<engine::ui::CanvasGroup>();
        frame->SetLocalScale({0, 0, 1});
        if (isScale) {
            // The tween reads and writes this value long after the function has returned, so both
            // lambdas share ownership of it.
            auto progress = std::make_shared<float>(0.0f);
            engine::Ref<engine::Transform> target(frame);
            auto scale = engine::tween::ToFloat([progress] { return *progress; },
                                                [progress, target](const float& p) {
                                                    *progress = p;
                                                    const float v = OutBack(p);
                                                    if (target) target->SetLocalScale({v, v, 1});
                                                },
                                                1.0f, kScaleDuration);
            // Linear because the setter already bends the progress with OutBack; a second ease
            // would distort the curve.
            scale->SetEase(engine::tween::Ease::Linear);
            showSequence->Append(scale);
        } else {
            frame->SetLocalScale({1, 1, 1});
        }
        if (isFade) {
            group->alpha = 0.0f;
            // Joined, so it runs alongside the scale and does not wait for it.
            showSequence->Join(engine::tween::DOFade(group, 1.0f, kFadeDuration));
        } else {
            // The group may be left half faded by an earlier show that was cut short, so full
            // opacity is set explicitly.
            group->alpha = 1.0f;
        }
        // Set here and not in Show, so an override that does not call this one has to ask for
        // unscaled time itself.
        showSequence->SetUpdate(true);
    }

    virtual void OnShowAnimationComplete() {}
};
