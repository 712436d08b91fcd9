#pragma once
// Unlock conditions as tables: value getters by key ("player_lv": the player's account level, 0
// when negative) and comparers by operator text ("<", "<=", "=", ">=", ">", "!="). Filled once;
// a caller may replace either table through its setter.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Dictionary.h"

class UnlockConditionTables {
public:
    using ValueGetter = std::function<int64_t(int32_t)>;
    using Comparer = std::function<bool(int64_t, int64_t)>;
    using ValueGetterTable = engine::Dictionary<std::string, ValueGetter>;
    using ComparerTable = engine::Dictionary<std::string, Comparer>;

    static const ValueGetterTable& ValueGetters() { return Getters(); }
    static void SetValueGetters(ValueGetterTable table) { Getters() = std::move(table); }
    static const ComparerTable& Comparers() { return Tests(); }
    static void SetComparers(ComparerTable table) { Tests() = std::move(table); }

private:
    static ValueGetterTable& Getters();
    static ComparerTable& Tests();
};
