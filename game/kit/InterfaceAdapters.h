/*
 * The two adapters act once, in Start and in Awake, and do not follow later size changes.
 * ButtonDownEffect reacts to pointer events for its scaling and to the button's click for its
 * sound, so either can be switched off without the other.
 */
#pragma once
// Small interface components: a panel scaled up to cover the root's width, a canvas scaler that
// follows the height on screens wider than 9:16 and the width otherwise, and a button's press
// effect (scaled while pressed, a press sound on click).
#include <cstdint>
#include <memory>

#include "engine/base/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

namespace engine::tween {
class Tween;
}
namespace engine::ui {
class Button;
class CanvasScaler;
}  // namespace engine::ui
namespace Vantor::UI::Button {
class UGMButton;
}

class ScreenFullAdapter : public engine::Behaviour {
public:
    void Start() override;
};

class CanvasScalerAdapter : public engine::Behaviour {
public:
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;
    void Awake() override;
};

enum class ButtonSoundType : int32_t { Normal = 0, Back = 1, Fail = 2 };

class ButtonDownEffect : public engine::Behaviour,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler,
                         public engine::ui::IPointerEnterHandler,
                         public engine::ui::IPointerExitHandler {
public:
    static constexpr float kPressTime = 0.1f;
    bool isPlayPressSound = true;
    // Chooses zoomInScale over zoomOutScale, and also moves the button to the end of its siblings
    // on a press.
    bool isZoomIn = false;
    bool useScale = true;
    // Both scales are factors applied per axis to the resting scale, not absolute sizes: a resting
    // 2 with 1.5 grows to 3.
    engine::Vector3 zoomInScale{1.5f, 1.5f, 1.5f};
    engine::Vector3 zoomOutScale{0.9f, 0.9f, 0.9f};
    ButtonSoundType soundType = ButtonSoundType::Normal;

    static const char* SoundKey(ButtonSoundType type);
    bool IsPressed() const { return isPressed_; }
    bool IsInteractable() const;
    void PlayPressSound();

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

private:
    void Press();
    void KillTween();
    // Set by a press and kept while the pointer is outside, so that re-entering continues the
    // press; a handled release clears it.
    bool isPressed_ = false;
    // The local scale found in Awake, from which press targets are computed and to which a release
    // returns.
    engine::Vector3 originScale_{1, 1, 1};
    engine::Ref<engine::ui::Button> button_;
    engine::Ref<Vantor::UI::Button::UGMButton> ugmButton_;
    std::shared_ptr<engine::tween::Tween> scaleTween_;
    // Kept as a member so that OnDestroy removes the same delegate Awake added; it is bound to
    // this component and must not stay registered after it.
    engine::Delegate<void()> pressSound_{this, &ButtonDownEffect::PlayPressSound};
};
