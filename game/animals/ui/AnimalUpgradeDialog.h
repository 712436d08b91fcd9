#pragma once
// The merge dialog of the animal hub: shows the merge panel's candidates each time it opens.
#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

class AnimalUpgradePanel;

class AnimalUpgradeDialog : public Dialog<DialogContext> {
public:
    static constexpr const char* kTemplate = "Dialog/AnimalUpgradeDialog";
    static constexpr const char* kCardTemplate = "Common/AnimalUpgradeCard";
    engine::Ref<AnimalUpgradePanel> panel;

    // The dialog and its card cell: a grid, two merge slots, the result slot, the production
    // line and the two buttons.
    static void RegisterTemplate();
    void Show() override;
};
