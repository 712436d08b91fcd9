#pragma once
// The go-to actions other systems' panels start: the guide closes the dialogs and leads to where
// an item can be obtained, or to an element of the land (the source guide of the guide's views).
#include <cstdint>

namespace Core::Model::Component::Condition {
struct ConditionCfg;
}

namespace GuideTo {
void Resource(int32_t itemKey);
void Element(int32_t elementId);
// Runs the source guide's action of the condition's key; a key without one does nothing.
void Condition(const ::Core::Model::Component::Condition::ConditionCfg& condition);
}  // namespace GuideTo
