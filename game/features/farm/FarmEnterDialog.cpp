/*
 * Prepares the farm tool dialog's icons and button, and guides the first farming steps with a
 * delayed hand hint. The stored tutorial step is compared with the step of the dialog's tool: a
 * match schedules the hint on showing and advances the step on confirming. Closing cancels a hint
 * still waiting.
 */
#include "game/features/farm/FarmEnterDialog.h"

#include <utility>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/classes3/services/UserStorage.h"
#include "game/features/guide/CommonGuideDialog.h"

namespace {
// The tutorial step at which each tool's prompt points the hand; -1: never.
int32_t StepOfTool(int32_t tool) {
    switch (tool) {
        case 803: return static_cast<int32_t>(FirstFarmStep::planting);
        case 903: return static_cast<int32_t>(FirstFarmStep::Watering);
        case 503: return static_cast<int32_t>(FirstFarmStep::Harvest);
        default: return -1;
    }
}
}  // namespace

FarmEnterDialog::~FarmEnterDialog() = default;

void FarmEnterDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { root.AddComponent<FarmEnterDialog>(); });
}

// Renames the first child whose name starts with the prefix, or creates one if none does. Showing
// tool 803 and then 903 therefore turns "ToolIcon_803" into "ToolIcon_903" without adding a second
// icon.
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
    // Prefix and name are equal here, so this only makes sure that a button child exists.
    SetChild("ConfirmButton", "ConfirmButton");
    RefreshGuideHand();
}

void FarmEnterDialog::Close() {
    CancelHandHint();
    Dialog<FarmEnterDialogContext>::Close();
}

FirstFarmStep FarmEnterDialog::StoredFirstFarmStep() {
    return static_cast<FirstFarmStep>(UserStorage::GetInt(kFirstFarmKey, 0));
}

void FarmEnterDialog::RefreshGuideHand() {
    const auto step = static_cast<int32_t>(StoredFirstFarmStep());
    if (step >= static_cast<int32_t>(FirstFarmStep::Over)) {
        ShowGuideHand(false);
        return;
    }
    ShowGuideHand(StepOfTool(ToolItemKey()) == step);
}

void FarmEnterDialog::ShowGuideHand(bool due) {
    // Any waiting hint is dropped first, so repeated calls leave at most one pending.
    CancelHandHint();
    if (!due) {
        if (handClickAnim) handClickAnim->GetGameObject()->SetActive(false);
        return;
    }
    handHint_ = engine::tween::DelayedCall(kHandDelay, [this] {
        // Cleared as the call fires, so a later cancel does not kill a call that has already run.
        handHint_ = nullptr;
        StartHandHint();
    });
    handHint_->SetLink(GetGameObject());
}

void FarmEnterDialog::StartHandHint() {
    if (!handClickAnim) return;
    handClickAnim->GetGameObject()->SetActive(true);
    handClickAnim->Play();
}

void FarmEnterDialog::CancelHandHint() {
    // The member is emptied before Kill runs, so it no longer refers to the call being ended.
    if (handHint_) std::exchange(handHint_, nullptr)->Kill(false);
}

bool FarmEnterDialog::HandHintPending() const { return handHint_ && handHint_->IsActive(); }

void FarmEnterDialog::AdvanceFirstFarmStep() {
    const auto step = static_cast<int32_t>(StoredFirstFarmStep());
    if (step >= static_cast<int32_t>(FirstFarmStep::Over)) return;
    // Confirming tool 803 at the planting step stores the next value; confirming it at another
    // step leaves the progress alone.
    if (StepOfTool(ToolItemKey()) == step) UserStorage::SetInt(kFirstFarmKey, step + 1);
}

void FarmEnterDialog::Confirm() {
    AdvanceFirstFarmStep();
    // This copy keeps the context and its callback available after Close, and the callback runs
    // last, once the step is stored and the dialog closed.
    auto context = dialogContext;
    Close();
    if (context && context->OnConfirm) context->OnConfirm();
}
