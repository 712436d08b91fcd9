#pragma once
// What the player lacks of a set of required items, and its price in conversion currencies.
// Sets are item key -> amount in insertion order.
#include <cstdint>
#include <functional>

#include "engine/base/Dictionary.h"

class QuickFillUp {
public:
    using ItemSet = engine::Dictionary<int32_t, int64_t>;
    // key -> required minus held, for the keys not fully held.
    static ItemSet ComputeLacking(const ItemSet& required);
    // Costs summed per currency key, in the order the currencies first appear; items without a
    // formula add nothing.
    static ItemSet ConvertCosts(const ItemSet& lacking);

    // A quick purchase of the first lacking item that has one; else the conversion offer (the
    // "label_resource_lack" tip when it cannot be paid by conversion), or the server's recommended
    // goods when the costs are not held either. `done` replaces the conversion request.
    static void FillUp(const ItemSet& lacking, std::function<void()> done = nullptr);
    static void FillUp(int32_t key, int64_t count, std::function<void()> done = nullptr);
    // Some cost is not 0 and every cost currency passes its display condition.
    static bool CanFillUp(const ItemSet& lacking);
    static bool TryShowRecommendedGoods(const ItemSet& lacking);
};
