#pragma once
// An item's main type: the `type` of its protocol record (its key modulo 100).
#include <cstdint>

enum class ItemMainType : int32_t {
    None = 0, Digital = 1, Animal = 2, Equipment = 3, Points = 4, BoxReward = 5, Prop = 6, Virtual = 9, DecorationSkin = 31
};
