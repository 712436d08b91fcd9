#pragma once
// Unlock conditions as tables: value getters by key and comparators by expression (least form:
// the player's level and the six comparisons).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Dictionary.h"

class UnlockConditionTables {
public:
    using ValueGetter = std::function<int64_t(int32_t)>;
    using Comparer = std::function<bool(int64_t, int64_t)>;

    // The player's level; set by whoever owns the player's data.
    static inline std::function<int32_t()> PlayerLevel;

    static const engine::Dictionary<std::string, ValueGetter>& ValueGetters() {
        static const engine::Dictionary<std::string, ValueGetter> table = [] {
            engine::Dictionary<std::string, ValueGetter> t;
            t.Add("player_lv", [](int32_t) -> int64_t {
                const int32_t lv = PlayerLevel ? PlayerLevel() : 0;
                return lv < 0 ? 0 : lv;
            });
            return t;
        }();
        return table;
    }

    static const engine::Dictionary<std::string, Comparer>& Comparers() {
        static const engine::Dictionary<std::string, Comparer> table = [] {
            engine::Dictionary<std::string, Comparer> t;
            t.Add("<", [](int64_t a, int64_t b) { return a < b; });
            t.Add("<=", [](int64_t a, int64_t b) { return a <= b; });
            t.Add("=", [](int64_t a, int64_t b) { return a == b; });
            t.Add(">=", [](int64_t a, int64_t b) { return a >= b; });
            t.Add(">", [](int64_t a, int64_t b) { return a > b; });
            t.Add("!=", [](int64_t a, int64_t b) { return a != b; });
            return t;
        }();
        return table;
    }
};
