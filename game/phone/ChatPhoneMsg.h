#pragma once
// The phone's chat entry: an unread mark the phone service raises when a feature that reports
// through the chat unlocks, and the phone's red dot.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ChatPhoneMsg : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> readDot;
    engine::Ref<engine::GameObject> redDot;

    void Awake() override;
    void ShowReadDot();
    void CloseAnimal();
    void PlayShine() {}
    void CloseReadDot() {}
};
