#pragma once
// The farm prompt: the tool's icon (or the context's named icon) and, for a seed bag, the seed's,
// a confirm button that closes (unless the context keeps it open) and runs the context's action,
// and the button's shine. Its children name what it shows ("ToolIcon_<key or icon>",
// "SeedIcon_<res>", "ConfirmButton") for the interface dump. Leaving the prompt's group closes
// it; while the phone is shown its background hides.
// During the player's first farm a hand points at the button when the prompt's tool is the
// tutorial's next step (plant, water, harvest); a press advances the step, stored per player.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

class HandClickAnim;
class UIShinyScale;
struct EventFarmExit;
struct EventFarmHide;
namespace engine::tween {
class Sequence;
}

enum class FirstFarmStep : int32_t { planting = 0, Watering = 1, Harvest = 2, Over = 3 };

class FarmEnterContext : public DialogContext {
public:
    int32_t elementId = 0;     // the group whose exit closes the prompt
    std::string toolIconName;  // a named icon in place of the tool's
    int32_t toolKey = 0;
    int32_t seedKey = 0;  // with the seed bag: the seed's icon
    std::function<void()> onConfirm;
    std::function<bool()> canClose;  // asked before a press closes the prompt; none: it closes
};

class FarmEnterDialog : public Dialog<FarmEnterContext> {
public:
    static constexpr const char* kTemplate = "Dialog/FarmEnterDialog";
    static constexpr const char* kFirstFarmKey = "first_farm_state";
    static constexpr float kHandDelay = 1.0f;

    static constexpr int32_t kPlantPack = 803;
    HandClickAnim* handClickAnim = nullptr;  // the guiding hand, a child of the prompt
    engine::GameObject* bg = nullptr;        // the background, hidden while the phone is shown
    UIShinyScale* uiShinyScale = nullptr;    // the button's shine

    ~FarmEnterDialog() override;
    // Registers the dialog's template when it is not registered yet.
    static void RegisterTemplate();
    void Show() override;
    // Cancels a pending hand hint, then the base close.
    void Close() override;
    // The confirm button's tap: the tutorial step first, then close (when the context allows) and
    // the context's action.
    void Confirm();
    void OnButtonClick() { Confirm(); }
    void Hide(const EventFarmHide& e);
    void OnFarmExit(const EventFarmExit& e);
    // The button's shine (a fish bites).
    void PlayShine();
    void Awake() override;
    void OnDestroy() override;
    void RefreshGuideHand();
    void ShowGuideHand(bool due);
    void StartHandHint();
    void AdvanceFirstFarmStep();
    static FirstFarmStep StoredFirstFarmStep();
    bool HandHintPending() const;
    int32_t ToolItemKey() const { return dialogContext ? dialogContext->toolKey : 0; }
    int32_t PlantResId() const { return dialogContext ? dialogContext->seedKey : 0; }
    int32_t GroupId() const { return dialogContext ? dialogContext->elementId : 0; }

private:
    void CancelHandHint();
    std::shared_ptr<engine::tween::Sequence> handHint_;
    void SetChild(const std::string& prefix, const std::string& name, bool active = true);
    bool subscribed_ = false;
};
