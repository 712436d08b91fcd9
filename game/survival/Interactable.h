#pragma once
// A thing characters work on: the actions it offers, where to stand, and its events.
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

class ActionBasic;
class Character;

class Interactable : public engine::Behaviour {
public:
    std::vector<ActionBasic*> actions;
    std::vector<engine::Transform*> interactionPoints;
    engine::Event<Character*> onTarget;
    engine::Event<Character*> onInteract;  // null character: the interaction ended

    void NotifyInteract(Character* c) { onInteract.Invoke(c); }
    void NotifyTarget(Character* c) { onTarget.Invoke(c); }

    // Characters whose current request targets this, in registration order (kept by Character).
    const std::vector<Character*>& Users() const { return users_; }

private:
    friend class Character;
    std::vector<Character*> users_;
};
