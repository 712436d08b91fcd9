/*
 * Puts the application list into a dialog: Build makes the tree with the panel and a close button,
 * and Show passes the clan's id from the dialog context to the panel. The panel does the loading
 * and the accepting; the dialog itself only opens and closes it.
 */
#include "game/social/ui/ClanApplicationDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/AudioController.h"
#include "game/social/ui/ClanApplicationPanel.h"

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

ClanApplicationDialog* ClanApplicationDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    root.GetOrAddComponent<engine::ui::Canvas>();
    auto* dialog = root.AddComponent<ClanApplicationDialog>();
    dialog->panel = engine::Ref<ClanApplicationPanel>(ClanApplicationPanel::Build(*Node("Panel", root)));
    engine::Ref<ClanApplicationDialog> self(dialog);
    // Holds a Ref instead of the raw pointer, so a click arriving after the dialog is destroyed
    // does nothing.
    Node("Close", root)->AddComponent<engine::ui::Button>()->onClick.Add([self] {
        if (self) self.Get()->OnClickClose();
    });
    return dialog;
}

void ClanApplicationDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void ClanApplicationDialog::Show() {
    // Without a context there is no group id to load, so the panel is left uninitialised and stays
    // empty.
    if (!dialogContext) {
        engine::Log::Warning("clan applications: opened without a clan");
        return;
    }
    if (auto* p = panel.Get()) p->Init(dialogContext->GroupId);
}

void ClanApplicationDialog::OnClickClose() {
    AudioController::Instance().PlaySound(kCloseSound, 1.0f);
    Close();
}
