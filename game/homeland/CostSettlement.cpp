/*
 * Settles a cost from the payer's stock, with the shortfall converted into currency by
 * QuickFillUp. Everything is checked before anything is removed, so a refusal leaves the stock
 * untouched, though `converted` is filled either way.
 */
#include "game/homeland/CostSettlement.h"

#include <algorithm>

#include "game/homeland/QuickFillUp.h"

namespace {
int64_t Held(const ResourceCost& cost, int32_t key) { return cost.GetHeld ? cost.GetHeld(cost.payerId, key) : 0; }
}  // namespace

bool CostSettlement::TrySettle(ResourceCost& cost, engine::Dictionary<int32_t, int64_t>& converted) {
    engine::Dictionary<int32_t, int64_t> fromStock;
    engine::Dictionary<int32_t, int64_t> shortfall;
    for (const auto& [key, need] : cost.required) {
        const int64_t wanted = std::max<int64_t>(0, need);
        // With 10 needed and 4 held, 4 come from stock and 6 are converted; negative counts are
        // treated as 0.
        const int64_t take = std::min(wanted, std::max<int64_t>(0, Held(cost, key)));
        fromStock[key] = take;
        shortfall[key] = wanted - take;
    }
    converted = QuickFillUp::ConvertCosts(shortfall);
    // A currency that is also required pays both its stock part and its converted part from one
    // count: test their sum.
    for (const auto& [currency, price] : converted) {
        // If 30 of a currency are required and the conversion costs 80 more, holding 100 fails
        // against 110.
        const int64_t* stock = fromStock.Find(currency);
        const int64_t total = price + (stock ? *stock : 0);
        if (Held(cost, currency) < total) return false;
    }
    Apply(cost, fromStock);
    Apply(cost, converted);
    return true;
}

void CostSettlement::Apply(ResourceCost& cost, const engine::Dictionary<int32_t, int64_t>& amounts) {
    for (const auto& [key, amount] : amounts) {
        if (cost.Remove) cost.Remove(cost.payerId, key, amount);
        if (cost.invested) (*cost.invested)[key] += amount;
    }
}
