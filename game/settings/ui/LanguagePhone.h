#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/kit/ui/OptionDialog.h"
#include "game/phone/PhoneDialog.h"
#include "ui/dialogs/Dialog.h"

class LanguagePhoneContext : public DialogContext {
public:
    OptionContext Options;
};

// The settings phone's language page: the option rows, closing after the caller's action; the
// back button and the phone's back button close it.
class LanguagePhone : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/LanguagePhone";
    engine::Ref<OptionPanel> languagePanel;
    std::shared_ptr<LanguagePhoneContext> dialogContext;

    static LanguagePhone* Build(engine::GameObject& root);
    static void RegisterTemplate();

    void ShowWithContext(std::shared_ptr<DialogContext> context) override;
    void BackBtnClick() { Close(); }

protected:
    void Show() override;
};
