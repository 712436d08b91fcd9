#pragma once
// The trigger area of an element: the physics layer's enter, stay and exit of a collider on a
// character are handed, with that character, to the area's listeners (the first registered
// first). Other colliders, and the bump trigger of a board a character rides, are ignored.
// Occupants are kept, so a listener added late or a character destroyed inside is handled: an
// occupant whose object is gone leaves without an exit.
// With no listener registered, the listener components of `triggerTarget` (its own object when
// none is set) receive the events.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/classes1/TriggerOccupants.h"

class Character;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnActorEnter(Character* actor) = 0;
    virtual void OnActorExit(Character* actor) = 0;
    virtual void OnActorStay(Character* /*actor*/) {}
};
using IActorTriggerReceiver = ITriggerListener;

class TriggerRelay : public engine::Behaviour, public engine::TriggerHandler {
public:
    engine::GameObject* triggerTarget = nullptr;
    void AddListener(ITriggerListener* l);
    void RemoveListener(ITriggerListener* l);
    // Only `l` receives this area's events.
    void SetOnlyListener(ITriggerListener* l);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // The physics calls, by character (tests and scripted steps walk through these).
    void Enter(Character* c);
    void Stay(Character* c);
    void Exit(Character* c);
    bool Occupied(const Character* c) const;
    const TriggerOccupants<Character>& Occupants() const { return occupants_; }

private:
    std::vector<ITriggerListener*> Listeners() const;
    std::vector<ITriggerListener*> listeners_;
    TriggerOccupants<Character> occupants_;
};
using ActorTrigger = TriggerRelay;
