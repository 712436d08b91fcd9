/*
 * Turns collider events into character events: a collider is resolved to its character, the
 * occupant list decides whether the event counts, and the listeners are then told. An enter has to
 * be recorded first, since stays and exits act only on a character that is inside.
 */
#include "game/classes1/TriggerRelay.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/survival/Character.h"
#include "game/survivalworld/VehicleInteract.h"

namespace {
// The character a collider belongs to; a ridden board's bump trigger is not its rider.
Character* CharacterOf(engine::Collider* c) {
    if (!c || c->GetComponent<VehicleInteract>()) return nullptr;
    Character* ch = c->GetComponentInParent<Character>();
    return ch && ch->IsInitialised() ? ch : nullptr;
}
}  // namespace

// One registered listener is enough to switch off the component search. The search is repeated at
// each event, so components added later are found.
std::vector<ITriggerListener*> TriggerRelay::Listeners() const {
    if (!listeners_.empty()) return listeners_;
    std::vector<ITriggerListener*> out;
    engine::GameObject* go = triggerTarget ? triggerTarget : GetGameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (auto* l = dynamic_cast<ITriggerListener*>(go->GetComponentAt(i))) out.push_back(l);
    return out;
}

void TriggerRelay::AddListener(ITriggerListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void TriggerRelay::RemoveListener(ITriggerListener* l) { listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end()); }
void TriggerRelay::SetOnlyListener(ITriggerListener* l) {
    listeners_.clear();
    AddListener(l);
}

void TriggerRelay::OnTriggerEnter(engine::Collider* other) { Enter(CharacterOf(other)); }
void TriggerRelay::OnTriggerStay(engine::Collider* other) { Stay(CharacterOf(other)); }
void TriggerRelay::OnTriggerExit(engine::Collider* other) { Exit(CharacterOf(other)); }

bool TriggerRelay::Occupied(const Character* c) const { return occupants_.Contains(c); }

void TriggerRelay::Enter(Character* c) {
    occupants_.DropGone();
    // The character is recorded before the listeners run, so Occupied is already true inside
    // OnActorEnter; a repeated enter stops here.
    if (!c || !occupants_.Add(c)) return;
    // The loop runs over a copy, so a listener may add or remove listeners during the call; the
    // change counts from the next event.
    const auto copy = Listeners();
    for (auto* l : copy) l->OnActorEnter(c);
}

void TriggerRelay::Stay(Character* c) {
    if (!c || !Occupied(c)) return;
    const auto copy = Listeners();
    for (auto* l : copy) l->OnActorStay(c);
}

void TriggerRelay::Exit(Character* c) {
    // Remove is false for null and for a character not inside, so neither reaches a listener.
    if (!occupants_.Remove(c)) return;
    occupants_.DropGone();
    const auto copy = Listeners();
    for (auto* l : copy) l->OnActorExit(c);
}
