#pragma once
// The bubble above a crop field (least form): the item icon it shows, its visibility and where it
// stands. Showing or hiding what is already shown or hidden does nothing.
#include <cstdint>

#include "engine/core/GameObject.h"

class LandIconCustom : public engine::Behaviour {
public:
    void SetIcon(int32_t itemKey) { icon = itemKey; }
    void SetVisible(bool on) {
        if (visible == on) return;
        visible = on;
        ++fades;
    }
    int32_t icon = 0;
    bool visible = false;
    int fades = 0;  // 0.2 s fades started
};
