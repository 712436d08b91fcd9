#include "game/classes3/ConditionService.h"

#include "engine/base/Dictionary.h"
#include "model/Component.h"

namespace {
engine::Dictionary<std::string, ConditionService::Checker>& Checkers() {
    static engine::Dictionary<std::string, ConditionService::Checker> checkers;
    return checkers;
}
}  // namespace

void ConditionService::Register(const std::string& key, Checker checker) { Checkers().Set(key, std::move(checker)); }
void ConditionService::Unregister(const std::string& key) { Checkers().Remove(key); }
void ConditionService::ClearCheckers() { Checkers().Clear(); }

bool ConditionService::IsMet(const Condition& condition) {
    if (!condition.Key) return false;
    const Checker* checker = Checkers().Find(*condition.Key);
    if (!checker || !*checker) return false;
    try {
        return (*checker)(condition);
    } catch (...) {
        return false;
    }
}

bool ConditionService::AreAllMet(const std::vector<std::shared_ptr<Condition>>& conditions) {
    for (const auto& c : conditions)
        if (!c || !IsMet(*c)) return false;
    return true;
}

bool ConditionService::Compare(int64_t value, const std::string& expr, int64_t target) {
    if (expr == "=" || expr == "==") return value == target;
    if (expr == "!=") return value != target;
    if (expr == ">") return value > target;
    if (expr == ">=") return value >= target;
    if (expr == "<") return value < target;
    if (expr == "<=") return value <= target;
    return false;
}
