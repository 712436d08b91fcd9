#pragma once
// The trigger area of an element: the physics layer's enter and exit of a collider whose object
// (or an ancestor) has an occupant are handed, with that occupant, to the area's listeners (the
// first registered first), repeats included; only the occupant list ignores them. Every physics
// step the occupants, newest first, are handed to the listeners as stays. Other colliders, a
// character not yet initialised and the bump trigger of a board a character rides are ignored,
// and with no listener nothing is recorded, not even occupants.
// Enabling the area forgets its occupants without exits; an occupant whose object is gone is
// dropped without an exit.
// With no listener registered, the listener components of `triggerTarget` (its own object when
// none is set) receive the events.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/kit/ITriggerOccupant.h"
#include "game/kit/TriggerOccupants.h"

class Character;

// What an area hands its listeners. By default an occupant that is a character goes on to the
// character hooks and any other occupant is ignored.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnOccupantEnter(ITriggerOccupant* occupant);
    virtual void OnOccupantExit(ITriggerOccupant* occupant);
    virtual void OnOccupantStay(ITriggerOccupant* occupant);
    virtual void OnActorEnter(Character* /*actor*/) {}
    virtual void OnActorExit(Character* /*actor*/) {}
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
    // The physics calls, by occupant (tests and scripted steps walk through these).
    void Enter(ITriggerOccupant* o);
    void Exit(ITriggerOccupant* o);
    // One stay pass: each occupant, newest first, to every listener.
    void Stay();
    bool Occupied(const ITriggerOccupant* o) const;
    const TriggerOccupants& Occupants() const { return occupants_; }

private:
    bool HasListeners() const;
    template <class F>
    void EachListener(F&& f);
    std::vector<ITriggerListener*> listeners_;
    TriggerOccupants occupants_;
};
using ActorTrigger = TriggerRelay;
