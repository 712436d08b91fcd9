#pragma once
// The interface kit's ordinary button (least form: the interactable switch and its look).
#include <cstdint>

#include "engine/ui/Button.h"

namespace Vantor::UI::Button {

class UGMButton : public engine::ui::Button {
public:
    bool Interactable() const { return interactable; }
    // Sets whether the button reacts to clicks and redraws its look at once.
    void SetInteractable(bool value) {
        interactable = value;
        ++lookRedraws;
    }
    int32_t lookRedraws = 0;
};

}  // namespace Vantor::UI::Button
