#pragma once
// Tappable objects made in code: a child rect under `parent` named `name` (or an existing
// object), an image that takes the pointer and a button whose click calls a member of `target`.
#include "engine/base/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"

namespace ui {

engine::ui::Button* AddButton(engine::GameObject& parent, const char* name, engine::Vector2 size = {200, 80});
// Makes an existing object tappable: a button on it (and an image when it has no graphic).
engine::ui::Button* MakeButton(engine::GameObject& go);

template <class T, class C>
engine::ui::Button* MakeButton(engine::GameObject& go, T* target, void (C::*method)()) {
    engine::ui::Button* button = MakeButton(go);
    button->onClick += engine::Delegate<void()>(target, method);
    return button;
}

template <class T, class C>
engine::ui::Button* AddButton(engine::GameObject& parent, const char* name, T* target, void (C::*method)(),
                              engine::Vector2 size = {200, 80}) {
    engine::ui::Button* button = AddButton(parent, name, size);
    button->onClick += engine::Delegate<void()>(target, method);
    return button;
}

}  // namespace ui
