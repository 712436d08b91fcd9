#pragma once
// Configured conditions (ConditionCfg: Key, Expr, Source, CheckId, Value). A list holds when every
// condition in it holds (an empty list holds); each key names one kind of check, and a key that
// is not registered does not hold. Registered kinds: "ele_lv" (level of element CheckId in the
// current land of type Source), "tile_unlocked" (state of tile CheckId there), "player_lv" (the
// account level), "itemExist" (the player holds item key CheckId; no comparison).
#include <cstdint>
#include <memory>
#include <vector>

namespace Core::Model::Component::Condition {
struct ConditionCfg;
}

class ConditionService {
public:
    using Condition = ::Core::Model::Component::Condition::ConditionCfg;

    static bool IsMet(const Condition& condition);
    static bool AreAllMet(const std::vector<std::shared_ptr<Condition>>& conditions);
    // `actual` against the condition's Value with the operator of Expr (">", "<", ">=", "<=",
    // "==", "!="; the actual value on the left); any other operator is false.
    static bool Compare(const Condition& condition, int64_t actual);
};
