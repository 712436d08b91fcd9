#pragma once
// The clan's application list as a dialog, opened from the clan menu by a member with the
// application power: shows its clan's unhandled applications; the close button closes it.
#include "engine/core/Ref.h"
#include "game/social/ui/ClanViewData.h"
#include "ui/dialogs/Dialog.h"

class ClanApplicationPanel;

class ClanApplicationDialog : public Dialog<ClanApplicationContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ClanApplicationDialog";
    static constexpr const char* kCloseSound = "SFX_Pop_Bubble_Single_3";

    engine::Ref<ClanApplicationPanel> panel;

    // Builds the dialog's tree under `root`; RegisterTemplate registers it as kTemplate unless it is.
    static ClanApplicationDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

    void OnClickClose();

protected:
    void Show() override;
};
