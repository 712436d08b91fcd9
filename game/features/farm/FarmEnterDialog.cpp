#include "game/features/farm/FarmEnterDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"

void FarmEnterDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { root.AddComponent<FarmEnterDialog>(); });
}

void FarmEnterDialog::SetChild(const std::string& prefix, const std::string& name) {
    engine::Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (t->GetChild(i)->GetGameObject()->Name().rfind(prefix, 0) == 0) {
            t->GetChild(i)->GetGameObject()->SetName(name);
            return;
        }
    engine::GameObject::Create(name)->GetTransform()->SetParent(t, false);
}

void FarmEnterDialog::Show() {
    if (!dialogContext) return;
    SetChild("ToolIcon_", "ToolIcon_" + std::to_string(dialogContext->ToolItemKey));
    SetChild("SeedIcon_", "SeedIcon_" + (dialogContext->Icon.empty() ? std::to_string(dialogContext->PlantResId)
                                                                      : dialogContext->Icon));
    SetChild("ConfirmButton", "ConfirmButton");
}

void FarmEnterDialog::Confirm() {
    auto context = dialogContext;
    Close();
    if (context && context->OnConfirm) context->OnConfirm();
}
