#pragma once
// The survival world's phone as an object: it flies up from the phone button, turns to face the
// camera, tilts toward a pressed corner, closes on a tap on the world once it is up (not while a
// guide or an unlock holds it), and drops away when put down.
#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneService.h"

// What the phone object tells the screen it carries: the home page as it opens, the fade as it
// closes. A screen that shows neither keeps the defaults.
class IPhoneScreen {
public:
    virtual void ShowHome() {}
    virtual void FadeOutScreen() {}

protected:
    ~IPhoneScreen() = default;
};
struct PhoneUiGuideEvt;
struct PhoneOperateEvt;

class Phone : public engine::Behaviour {
public:
    engine::Vector3 endScale{1, 1, 1};
    float openDuration = 0.3f;
    float closeDuration = 0.3f;
    engine::Ref<IPhoneScreen> phoneUIManager;
    engine::Ref<engine::Transform> phoneObject;
    engine::tween::SequencePtr openSequence;
    engine::tween::SequencePtr tiltSequence;
    bool closeOnTapEnabled = false;
    std::function<const PhoneAnchor&()> holdPoseProvider;
    // Euler degrees added toward each corner (0 lower left .. 3 upper right).
    const std::map<int, engine::Vector3> tiltAngles{{0, {-1, 1, 0}}, {1, {-1, -1, 0}}, {2, {1, 1, 0}}, {3, {1, -1, 0}}};

    void Open(const PhonePose& pose);
    void Close(std::function<void()> onHalfClosed);
    void Tilt(int corner);
    void OnGuideEvt(const PhoneUiGuideEvt& evt);
    void OnOperateEvt(const PhoneOperateEvt& evt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// The service's view of a phone object: opening and closing go to its Phone component.
class PhoneObjectView final : public PhoneView {
public:
    explicit PhoneObjectView(Phone* phone) : phone_(phone) {}
    void Open(const PhonePose& pose) override {
        if (phone_) phone_->Open(pose);
    }
    void Close(std::function<void()> onHalfClosed) override {
        if (phone_)
            phone_->Close(std::move(onHalfClosed));
        else if (onHalfClosed)
            onHalfClosed();
    }

private:
    engine::Ref<Phone> phone_;
};

class PhoneMask;

// The phone as the service brings it up: a copy of the template "Phone" and one of "PhoneMask"
// behind it, made at each opening; each destroys itself when its closing move ends.
class PhoneViewHolder final : public PhoneView {
public:
    engine::Ref<Phone> phone;
    engine::Ref<PhoneMask> mask;
    void Open(const PhonePose& pose) override;
    void Close(std::function<void()> onHalfClosed) override;
};

namespace engine {
class SpriteRenderer;
namespace ui {
class Button;
}
}  // namespace engine

// The dark sheet behind the phone: fades in to 0.75 and out from wherever it got, then goes.
class PhoneMask : public engine::Behaviour {
public:
    static constexpr float kAlpha = 0.75f;
    engine::Ref<engine::SpriteRenderer> mask;
    float openDuration = 0.5f;
    float closeDuration = 0.5f;

    void Init(float open, float close, const PhonePose& pose);
    void FadeOut();

private:
    engine::tween::TweenPtr fade_;
};

// On a phone button: a press tilts the phone toward the button.
class PhoneRotateTween : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> btn;
    PhoneRotateEvt rotateEvt;  // reused for each press
    void Awake() override;
    void OnDestroy() override;
    void OnClick();

private:
    bool listening_ = false;
};
