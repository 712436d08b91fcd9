#include "game/classes1/TriggerRelay.h"

#include "game/survival/Character.h"

namespace {
Character* ActorOf(engine::Collider* other) {
    if (!other) return nullptr;
    auto* c = other->GetGameObject()->GetComponent<Character>();
    return c && c->IsInitialised() ? c : nullptr;
}
}  // namespace

std::vector<ITriggerListener*> TriggerRelay::Listeners() const {
    std::vector<ITriggerListener*> out;
    engine::GameObject* go = triggerTarget ? triggerTarget : GetGameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (auto* l = dynamic_cast<ITriggerListener*>(go->GetComponentAt(i))) out.push_back(l);
    return out;
}

void TriggerRelay::OnTriggerEnter(engine::Collider* other) {
    if (Character* a = ActorOf(other))
        for (ITriggerListener* l : Listeners()) l->OnActorEnter(a);
}

void TriggerRelay::OnTriggerStay(engine::Collider* other) {
    if (Character* a = ActorOf(other))
        for (ITriggerListener* l : Listeners()) l->OnActorStay(a);
}

void TriggerRelay::OnTriggerExit(engine::Collider* other) {
    if (Character* a = ActorOf(other))
        for (ITriggerListener* l : Listeners()) l->OnActorExit(a);
}
