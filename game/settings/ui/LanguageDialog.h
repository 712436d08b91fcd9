#pragma once
// The stand-alone language chooser: one toggle per registered language in one toggle group, the
// current language's on. Confirming another language switches to it, shows the splash page
// again and closes every dialog; confirming the current one changes nothing.
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

class LanguageDialog : public Dialog<> {
public:
    static constexpr const char* kTemplate = "Dialog/LanguageDialog";
    static constexpr const char* kToggleTemplate = "Common/LanguageToggle";

    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::GameObject> content;  // holds the toggle group
    engine::Template toggleButton;
    std::string selectedCode;

    // Builds the dialog under `root` and makes its toggles.
    static LanguageDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

    // One toggle per registered language, the current one on.
    void MakeToggles();
    void OnConfirmClick();
    void Close() override;
    const std::vector<engine::Ref<engine::ui::Toggle>>& Toggles() const { return toggles_; }

protected:
    void Show() override;

private:
    std::vector<engine::Ref<engine::ui::Toggle>> toggles_;
    engine::Delegate<void()> onClose_;
    bool closeBound_ = false;
};
