/*
 * Shows and hides one shared loading blocker through the static Ref current. ShowLoading registers
 * the template, opens the dialog outside the queue and remembers it; HideLoading forgets it and
 * closes it.
 */
#include "game/kit/ui/LoadingDialog.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/dialogs/DialogUtil.h"

void LoadingDialog::ShowLoading() {
    // The Ref is empty once its dialog is gone, so one closed by other means does not block the
    // next.
    if (current) return;
    RegisterTemplate();
    current = engine::Ref<LoadingDialog>(
        DialogUtil::ShowDialog<LoadingDialog>(std::make_shared<LoadingContext>(), DialogShowOption::ignoreQueue, kTemplate));
}

void LoadingDialog::HideLoading() {
    engine::Ref<LoadingDialog> shown = current;
    // Cleared before Close, so a ShowLoading called while closing opens a new dialog instead of
    // returning early.
    current = {};
    if (LoadingDialog* d = shown.Get()) d->Close();
}

void LoadingDialog::RegisterTemplate() {
    // Registration needs the full path, "Dialog/LoadingDialog", while ShowDialog above is given
    // the bare name.
    const std::string path = std::string("Dialog/") + kTemplate;
    if (engine::Template::IsRegistered(path)) return;
    engine::Template::Register(path, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* dialog = root.AddComponent<LoadingDialog>();
        auto* bg = engine::GameObject::Create("BlackBg", root.GetTransform());
        bg->AddComponent<engine::ui::RectTransform>();
        dialog->blackBg = engine::Ref<engine::ui::Image>(bg->AddComponent<engine::ui::Image>());
        auto* spinner = engine::GameObject::Create("Loading", root.GetTransform());
        spinner->AddComponent<engine::ui::RectTransform>();
        dialog->loadingObj = engine::Ref<engine::GameObject>(spinner);
        // Both parts start inactive; Show turns them on.
        bg->SetActive(false);
        spinner->SetActive(false);
    });
}

void LoadingDialog::Show() {
    if (engine::GameObject* spinner = loadingObj.Get()) spinner->SetActive(true);
    if (engine::ui::Image* bg = blackBg.Get()) bg->GetGameObject()->SetActive(true);
}
