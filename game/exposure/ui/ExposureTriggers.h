#pragma once
// The exposure triggers of the templates. A bubble trigger makes its bubble from `uiPath` under
// `uiRoot` and shows it while the player stands in the area; the gift's tap claims the gift (the
// server grants it: the bag moves by the server's answer alone), the toy's tap plays a draw. A
// tap acts once; a refused claim puts the exposure back (ExposureClaims).
#include <optional>
#include <string>
#include <string_view>

#include "game/exposure/ui/ExposureBubble.h"
#include "game/survival/TypedExposureComponent.h"
#include "proto/public/public.pb.h"

template <class T>
class ExposureTriggerBubble : public TypedExposureComponent<T> {
public:
    engine::GameObject* uiRoot = nullptr;
    std::string uiPath;

    ExposureBubble* Bubble() const { return bubble_; }
    void Init(ExposureEntity* owner) override;
    void OnPlayerEnter() override {
        if (bubble_ && this->Armed()) bubble_->Show();
    }
    void OnPlayerExit() override {
        if (bubble_) bubble_->Hide();
    }

protected:
    virtual void OnBubbleCreated(ExposureBubble* bubble);
    virtual void OnBubbleTap() = 0;

private:
    ExposureBubble* bubble_ = nullptr;
};

class ExposureTriggerGift : public ExposureTriggerBubble<public_::GiftExposureExt> {
public:
    static constexpr const char* kClaimEvent = "user.gift.claim";
    static constexpr float kScatterRadius = 2.5f;
    static constexpr float kJumpPower = 3.0f;
    static constexpr float kSpawnInterval = 0.01f;

    engine::GameObject* openEffectRoot = nullptr;
    std::string openEffectPath;

protected:
    std::optional<public_::GiftExposureExt> Decode(std::string_view exposureId, std::string_view ext) override;
    void OnBubbleCreated(ExposureBubble* bubble) override;
    void OnBubbleTap() override;

private:
    bool claimed_ = false;
};

// The prop's model "prop_{id}" under `meshRoot`; on approach (unless the building upgrade dialog
// shows) it waits while the "Movement" stick is held, then opens the prop's purchase dialog, whose
// accepted purchase removes the entity. Leaving cancels the wait.
class ExposureTriggerProp : public TypedExposureComponent<public_::ToolExposureExt> {
public:
    static constexpr const char* kModelFormat = "prop_";
    static constexpr const char* kJoystickName = "Movement";
    engine::Transform* meshRoot = nullptr;

    void Init(ExposureEntity* owner) override;
    void OnPlayerEnter() override;
    void OnPlayerExit() override { waiting_ = false; }
    void Update() override;
    bool Waiting() const { return waiting_; }
    engine::GameObject* Model() const { return model_; }

protected:
    std::optional<public_::ToolExposureExt> Decode(std::string_view exposureId, std::string_view ext) override;

private:
    void OpenDialog();
    engine::GameObject* model_ = nullptr;
    bool waiting_ = false;
};

class ExposureTriggerToy : public ExposureTriggerBubble<std::string> {
public:
    static constexpr int32_t kDrawKind = 2;
    static constexpr const char* kResultEvent = "game.claw.random.animal.reward";
    engine::GameObject* toyRoot = nullptr;
    std::string toyPath;

    void Init(ExposureEntity* owner) override;
    // A refused draw: the result dialog opened by the tap closes.
    static void OnDrawRefused();

protected:
    std::optional<std::string> Decode(std::string_view exposureId, std::string_view ext) override;
    void OnBubbleTap() override;

private:
    bool drawn_ = false;
};
