/*
 * Turns physics trigger events into occupant events and hands them to an area's listeners. Enter
 * and Exit update the occupant list first and then notify, while FixedUpdate drives a stay pass
 * over that list. EachListener picks the receivers: the registered list, or the target object's
 * components when that list is empty. Listeners may change or destroy things while they are
 * called, so the loops hold weak references and check them before each step.
 */
#include "game/survival/TriggerRelay.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/survival/Character.h"
#include "game/survival/VehicleInteract.h"

namespace {
// The occupant a collider belongs to; a ridden board's bump trigger is not its rider, and a
// character counts once initialised.
ITriggerOccupant* OccupantOf(engine::Collider* c) {
    if (!c || c->GetComponent<VehicleInteract>()) return nullptr;
    ITriggerOccupant* o = c->GetComponentInParent<ITriggerOccupant>();
    if (auto* ch = dynamic_cast<Character*>(o); ch && !ch->IsInitialised()) return nullptr;
    return o;
}
}  // namespace

// A character is narrowed to the actor hook here, so a listener that overrides this method gets
// actor calls only if it passes them on.
void ITriggerListener::OnOccupantEnter(ITriggerOccupant* occupant) {
    if (auto* c = dynamic_cast<Character*>(occupant)) OnActorEnter(c);
}
void ITriggerListener::OnOccupantExit(ITriggerOccupant* occupant) {
    if (auto* c = dynamic_cast<Character*>(occupant)) OnActorExit(c);
}
void ITriggerListener::OnOccupantStay(ITriggerOccupant* occupant) {
    if (auto* c = dynamic_cast<Character*>(occupant)) OnActorStay(c);
}

bool TriggerRelay::HasListeners() const {
    if (!listeners_.empty()) return true;
    const engine::GameObject* go = triggerTarget ? triggerTarget : GetGameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (dynamic_cast<const ITriggerListener*>(go->GetComponentAt(i))) return true;
    return false;
}

// By index, so a listener may add or remove listeners (or components) while it is called.
template <class F>
void TriggerRelay::EachListener(F&& f) {
    // A listener may destroy this relay, so the reference is tested before listeners_ is read
    // again. A listener appended during the pass is reached in the same pass.
    engine::Ref<TriggerRelay> self(this);
    if (!listeners_.empty()) {
        for (size_t i = 0; self && i < listeners_.size(); ++i) f(listeners_[i]);
        return;
    }
    engine::Ref<engine::GameObject> go(triggerTarget ? triggerTarget : GetGameObject());
    for (size_t i = 0; go && i < go->ComponentCount(); ++i)
        if (auto* l = dynamic_cast<ITriggerListener*>(go->GetComponentAt(i))) f(l);
}

void TriggerRelay::AddListener(ITriggerListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void TriggerRelay::RemoveListener(ITriggerListener* l) { listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end()); }
// With null the list ends up empty, which hands the events back to the components of the target
// object.
void TriggerRelay::SetOnlyListener(ITriggerListener* l) {
    listeners_.clear();
    AddListener(l);
}

void TriggerRelay::OnEnable() { occupants_.Clear(); }
void TriggerRelay::FixedUpdate() {
    if (!occupants_.Empty()) Stay();
}
void TriggerRelay::OnTriggerEnter(engine::Collider* other) { Enter(OccupantOf(other)); }
void TriggerRelay::OnTriggerExit(engine::Collider* other) { Exit(OccupantOf(other)); }

bool TriggerRelay::Occupied(const ITriggerOccupant* o) const { return occupants_.Contains(o); }

void TriggerRelay::Enter(ITriggerOccupant* o) {
    if (!o || !HasListeners()) return;
    engine::Ref<ITriggerOccupant> ref(o);
    occupants_.DropGone();
    // Recorded before the listeners run, so Occupied(o) already holds inside OnOccupantEnter; Exit
    // removes first for the matching reason.
    occupants_.Add(o);
    EachListener([&](ITriggerListener* l) {
        // An earlier listener may have destroyed the occupant; the remaining ones are then not
        // given a dangling pointer.
        if (ref) l->OnOccupantEnter(o);
    });
}

void TriggerRelay::Exit(ITriggerOccupant* o) {
    if (!o || !HasListeners()) return;
    engine::Ref<ITriggerOccupant> ref(o);
    occupants_.Remove(o);
    occupants_.DropGone();
    EachListener([&](ITriggerListener* l) {
        if (ref) l->OnOccupantExit(o);
    });
}

void TriggerRelay::Stay() {
    occupants_.DropGone();
    if (occupants_.Empty() || !HasListeners()) return;
    // The list may shrink under a listener: its length is checked before each visit.
    engine::Ref<TriggerRelay> self(this);
    // With three occupants the visits go 2, 1, 0. If the visit at 2 leaves one entry, index 1 is
    // skipped and 0 is still visited.
    for (size_t i = occupants_.Count(); self && i-- > 0;) {
        if (i >= occupants_.Count()) continue;
        engine::Ref<ITriggerOccupant> ref = occupants_.Items()[i];
        EachListener([&](ITriggerListener* l) {
            if (ITriggerOccupant* o = ref.Get()) l->OnOccupantStay(o);
        });
    }
}
