#pragma once
// A button: click listeners called in the order added, when the button is interactable and its
// object active (and no canvas group above it turns interaction off). It takes the presses that
// hit it, so a tap (a left press released over it, not dragged away by a drag handler above it)
// clicks it.
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Button : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;

    // Whether a click would be taken now.
    bool IsInteractable() const;
    // A click (from the pointer or a test): calls the listeners; false when not taken.
    bool Click();

    void OnPointerDown(PointerEventData&) override {}
    // Left presses only: right and middle ones do not press buttons.
    void OnPointerClick(PointerEventData& e) override {
        if (e.button == PointerButton::Left) Click();
    }
};

}  // namespace engine::ui
