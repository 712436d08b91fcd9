#pragma once
// Pays what is still missing of a cost: from what the payer holds, and the rest by converting the
// shortfall into its conversion currency. All or nothing.
#include <cstdint>
#include <functional>

#include "engine/base/Dictionary.h"
#include "google/protobuf/map.h"

struct ResourceCost {
    int32_t payerId = 0;
    engine::Dictionary<int32_t, int64_t> required;
    // The request's invest map: receives every amount paid. May be null.
    google::protobuf::Map<int32_t, int64_t>* invested = nullptr;
    std::function<int64_t(int32_t owner, int32_t key)> GetHeld;
    std::function<void(int32_t owner, int32_t key, int64_t count)> Remove;
};

class CostSettlement {
public:
    // `converted`: currency key -> what the shortfall costs (also set on failure).
    [[nodiscard]] static bool TrySettle(ResourceCost& cost, engine::Dictionary<int32_t, int64_t>& converted);
    static void Apply(ResourceCost& cost, const engine::Dictionary<int32_t, int64_t>& amounts);
};
