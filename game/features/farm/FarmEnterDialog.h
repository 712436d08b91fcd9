#pragma once
// The farm prompt (least form): the tool and seed icons of the operation due, a confirm button
// that runs the context's action and closes, and a pulse of the button. Its children name what
// it shows ("ToolIcon_<key>", "SeedIcon_<res>", "ConfirmButton") for the interface dump.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/dialogs/Dialog.h"

class FarmEnterDialogContext : public DialogContext {
public:
    int32_t GroupId = 0;
    int32_t ToolItemKey = 0;
    int32_t PlantResId = 0;
    std::string Icon;  // a named icon in place of the seed's
    std::function<void()> OnConfirm;
    std::function<bool()> CanWork;  // whether the work can go on (a field's own check)
};

class FarmEnterDialog : public Dialog<FarmEnterDialogContext> {
public:
    static constexpr const char* kTemplate = "Dialog/FarmEnterDialog";
    // Registers the dialog's template when it is not registered yet.
    static void RegisterTemplate();
    void Show() override;
    // The confirm button's tap.
    void Confirm();
    void Pulse() { ++pulses; }
    int32_t ToolItemKey() const { return dialogContext ? dialogContext->ToolItemKey : 0; }
    int32_t PlantResId() const { return dialogContext ? dialogContext->PlantResId : 0; }
    int32_t GroupId() const { return dialogContext ? dialogContext->GroupId : 0; }
    int pulses = 0;

private:
    void SetChild(const std::string& prefix, const std::string& name);
};
