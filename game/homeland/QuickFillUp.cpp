/*
 * Compares a set of required items with the storage and prices a shortfall in currencies.
 */
#include "game/homeland/QuickFillUp.h"

#include <algorithm>
#include <limits>

#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemConversion.h"

QuickFillUp::ItemSet QuickFillUp::ComputeLacking(const ItemSet& required) {
    ItemSet lacking;
    for (const auto& [key, amount] : required) {
        // Held is clamped to 0..amount: with 10 required, 4 held leaves 6 lacking and 25 held
        // leaves no entry.
        const int64_t have = std::min(amount, std::max<int64_t>(0, ItemStorageAccess::GetCount(key)));
        if (have != amount) lacking[key] = amount - have;
    }
    return lacking;
}

QuickFillUp::ItemSet QuickFillUp::ConvertCosts(const ItemSet& lacking) {
    ItemSet costs;
    for (const auto& [key, amount] : lacking) {
        int32_t currency;
        int64_t cost;
        if (!ItemConversion::TryConvert(key, amount, currency, cost)) continue;
        int64_t& sum = costs[currency];
        const int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
        // Saturates at the int64 limits; the test comes before the addition because signed
        // overflow is undefined.
        sum = cost > 0 && sum > max - cost ? max : cost < 0 && sum < min - cost ? min : sum + cost;
    }
    return costs;
}
