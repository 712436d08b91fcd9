#pragma once
// What the player lacks of a set of required items, and its price in conversion currencies.
// Sets are item key -> amount in insertion order.
#include <cstdint>

#include "engine/base/Dictionary.h"

class QuickFillUp {
public:
    using ItemSet = engine::Dictionary<int32_t, int64_t>;
    // key -> required minus held, for the keys not fully held.
    static ItemSet ComputeLacking(const ItemSet& required);
    // Costs summed per currency key, in the order the currencies first appear; items without a
    // formula add nothing.
    static ItemSet ConvertCosts(const ItemSet& lacking);
};
