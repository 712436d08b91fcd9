#pragma once
// Small rows of the building upgrade dialog: one upgrade condition (its description and icon,
// whether it is met, and whether the player can be led to fulfil it) and a row of item icons.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/kit/ViewPool.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace Core::Model::Component::Condition {
struct ConditionCfg;
}
class IconItem;

class ConditionItem : public engine::Behaviour {
public:
    engine::ui::Text* conDesc = nullptr;
    engine::ui::Image* conIcon = nullptr;
    engine::GameObject* isConditionMet = nullptr;
    engine::GameObject* conditionMask = nullptr;  // shown while the condition cannot be reached
    engine::GameObject* findGo = nullptr;         // shown while it can be reached and is not met
    static ConditionItem* Build(engine::Transform* parent);
    // No condition: nothing changes.
    void Show(std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg> condition);
    // While the condition is not met, leads the player to where it can be fulfilled.
    void OnClickItem();
    const std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg>& Condition() const { return condition_; }

private:
    std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg> condition_;
};

class BuildingResourcePanel : public engine::Behaviour {
public:
    engine::Transform* itemRoot = nullptr;  // the icons' parent; this object when unset
    std::string iconItemPre;                 // the icon's template; a plain icon when unregistered
    // One icon per key, in order; icons beyond them are hidden.
    void Show(const std::vector<int32_t>& itemKeys);
    size_t Shown() const { return icons_.Active(); }
    IconItem* Icon(size_t i) const { return icons_[i]; }

private:
    IconItem* MakeIcon(engine::Transform* parent) const;
    ViewPool<IconItem> icons_;
    bool pooled_ = false;
};
