#pragma once
// Prices an amount of an item in its conversion currency through the item conversion formulas
// of the resource configuration (ConfigTables::Res): one rule per formula type.
#include <cstdint>

namespace Core::Model::WorldV2::Resource {
struct ItemConvertFormula;
}

class ItemConversion {
public:
    static constexpr int32_t FormulaIntervalCalA = 1;
    using TryConvertDelegate = bool (*)(const ::Core::Model::WorldV2::Resource::ItemConvertFormula& formula,
                                        int64_t amount, int64_t& cost);

    // False with zeros when the item has no formula, its kind has no rule, or its parameters are
    // missing or unusable.
    static bool TryConvert(int32_t itemKey, int64_t amount, int32_t& currencyKey, int64_t& cost);
    // Interval formula A: along the last interval holding the amount (itemStart <= amount <
    // itemEnd), else along the last interval; cost = ceil((amount - itemStart) / rate + costStart).
    static bool IntervalCalA(const ::Core::Model::WorldV2::Resource::ItemConvertFormula& formula, int64_t amount,
                             int64_t& cost);
};
