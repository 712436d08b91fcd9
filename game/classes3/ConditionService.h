#pragma once
// Conditions of the configuration (ConditionCfg: Key, Expr, Value): each key has a checker that
// the owning module registers; a condition whose key has no checker does not hold. An empty list
// holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Core::Model::Component::Condition {
struct ConditionCfg;
}

class ConditionService {
public:
    using Condition = ::Core::Model::Component::Condition::ConditionCfg;
    using Checker = std::function<bool(const Condition&)>;

    static void Register(const std::string& key, Checker checker);
    static void Unregister(const std::string& key);
    static void ClearCheckers();

    static bool IsMet(const Condition& condition);
    static bool AreAllMet(const std::vector<std::shared_ptr<Condition>>& conditions);
    // `value` against `target` with the operator of `expr` ("=", "==", "!=", ">", ">=", "<", "<=");
    // an unknown operator is false.
    static bool Compare(int64_t value, const std::string& expr, int64_t target);
};
