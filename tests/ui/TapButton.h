#pragma once
// Taps the button at `path` under `root` (a child path as Transform::Find takes it; empty: the
// root itself); false when there is none there or it does not take the tap.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

inline bool TapButton(const engine::GameObject* root, std::string_view path) {
    if (!root) return false;
    engine::Transform* at = path.empty() ? root->GetTransform() : root->GetTransform()->Find(path);
    auto* button = at ? at->GetGameObject()->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->Click();
}
