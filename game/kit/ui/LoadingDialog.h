#pragma once
// The full-screen loading blocker: a spinner over a backdrop, kept out of the dialog stack. At
// most one is shown through ShowLoading; HideLoading closes it.
#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

class LoadingContext : public DialogContext {};

class LoadingDialog : public Dialog<LoadingContext> {
public:
    static constexpr const char* kTemplate = "LoadingDialog";

    engine::Ref<engine::GameObject> loadingObj;
    engine::Ref<engine::ui::Image> blackBg;
    static inline engine::Ref<LoadingDialog> current;

    // Shows one when none is alive; otherwise nothing.
    static void ShowLoading();
    // Closes the one shown, when it is still alive.
    static void HideLoading();
    // Registers "Dialog/LoadingDialog" (a spinner and a backdrop) when nothing else has.
    static void RegisterTemplate();

protected:
    void Show() override;
};
