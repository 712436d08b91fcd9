#pragma once
// Leading the player to where a condition can be fulfilled: each condition key may have one guide
// action; a key without one does nothing.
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
