#pragma once
// Whether a condition can be guided to, and the scene entity of an element: an "ele_lv"
// condition holds when the element exists and the level configuration of the asked level has
// all its conditions fulfilled; any other key holds.
#include <cstdint>

class EleEntity;
namespace Core::Model::Component::Condition {
struct ConditionCfg;
}

class ConditionGuideCheck {
public:
    static bool IsLevelConditionMet(const ::Core::Model::Component::Condition::ConditionCfg& condition);
};

class ElementEntities {
public:
    static EleEntity* Find(int32_t elementId);
    static bool TryFind(int32_t elementId, EleEntity*& entity);
};
