#pragma once
// A button: click listeners called in the order added, when the button is interactable and its
// object active (and no canvas group above it turns interaction off).
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class Button : public Behaviour {
public:
    bool interactable = true;
    Event<> onClick;

    // Whether a click would be taken now.
    bool IsInteractable() const;
    // A click (from the pointer or a test): calls the listeners; false when not taken.
    bool Click();
};

}  // namespace engine::ui
