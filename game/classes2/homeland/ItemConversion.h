#pragma once
// Prices an amount of an item in its conversion currency through the item conversion formulas
// of the resource configuration (ConfigTables::Res).
#include <cstdint>

#include "engine/base/Dictionary.h"

class ItemConversion {
public:
    static constexpr int32_t FormulaIntervalCalA = 1;

    // False with zeros when the item has no formula, its kind has no rule, or its parameters are
    // missing or unusable.
    static bool TryConvert(int32_t itemKey, int64_t amount, int32_t& currencyKey, int64_t& cost);
    // Costs summed per currency, in the order the currencies first appear; items without a
    // formula are left out.
    static engine::Dictionary<int32_t, int64_t> ConvertAll(const engine::Dictionary<int32_t, int64_t>& amounts);
};
