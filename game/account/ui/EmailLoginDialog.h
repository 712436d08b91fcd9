#pragma once
// E-mail login: an address panel (with the terms notice) that has a code sent to the address,
// then a code panel with one cell per character. The caller's Submit does the login or bind.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class InputField;
class RichText;
class Text;
}  // namespace engine::ui

class EmailLoginContext : public DialogContext {
public:
    std::function<engine::Task<void>(std::string address, std::string code)> Submit;
};

struct EmailCodePanelData {
    std::function<void()> OnCancel;
    std::function<void(std::string)> SendCode;
};

struct EmailVerifyPanelData {
    std::string Email;
    std::function<void()> OnCancel;
    std::function<engine::Task<void>(std::string, std::string)> Submit;
};

class EmailLoginPanelCode : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RichText> privacyText;
    engine::Ref<engine::ui::InputField> email;
    engine::Ref<engine::GameObject> inputError;

    void SetData(EmailCodePanelData data);
    void OnConfirmClick();
    void OnCancelClick();

    // Letters, digits and ._%+- before the at sign; dot-separated labels of letters, digits and
    // hyphens after it, ending in two or more letters.
    static bool IsValidAddress(std::string_view address);
    // "label_ui_terms_desc_format" with the terms-of-service and privacy-policy links.
    static std::string TermsNotice();
    static std::string Link(std::string_view address, std::string_view label);

private:
    EmailCodePanelData data_;
};

class EmailLoginPanelVerify : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> contentText;
    std::vector<engine::Ref<engine::ui::Text>> verifyTexts;
    engine::Ref<engine::ui::InputField> verifyInput;
    engine::Ref<engine::GameObject> errorText;

    void SetData(EmailVerifyPanelData data);
    void OnValueChanged(const std::string& value);
    void OnConfirmClick();
    void OnCancelClick();

    void Start() override;

private:
    EmailVerifyPanelData data_;
    bool bound_ = false;
};

class EmailLoginDialog : public Dialog<EmailLoginContext> {
public:
    engine::Ref<EmailLoginPanelCode> panelCode;
    engine::Ref<EmailLoginPanelVerify> panelVerify;
    engine::Ref<engine::GameObject> loading;

    // The account service's code request (`GameAccount.EmailLogin`): the response code, 200 on
    // success. Wired by the account service.
    static inline std::function<engine::Task<int32_t>(std::string)> EmailLogin;

    bool HandleBackEvent() override { return false; }
    bool Closable() override { return false; }

    void ShowVerifyPanel(const std::string& address);

protected:
    void Show() override;

private:
    engine::Task<void> SendCode(std::string address);
};
