#pragma once
// The skin of a character: the meshes of the player's gender (least form: the gender applied is
// recorded; the meshes are not swapped).
#include <cstdint>

#include "engine/core/GameObject.h"

class CharacterPlayerSkin : public engine::Behaviour {
public:
    int32_t gender = -1;  // the gender last applied (0 female, 1 male), -1 none
    int32_t applied = 0;

    void ApplyGender(int32_t value) {
        gender = value;
        ++applied;
    }
    void SetGender(bool male) { ApplyGender(male ? 1 : 0); }
};
