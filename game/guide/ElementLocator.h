#pragma once
// Leading the player to where a condition can be fulfilled: a key's registered action, else the
// source guide's action of the key (none: nothing).
#include <functional>
#include <string>

namespace Core::Model::Component::Condition {
struct ConditionCfg;
}

class ElementLocator {
public:
    using Condition = ::Core::Model::Component::Condition::ConditionCfg;
    using GuideAction = std::function<void(const Condition&)>;
    // Replaces the key's action; an empty action removes it.
    static void RegisterConditionGuide(const std::string& key, GuideAction action);
    static void GoToCondition(const Condition& condition);
};
