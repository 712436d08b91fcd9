/*
 * Builds two static tables on first use, from operator text to a comparison and from a key to a
 * value getter. Both are returned by mutable reference, so the header's setters replace the
 * content of the same object.
 */
#include "game/homeland/UnlockConditionTables.h"

#include "game/homeland/AccountLevelLookup.h"

UnlockConditionTables::ComparerTable& UnlockConditionTables::Tests() {
    static ComparerTable table = [] {
        ComparerTable t;
        // The first argument is the left operand: 3 and 5 pass "<".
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

UnlockConditionTables::ValueGetterTable& UnlockConditionTables::Getters() {
    static ValueGetterTable table = [] {
        ValueGetterTable t;
        t.Add("player_lv", [](int32_t) -> int64_t {
            const int32_t lv = AccountLevelLookup::CurrentLevel();
            return lv < 0 ? 0 : lv;
        });
        return t;
    }();
    return table;
}
