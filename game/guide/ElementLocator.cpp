/*
 * Keeps a table of guide actions by condition key and runs the matching one, falling back to
 * GuideTo; a condition without a key does nothing.
 */
#include "game/guide/ElementLocator.h"

#include <unordered_map>

#include "game/guide/GuideTo.h"
#include "model/Component.h"

namespace {
// A function-local static is built on first use, so registering during static initialization works
// too.
std::unordered_map<std::string, ElementLocator::GuideAction>& Actions() {
    static std::unordered_map<std::string, ElementLocator::GuideAction> actions;
    return actions;
}
}  // namespace

void ElementLocator::RegisterConditionGuide(const std::string& key, GuideAction action) {
    if (action) Actions()[key] = std::move(action);
    else Actions().erase(key);
}

void ElementLocator::GoToCondition(const Condition& condition) {
    if (!condition.Key) return;
    const auto found = Actions().find(*condition.Key);
    if (found == Actions().end()) return GuideTo::Condition(condition);
    const GuideAction action = found->second;  // the action may register again
    action(condition);
}
