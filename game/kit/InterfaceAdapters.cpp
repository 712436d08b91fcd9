/*
 * Fits panels and canvases to the screen once at startup, and runs the press effect of a button.
 * The effect remembers its resting scale in Awake, and the pointer handlers then tween towards a
 * multiple of it or back to it, with one scale tween held at a time. The click sound takes a
 * separate path, through a listener on whichever button component is present.
 */
#include "game/kit/InterfaceAdapters.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kit/ScreenKit.h"
#include "game/kit/AudioController.h"
#include "ui/widgets/UGMButton.h"

namespace tw = engine::tween;

void ScreenFullAdapter::Start() {
    auto* own = engine::ui::RectTransform::Of(GetGameObject());
    auto* root = engine::ui::RectTransform::Of(GetTransform()->Root()->GetGameObject());
    if (!own || !root) return;
    const float w = own->rect().width, W = root->rect().width;
    // Rules out a division by zero and leaves a panel that already spans the root unscaled. A
    // width of 900 under a root of 1080 gives a factor of 1.2.
    if (w <= 0 || w >= W) return;
    GetTransform()->SetLocalScale(GetTransform()->LocalScale() * (W / w));
}

void CanvasScalerAdapter::Awake() {
    if (auto* scaler = canvasScaler.Get())
        scaler->matchWidthOrHeight = ScreenKit::CalcScreenMatchType() == ScreenKit::ScreenMatchType::Height ? 1.f : 0.f;
}

const char* ButtonDownEffect::SoundKey(ButtonSoundType type) {
    switch (type) {
        case ButtonSoundType::Normal: return "SFX_Pop_Bubble_Single_1";
        case ButtonSoundType::Back: return "SFX_Pop_Bubble_Single_3";
        case ButtonSoundType::Fail: return "SFX_UI_Button_Fail";
    }
    // A value outside the enum has no key, and PlayPressSound then plays nothing.
    return nullptr;
}

void ButtonDownEffect::Awake() {
    originScale_ = GetTransform()->LocalScale();
    button_ = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
    ugmButton_ = engine::Ref<Vantor::UI::Button::UGMButton>(GetComponent<Vantor::UI::Button::UGMButton>());
    // The flag is read only here, so changing it after Awake neither adds nor removes the sound.
    if (!isPlayPressSound) return;
    if (auto* b = button_.Get()) b->onClick.Add(pressSound_);
    if (auto* u = ugmButton_.Get()) u->onClick().AddListener(pressSound_);
}

void ButtonDownEffect::OnDestroy() {
    KillTween();
    if (auto* b = button_.Get()) b->onClick.Remove(pressSound_);  // the one Awake added
    if (auto* u = ugmButton_.Get()) u->onClick().RemoveListener(pressSound_);
}

bool ButtonDownEffect::IsInteractable() const {
    // Button decides when both kinds are present; a UGMButton counts as interactable while it
    // exists. With neither, the pointer handlers do nothing.
    if (auto* b = button_.Get()) return b->IsInteractable();
    return static_cast<bool>(ugmButton_);
}

void ButtonDownEffect::PlayPressSound() {
    if (const char* key = SoundKey(soundType)) AudioController::Instance().PlaySound(key, 1);
}

void ButtonDownEffect::KillTween() {
    if (scaleTween_) scaleTween_->Kill(false);
    scaleTween_ = nullptr;
}

void ButtonDownEffect::Press() {
    KillTween();
    isPressed_ = true;
    const engine::Vector3& f = isZoomIn ? zoomInScale : zoomOutScale;
    // The target comes from the resting scale, not the current one, so repeated presses do not
    // compound: a resting 2 with factor 0.9 aims at 1.8 each time.
    scaleTween_ = tw::DOScale(GetTransform(), {originScale_.x * f.x, originScale_.y * f.y, originScale_.z * f.z}, kPressTime);
    if (isZoomIn) GetTransform()->SetAsLastSibling();
}

void ButtonDownEffect::OnPointerDown(engine::ui::PointerEventData&) {
    if (IsInteractable() && useScale) Press();
}

void ButtonDownEffect::OnPointerEnter(engine::ui::PointerEventData&) {
    if (IsInteractable() && isPressed_ && useScale) Press();
}

void ButtonDownEffect::OnPointerExit(engine::ui::PointerEventData&) {
    // The pressed flag stays set, so OnPointerEnter can resume the press when the pointer comes
    // back.
    if (IsInteractable() && isPressed_) KillTween();
}

void ButtonDownEffect::OnPointerUp(engine::ui::PointerEventData&) {
    if (!IsInteractable() || !useScale) return;
    KillTween();
    isPressed_ = false;
    scaleTween_ = tw::DOScale(GetTransform(), originScale_, kPressTime);
}
