#pragma once
// A trigger volume that forwards the characters entering, staying in and leaving it to the
// trigger listeners on a target object (its own object when none is set). Colliders of anything
// that is not a character are ignored.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

class Character;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnActorEnter(Character* actor) = 0;
    virtual void OnActorExit(Character* actor) = 0;
    virtual void OnActorStay(Character*) {}
};

class TriggerRelay : public engine::Behaviour, public engine::TriggerHandler {
public:
    engine::GameObject* triggerTarget = nullptr;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    std::vector<ITriggerListener*> Listeners() const;
};
