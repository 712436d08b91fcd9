/*
 * Runs the land entry through two flows. On unlock, a guide step shows the unlock dialog, then a
 * conversation, then a highlight on the button, each started by the end callback of the one
 * before. On a tap, it closes the open dialogs, shows a loading dialog and awaits the scene
 * change. Callbacks hold the entry through a Ref and test it first, since the entry may be
 * destroyed while a dialog is still up.
 */
#include "game/homeland/ui/LandEntry.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/items/ItemAssets.h"
#include "game/guide/ui/GuideDialogs.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/guide/GuideManager.h"
#include "game/guide/ui/GameConversationDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/kit/ui/CommonUnlockDialog.h"
#include "model/Component.h"
#include "ui/dialogs/DialogUtil.h"

// Prefers the canvas the entry sits under and falls back to the one in the homeland context. The
// result can still be null, so callers test it.
ICoreGameCanvas* LandEntry::Canvas() const {
    if (auto* canvas = GetGameObject()->GetComponentInParent<ICoreGameCanvas>()) return canvas;
    return HomelandContext::CanvasAs<ICoreGameCanvas>();
}

void LandEntry::OnModuleUnlocked() {
    engine::Ref<LandEntry> self(this);
    // The presentation is passed as the body of guide step 1, so the guide manager decides whether
    // it runs.
    GuideManager::TryRunStep(GuideType::HomelandUnlock, 1, [self] {
        if (self) self->PresentUnlock();
    });
}

void LandEntry::PresentUnlock() {
    // The presented copy: the entry's placement, never taking input.
    auto* transform = GetTransform();
    // Created under the same parent, so the anchors and offsets copied below mean the same for the
    // copy as for the entry.
    auto* icon = engine::GameObject::Create(GetGameObject()->Name() + "(Clone)", transform->Parent());
    auto* iconRect = icon->AddComponent<engine::ui::RectTransform>();
    if (auto* rect = GetGameObject()->GetComponent<engine::ui::RectTransform>()) {
        iconRect->anchorMin = rect->anchorMin;
        iconRect->anchorMax = rect->anchorMax;
        iconRect->pivot = rect->pivot;
        iconRect->anchoredPosition = rect->anchoredPosition;
        iconRect->sizeDelta = rect->sizeDelta;
    }
    icon->GetTransform()->SetPosition(transform->Position());
    auto* group = icon->AddComponent<engine::ui::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;

    auto context = std::make_shared<CommonUnlockContext>();
    context->Item = icon->GetTransform();
    context->Target = transform;
    context->TitleText = engine::Localization::Get("label_ui_tile_unlock_feature");
    context->TipsText = engine::Localization::Get("label_ui_homeland");
    engine::Ref<LandEntry> self(this);
    // The entry is hidden at the end of this method and shown again here, once the copy has
    // arrived at its place. Without this callback it would stay hidden.
    context->OnArrived = [self] {
        if (self) self->SetVisible(true);
    };
    context->OnFinished = [self] {
        if (self) self->StartConversation();
    };
    DialogUtil::ShowDialog<CommonUnlockDialog>(context, DialogShowOption::kStack);
    SetVisible(false);
}

void LandEntry::StartConversation() {
    // Hides the home screen for the length of the conversation; OnEnd brings it back before
    // highlighting the button, which would otherwise be hidden too.
    if (auto* canvas = Canvas()) canvas->SetHidden(true);
    auto context = std::make_shared<ConversationContext>();
    context->Lines.push_back({ItemAssets::Name(guideAnimalId), engine::Localization::Get("label_ui_guide_dialog_homeland"),
                              ItemAssets::IconKey(guideAnimalId, IconStyle::normal)});
    engine::Ref<LandEntry> self(this);
    context->OnEnd = [self] {
        if (!self) return;
        if (auto* canvas = self->Canvas()) canvas->SetHidden(false);
        GuideHighlightOptions options;
        options.CloseOnAnyTap = true;
        options.ShowMask = true;
        GuideHighlight::Show(self->guideClick.Get(), options);
    };
    DialogUtil::ShowDialog<GameConversationDialog>(context, DialogShowOption::kStack);
}

// Nothing awaits the task, so a failed change is caught and logged inside it.
void LandEntry::OnClick() { OnChangeScene().Forget(); }

engine::Task<void> LandEntry::OnChangeScene() {
    DialogUtil::CloseAll();
    auto context = std::make_shared<PlayGameLoadingContext>();
    context->tipText = engine::Localization::Get("label_loading");
    // Held as a Ref because the scene change may destroy the dialog before the await returns; the
    // test before Close depends on that.
    engine::Ref<PlayGameLoadingDialog> loading(DialogUtil::ShowDialog<PlayGameLoadingDialog>(context, DialogShowOption::kToast));
    // Keeps a copy of the message, since the text from what() does not outlive the exception's
    // handler.
    std::string error;
    try {
        co_await LandSceneSwitcher::EnterLandScene(static_cast<int32_t>(target));
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A failed change must not leave the loading dialog over the screen.
    if (!error.empty()) engine::Log::Error("land entry: entering land type " + std::to_string(static_cast<int32_t>(target)) + " failed: " + error);
    if (loading) loading->Close();
}
