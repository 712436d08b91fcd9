/*
 * Builds a dialog with two buttons and lets a click on either one close it: the template creates
 * the buttons and fills the fields, and Start later hooks their clicks.
 */
#include "game/homeland/ui/NoEnoughStarDialog.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"

void NoEnoughStarDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* d = root.AddComponent<NoEnoughStarDialog>();
        d->bgExitBtn = engine::Ref<engine::ui::Button>(
            engine::GameObject::Create("BgExit", root.GetTransform())->AddComponent<engine::ui::Button>());
        d->closeBtn = engine::Ref<engine::ui::Button>(
            engine::GameObject::Create("Close", root.GetTransform())->AddComponent<engine::ui::Button>());
    });
}

void NoEnoughStarDialog::Start() {
    // Both handlers test this reference before closing, so a click does not rely on a bare
    // pointer.
    engine::Ref<NoEnoughStarDialog> self(this);
    auto close = [self] {
        if (self) self->Close();
    };
    if (closeBtn) closeBtn->onClick.Add(close);
    if (bgExitBtn) bgExitBtn->onClick.Add(close);
}
