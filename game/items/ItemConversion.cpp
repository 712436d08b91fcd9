/*
 * Prices an amount in two steps: TryConvert finds the item's formula and the rule for its type,
 * then the rule computes the cost from its own parameter table. A new formula type needs an entry
 * in Formulas, or its items do not convert.
 */
#include "game/items/ItemConversion.h"

#include <cmath>

#include "engine/base/Dictionary.h"
#include "game/app/ConfigTables.h"
#include "model/Resource.h"

using namespace ::Core::Model::WorldV2::Resource;

namespace {
const engine::Dictionary<int32_t, ItemConversion::TryConvertDelegate>& Formulas() {
    static const engine::Dictionary<int32_t, ItemConversion::TryConvertDelegate> table = {
        {ItemConversion::FormulaIntervalCalA, &ItemConversion::IntervalCalA},
    };
    return table;
}
}  // namespace

bool ItemConversion::TryConvert(int32_t itemKey, int64_t amount, int32_t& currencyKey, int64_t& cost) {
    currencyKey = 0;
    cost = 0;
    const auto& res = ConfigTables::Res;
    if (!res) return false;
    const auto* formula = res->itemConvertFormula.Find(itemKey);
    if (!formula || !*formula) return false;
    const TryConvertDelegate* rule = Formulas().Find(static_cast<int32_t>((*formula)->formulaType));
    if (!rule) return false;
    // The rule writes to a local, so both outputs are still zero when it fails.
    int64_t value = 0;
    if (!(*rule)(**formula, amount, value)) return false;
    currencyKey = (*formula)->costId;
    cost = value;
    return true;
}

bool ItemConversion::IntervalCalA(const ItemConvertFormula& formula, int64_t amount, int64_t& cost) {
    cost = 0;
    const auto& res = ConfigTables::Res;
    if (!res) return false;
    const auto* param = res->formulaTypeAParam.Find(formula.formulaParamId);
    if (!param || !*param || (*param)->intervalList.empty()) return false;
    const FormulaAInterval* chosen = nullptr;
    // There is no early exit, so a later interval wins an overlap. The end is exclusive: with
    // 0-100 and 100-200, an amount of 100 belongs to the second.
    for (const auto& interval : (*param)->intervalList)
        if (interval && interval->itemStart <= amount && amount < interval->itemEnd) chosen = interval.get();
    if (!chosen) chosen = (*param)->intervalList.back().get();
    if (!chosen) return false;
    // Items per unit of cost. For items 100-200 and costs 10-20 this is 10, so 145 items cost
    // ceil(45 / 10 + 10) = 15. Past the end the same line is extended: 250 items cost 25.
    const double perCost = static_cast<double>(chosen->itemEnd - chosen->itemStart) /
                           static_cast<double>(chosen->costEnd - chosen->costStart);
    const double value = std::ceil(static_cast<double>(amount - chosen->itemStart) / perCost +
                                   static_cast<double>(chosen->costStart));
    // A degenerate interval prices nothing rather than an undefined number.
    if (!std::isfinite(value) || value < -9.2e18 || value > 9.2e18) return false;
    // The bounds just checked lie inside the 64-bit range, which keeps this cast defined.
    cost = static_cast<int64_t>(value);
    return true;
}
