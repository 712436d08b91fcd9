#pragma once
// The go-to actions other systems' panels start: the guide closes the dialogs and leads to where
// an item can be obtained, or to an element of the land. The source guide of the guide's views
// sets them at start-up (RegisterGuide); until then they do nothing.
#include <cstdint>

namespace Core::Model::Component::Condition {
struct ConditionCfg;
}

namespace GuideTo {
struct Actions {
    void (*resource)(int32_t itemKey) = nullptr;
    void (*element)(int32_t elementId) = nullptr;
    void (*condition)(const ::Core::Model::Component::Condition::ConditionCfg& condition) = nullptr;
};

void SetActions(const Actions& actions);

void Resource(int32_t itemKey);
void Element(int32_t elementId);
// Runs the source guide's action of the condition's key; a key without one does nothing.
void Condition(const ::Core::Model::Component::Condition::ConditionCfg& condition);
}  // namespace GuideTo
