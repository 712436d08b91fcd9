#pragma once
// The trigger area of an element: the physics layer's enter and exit of a collider on a character
// are handed, with that character, to the area's listeners (the first registered first), repeats
// included; only the occupant list ignores them. Every physics step the occupants, newest first,
// are handed to the listeners as stays. Other colliders, and the bump trigger of a board a
// character rides, are ignored, and with no listener nothing is recorded, not even occupants.
// Enabling the area forgets its occupants without exits; an occupant whose object is gone is
// dropped without an exit.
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

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // The physics calls, by character (tests and scripted steps walk through these).
    void Enter(Character* c);
    void Exit(Character* c);
    // One stay pass: each occupant, newest first, to every listener.
    void Stay();
    bool Occupied(const Character* c) const;
    const TriggerOccupants<Character>& Occupants() const { return occupants_; }

private:
    bool HasListeners() const;
    template <class F>
    void EachListener(F&& f);
    std::vector<ITriggerListener*> listeners_;
    TriggerOccupants<Character> occupants_;
};
using ActorTrigger = TriggerRelay;
