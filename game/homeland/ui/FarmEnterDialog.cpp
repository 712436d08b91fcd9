/*
 * Shows the farm prompt its context describes and turns a press into the context's action. Show
 * renames child objects after the tool and seed, then works out whether the tutorial hand is due;
 * the hand appears after a delay whose handle is kept in handHint_. A press first moves the stored
 * tutorial step on, then closes the prompt unless the context objects, and last runs the action.
 * Awake subscribes to the farm events and OnDestroy removes the same handlers.
 */
#include "game/homeland/ui/FarmEnterDialog.h"

#include <utility>

#include "ui/widgets/ButtonNode.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/app/UserStorage.h"
#include "game/kit/UIShinyScale.h"
#include "game/kit/ui/HandClickAnim.h"
#include "ui/widgets/ButtonNode.h"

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

EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
}
}  // namespace

FarmEnterDialog::~FarmEnterDialog() = default;

void FarmEnterDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* dialog = root.AddComponent<FarmEnterDialog>();
        dialog->bg = engine::GameObject::Create("Bg", root.GetTransform());
        auto* button = engine::GameObject::Create("ConfirmButton", root.GetTransform());
        button->AddComponent<engine::ui::RectTransform>();
        dialog->uiShinyScale = button->AddComponent<UIShinyScale>();
        ui::MakeButton(*button, dialog, &FarmEnterDialog::OnButtonClick);
        // The guiding hand over the button, hidden until a first-farm step points at it.
        auto* hand = engine::GameObject::Create("Hand", button->GetTransform());
        auto* handRect = hand->AddComponent<engine::ui::RectTransform>();
        dialog->handClickAnim = hand->AddComponent<HandClickAnim>();
        dialog->handClickAnim->handRectTransform = engine::Ref<engine::ui::RectTransform>(handRect);
        hand->SetActive(false);
    });
}

// Keeps one child for a prefix: the first child whose name starts with it is reused and renamed,
// and one is created only when none is found. Showing the prompt again with another tool thus
// changes the icon's name and does not add a second icon.
void FarmEnterDialog::SetChild(const std::string& prefix, const std::string& name, bool active) {
    engine::Transform* t = GetTransform();
    engine::GameObject* child = nullptr;
    for (int i = 0; i < t->ChildCount() && !child; ++i)
        if (t->GetChild(i)->GetGameObject()->Name().rfind(prefix, 0) == 0) child = t->GetChild(i)->GetGameObject();
    if (!child) {
        child = engine::GameObject::Create(name);
        child->GetTransform()->SetParent(t, false);
    }
    child->SetName(name);
    if (child->ActiveSelf() != active) child->SetActive(active);
}

void FarmEnterDialog::Awake() {
    if (auto* bus = Bus()) {
        bus->Subscribe<EventFarmExit>(EventHandler<EventFarmExit>(this, &FarmEnterDialog::OnFarmExit));
        bus->Subscribe<EventFarmHide>(EventHandler<EventFarmHide>(this, &FarmEnterDialog::Hide));
        // Stays false when no bus exists yet, so OnDestroy removes handlers only if they were
        // added.
        subscribed_ = true;
    }
}

void FarmEnterDialog::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = Bus()) {
        bus->Unsubscribe<EventFarmExit>(EventHandler<EventFarmExit>(this, &FarmEnterDialog::OnFarmExit));
        bus->Unsubscribe<EventFarmHide>(EventHandler<EventFarmHide>(this, &FarmEnterDialog::Hide));
    }
}

void FarmEnterDialog::Show() {
    if (!dialogContext) return;
    const auto& ctx = *dialogContext;
    SetChild("ToolIcon_", "ToolIcon_" + (ctx.toolIconName.empty() ? std::to_string(ctx.toolKey) : ctx.toolIconName));
    // Only a seed bag with a seed shows the seed.
    const bool seed = ctx.toolKey == kPlantPack && ctx.seedKey > 0;
    // With tool 803 and seed 12 the child becomes "SeedIcon_12" and is shown; with tool 903 and
    // the same seed it becomes "SeedIcon_0" and is hidden.
    SetChild("SeedIcon_", "SeedIcon_" + std::to_string(seed ? ctx.seedKey : 0), seed);
    SetChild("ConfirmButton", "ConfirmButton");
    RefreshGuideHand();
}

void FarmEnterDialog::Hide(const EventFarmHide& e) {
    // An active state equal to IsHidden means the background is on the wrong side, so a repeated
    // event changes nothing.
    if (bg && bg->ActiveSelf() == e.IsHidden) bg->SetActive(!e.IsHidden);
}

void FarmEnterDialog::OnFarmExit(const EventFarmExit& e) {
    if (dialogContext && e.GroupId == dialogContext->elementId) Close();
}

void FarmEnterDialog::PlayShine() {
    if (uiShinyScale) uiShinyScale->Play();
}

void FarmEnterDialog::Close() {
    CancelHandHint();
    Dialog<FarmEnterContext>::Close();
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
    // With stored step 1 the hand is due for tool 903 only; a tool without a step gives -1, which
    // matches no step from 0 up.
    ShowGuideHand(StepOfTool(ToolItemKey()) == step);
}

void FarmEnterDialog::ShowGuideHand(bool due) {
    // Dropping the earlier hint first leaves at most one pending, however often the prompt is
    // refreshed.
    CancelHandHint();
    if (!due) {
        if (handClickAnim) handClickAnim->GetGameObject()->SetActive(false);
        return;
    }
    handHint_ = engine::tween::DelayedCall(kHandDelay, [this] {
        // The handle is cleared once the delay has run out, so HandHintPending turns false and a
        // later cancel has nothing to kill.
        handHint_ = nullptr;
        StartHandHint();
    });
    // The callback uses the dialog through a plain this, hence the link to the dialog's own
    // object.
    handHint_->SetLink(GetGameObject());
}

void FarmEnterDialog::StartHandHint() {
    if (!handClickAnim) return;
    handClickAnim->GetGameObject()->SetActive(true);
    handClickAnim->Play();
}

void FarmEnterDialog::CancelHandHint() {
    if (handHint_) std::exchange(handHint_, nullptr)->Kill(false);
}

bool FarmEnterDialog::HandHintPending() const { return handHint_ && handHint_->IsActive(); }

void FarmEnterDialog::AdvanceFirstFarmStep() {
    const auto step = static_cast<int32_t>(StoredFirstFarmStep());
    if (step >= static_cast<int32_t>(FirstFarmStep::Over)) return;
    // A press with a tool from another step leaves the tutorial where it is. Stored step 2 with
    // tool 503 becomes 3, which is Over, and the hand is no longer offered.
    if (StepOfTool(ToolItemKey()) == step) UserStorage::SetInt(kFirstFarmKey, step + 1);
}

void FarmEnterDialog::Confirm() {
    // Runs while dialogContext is still set, because the tool is read from it, and before the
    // action, so a prompt opened by the action sees the new step.
    AdvanceFirstFarmStep();
    // The local copy keeps the context and its onConfirm alive through Close.
    auto context = dialogContext;
    // A canClose that returns false only keeps the prompt open; onConfirm runs either way.
    if (!context || !context->canClose || context->canClose()) Close();
    if (context && context->onConfirm) context->onConfirm();
}
