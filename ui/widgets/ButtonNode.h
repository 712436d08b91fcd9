#pragma once
// A tappable child made in code: a rect under `parent` named `name`, an image that takes the
// pointer and a button whose click calls the given member of `target`.
#include "engine/base/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"

namespace ui {

engine::ui::Button* AddButton(engine::GameObject& parent, const char* name, engine::Vector2 size = {200, 80});

template <class T, class C>
engine::ui::Button* AddButton(engine::GameObject& parent, const char* name, T* target, void (C::*method)(),
                              engine::Vector2 size = {200, 80}) {
    engine::ui::Button* button = AddButton(parent, name, size);
    button->onClick += engine::Delegate<void()>(target, method);
    return button;
}

}  // namespace ui
