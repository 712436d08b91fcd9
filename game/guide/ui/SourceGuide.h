#pragma once
// Go-to actions of the homeland's panels: where an item can be obtained (the nearest element
// producing it, a workshop crafting it, the shell-wishing building whose pool holds it), an unmet
// "ele_lv" condition, an element of the main interface. Each closes the dialogs and opens the
// target's dialog or points at the target; a target that cannot be found shows the toast
// "label_ui_tile_unlock_guide".
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/math/Vector3.h"

namespace Core::Model::Component::Condition {
struct ConditionCfg;
}

class SourceGuide {
public:
    using ConditionCfg = ::Core::Model::Component::Condition::ConditionCfg;
    using Handler = std::function<void(const ConditionCfg&)>;
    static constexpr const char* kNotFoundTip = "label_ui_tile_unlock_guide";
    static constexpr const char* kShellWishingTag = "shell_wishing";

    // Condition key -> guide action ("ele_lv").
    static const std::unordered_map<std::string, Handler>& Handlers();

    static void GuideToResource(int32_t itemKey);
    static void GuideToCondition(const ConditionCfg& condition);
    static void GuideToElementLevel(const ConditionCfg& condition);
    static void GuideToElement(int32_t elementId);

    // The lookups (0: none).
    static int32_t FindNearestProducer(int32_t itemKey, const engine::Vector3& from);
    static int32_t FindCraftingSource(int32_t itemKey);
    static int32_t FindElementWithTag(const std::string& tag);
    static bool ShellWishingPoolHolds(int32_t itemKey);
};
