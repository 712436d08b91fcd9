#pragma once
// The exposure entity of the templates: pops in when opened, its mesh spins and bobs, and the
// player's character walking into or out of its trigger area drives its trigger.
#include "engine/tween/Tween.h"
#include "game/survival/TriggerRelay.h"
#include "game/exposure/ExposureEntity.h"

class ExposureEntityBase : public ExposureEntity, public IActorTriggerReceiver {
public:
    static constexpr float kSpinPeriod = 3.5f;  // one turn about the up axis
    static constexpr float kBobHeight = 0.5f;
    static constexpr float kBobTime = 1.5f;   // each way
    static constexpr float kPopTime = 0.35f;

    engine::GameObject* root = nullptr;
    engine::Transform* meshRoot = nullptr;
    bool floatingAnim = true;

    ExposureTrigger* Trigger() const { return trigger_; }

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnDestroy() override;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void StopAnimations();
    ExposureTrigger* trigger_ = nullptr;
    engine::tween::TweenPtr spin_, bob_, pop_;
};
