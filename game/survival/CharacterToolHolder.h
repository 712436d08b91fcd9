#pragma once
// The tool models a character holds: "Tool_<item key>" templates made once under the left-hand
// bind point and switched on and off. A tool without a template is logged once and not shown.
#include <cstdint>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CharacterToolHolder : public engine::Behaviour {
public:
    engine::Transform* handLeft = nullptr;  // the HandLeft bind point; the holder's object when unset
    void ShowTool(int32_t itemKey);
    void HideAllTools();
    // The shown tool's item key, 0 for none.
    int32_t CurrentTool() const { return current_; }
    engine::GameObject* CurrentToolObject() const;

private:
    std::map<int32_t, engine::Ref<engine::GameObject>> tools_;
    std::set<int32_t> missing_;
    int32_t current_ = 0;
};
