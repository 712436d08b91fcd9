#pragma once
// The tip bubble above a fish pond (least form: its visibility recorded).
#include "engine/core/GameObject.h"

class FishPondTipIconController : public engine::Behaviour {
public:
    bool visible = true;
    void SetVisible(bool v) { visible = v; }
};
