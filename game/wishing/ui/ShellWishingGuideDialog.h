#pragma once
// The well's rules: the activity guide with nothing of its own, opened by the wishing panel's
// guide button and by the well's entry on the main interface.
#include "game/kit/ui/ActivityGuideDialog.h"

class ShellWishingGuideDialog : public ActivityGuideDialog {
public:
    static constexpr const char* kTemplate = "Dialog/ShellWishingGuideDialog";
    static void RegisterTemplate();
};
