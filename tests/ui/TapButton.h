#pragma once
// Taps the button at `path` under `root` (a child path as Transform::Find takes it); false when
// there is none there or it does not take the tap.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

inline bool TapButton(const engine::GameObject* root, std::string_view path) {
    engine::Transform* at = root ? root->GetTransform()->Find(path) : nullptr;
    auto* button = at ? at->GetGameObject()->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->Click();
}
