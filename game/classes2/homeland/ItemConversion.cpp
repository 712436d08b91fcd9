/*
 * Prices items by linear interpolation inside cost intervals. TryConvert follows the item key to
 * its formula, the formula to its parameter list, and the amount to one interval, while ConvertAll
 * runs it per item and sums by currency. Both read ConfigTables::Res on each call, so nothing is
 * priced until that table is set.
 */
#include "game/classes2/homeland/ItemConversion.h"

#include <cmath>

#include "game/classes3/ConfigTables.h"
#include "model/Resource.h"

bool ItemConversion::TryConvert(int32_t itemKey, int64_t amount, int32_t& currencyKey, int64_t& cost) {
    currencyKey = 0;
    cost = 0;
    const auto& res = ConfigTables::Res;
    if (!res) return false;
    const auto* formula = res->itemConvertFormula.Find(itemKey);
    if (!formula || !*formula || (*formula)->formulaType != FormulaIntervalCalA) return false;
    const auto* param = res->formulaTypeAParam.Find((*formula)->formulaParamId);
    if (!param || !*param || (*param)->intervalList.empty()) return false;
    const ::Core::Model::WorldV2::Resource::FormulaAInterval* chosen = nullptr;
    // Intervals are half-open, so an amount equal to itemEnd falls to the next one; where
    // intervals overlap, the later one wins.
    for (const auto& interval : (*param)->intervalList)
        if (interval && interval->itemStart <= amount && amount < interval->itemEnd) chosen = interval.get();
    // An amount outside all intervals is extrapolated along the last one.
    if (!chosen) chosen = (*param)->intervalList.back().get();
    if (!chosen) return false;
    // Items per unit of cost: items 0 to 100 at cost 0 to 10 give 10, so 25 items cost ceil(2.5) =
    // 3.
    const double perCost = static_cast<double>(chosen->itemEnd - chosen->itemStart) /
                           static_cast<double>(chosen->costEnd - chosen->costStart);
    const double value = std::ceil(static_cast<double>(amount - chosen->itemStart) / perCost +
                                   static_cast<double>(chosen->costStart));
    // A degenerate interval prices nothing rather than an undefined number.
    if (!std::isfinite(value) || value < -9.2e18 || value > 9.2e18) return false;
    currencyKey = (*formula)->costId;
    cost = static_cast<int64_t>(value);
    return true;
}

engine::Dictionary<int32_t, int64_t> ItemConversion::ConvertAll(const engine::Dictionary<int32_t, int64_t>& amounts) {
    engine::Dictionary<int32_t, int64_t> result;
    for (const auto& [key, amount] : amounts) {
        int32_t currency;
        int64_t cost;
        if (TryConvert(key, amount, currency, cost)) result[currency] += cost;
    }
    return result;
}
