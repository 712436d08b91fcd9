#pragma once
// The clan order's rules: the activity guide with nothing of its own, opened by the order
// dialog's guide button and by the clan order guide.
#include "game/kit/ui/ActivityGuideDialog.h"

class ClanOrderGuideDialog : public ActivityGuideDialog {
public:
    static constexpr const char* kTemplate = "ClanOrderGuideDialog";  // the dialog's name
    // Registers "Dialog/ClanOrderGuideDialog", where the dialog pipeline looks the name up.
    static void RegisterTemplate();
};
