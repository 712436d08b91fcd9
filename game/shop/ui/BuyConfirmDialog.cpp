/*
 * Builds the spending confirmation in code and runs its two buttons. Show fills the tip and the
 * costs from the context and rearms the dialog. Both buttons then go through the shared acted_
 * flag, so the first click decides and later ones are ignored until the next showing.
 */
#include "game/shop/ui/BuyConfirmDialog.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/AudioController.h"
#include "game/items/ui/PurchaseCostViews.h"

void BuyConfirmDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/BuyConfirmDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* d = root.AddComponent<BuyConfirmDialog>();
        auto child = [&root](const char* name) {
            auto* go = engine::GameObject::Create(name, root.GetTransform());
            go->AddComponent<engine::ui::RectTransform>();
            return go;
        };
        d->tipText = engine::Ref<engine::ui::Text>(child("Tip")->AddComponent<engine::ui::Text>());
        d->resourceCostTips = engine::Ref<ResourceCostTips>(child("Costs")->AddComponent<ResourceCostTips>());
        // The click handlers hold a Ref rather than the raw pointer, and test it before each call
        // in case the dialog is gone.
        engine::Ref<BuyConfirmDialog> self(d);
        auto* confirm = child("Confirm");
        confirm->AddComponent<engine::ui::Image>();
        confirm->AddComponent<engine::ui::Button>()->onClick.Add([self] {
            if (self) self->ConfirmButtonClick();
        });
        auto* close = child("Close");
        close->AddComponent<engine::ui::Image>();
        close->AddComponent<engine::ui::Button>()->onClick.Add([self] {
            if (self) self->ClickClose();
        });
    });
}

void BuyConfirmDialog::Show() {
    // Reset before the context check, so even a showing without a context has buttons that can
    // close it.
    acted_ = false;
    if (!dialogContext) return;
    if (auto* text = tipText.Get()) text->text = dialogContext->Text;
    if (auto* costs = resourceCostTips.Get()) costs->ShowItems(dialogContext->Items);
}

void BuyConfirmDialog::ConfirmButtonClick() {
    if (acted_) return;
    // Set before the action runs, so a click arriving while OnConfirm is still working cannot
    // spend twice. A missing action still closes the dialog.
    acted_ = true;
    if (dialogContext && dialogContext->OnConfirm) dialogContext->OnConfirm();
    Close();
}

void BuyConfirmDialog::ClickClose() {
    if (acted_) return;
    acted_ = true;
    AudioController::Instance().PlaySound(kCloseSound, 1.0f);
    Close();
}
