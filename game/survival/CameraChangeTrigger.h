#pragma once
// A trigger volume that switches a virtual camera of the scene's rig on while the player
// character is inside it and off when the player leaves. Other colliders are ignored, and with
// no camera set nothing happens.
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

class CameraChangeTrigger : public engine::Behaviour, public engine::TriggerHandler {
public:
    engine::GameObject* virCamera = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Switch(engine::Collider* other, bool on);
};
