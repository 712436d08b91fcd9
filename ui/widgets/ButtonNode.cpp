/*
 * Builds tappable objects from code, on a new child or an existing object, and returns the button
 * for the caller to wire up.
 */
#include "ui/widgets/ButtonNode.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ui {

engine::ui::Button* AddButton(engine::GameObject& parent, const char* name, engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    go->AddComponent<engine::ui::Image>();
    return go->AddComponent<engine::ui::Button>();
}

engine::ui::Button* MakeButton(engine::GameObject& go) {
    if (!go.GetComponent<engine::ui::Graphic>()) go.AddComponent<engine::ui::Image>();
    // Repeated calls return the same button, so listeners from an earlier call stay on it.
    if (auto* existing = go.GetComponent<engine::ui::Button>()) return existing;
    return go.AddComponent<engine::ui::Button>();
}

}  // namespace ui
