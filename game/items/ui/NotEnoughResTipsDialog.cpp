/*
 * Builds the dialog's template in code: a dark mask, and a frame that holds the title, message,
 * icon and back button. The builder stores references to the parts it makes in the dialog's fields
 * as it goes.
 */
#include "game/items/ui/NotEnoughResTipsDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void NotEnoughResTipsDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered("Dialog/NotEnoughResTipsDialog")) return;
    engine::Template::Register("Dialog/NotEnoughResTipsDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* d = root.AddComponent<NotEnoughResTipsDialog>();
        // Gives every child its RectTransform at creation, so the mask's can be fetched below
        // without a check.
        auto child = [](const char* name, engine::Transform* parent) {
            auto* go = engine::GameObject::Create(name, parent);
            go->AddComponent<engine::ui::RectTransform>();
            return go;
        };
        auto* mask = child("BgMask", root.GetTransform());
        mask->GetComponent<engine::ui::RectTransform>()->sizeDelta = engine::ui::Canvas::kDefaultSize;
        auto* image = mask->AddComponent<engine::ui::Image>();
        // Black at 0.7 opacity dims what lies behind without hiding it.
        image->color = {0, 0, 0, 0.7f};
        d->bgMask = engine::Ref<engine::ui::Image>(image);
        auto* frame = child("Frame", root.GetTransform());
        // Holds the frame's transform, not an image.
        d->frameImage = engine::Ref<engine::Transform>(frame->GetTransform());
        d->tile = engine::Ref<engine::ui::Text>(child("Title", frame->GetTransform())->AddComponent<engine::ui::Text>());
        d->tips = engine::Ref<engine::ui::Text>(child("Tips", frame->GetTransform())->AddComponent<engine::ui::Text>());
        d->icon = engine::Ref<engine::ui::Image>(child("Icon", frame->GetTransform())->AddComponent<engine::ui::Image>());
        auto* back = child("Back", frame->GetTransform());
        back->AddComponent<engine::ui::Image>();
        // The click handler keeps a Ref instead of the raw pointer, so a click that comes after
        // the dialog is destroyed does nothing.
        engine::Ref<NotEnoughResTipsDialog> self(d);
        back->AddComponent<engine::ui::Button>()->onClick.Add([self] {
            if (self) self->BackClick();
        });
    });
}
