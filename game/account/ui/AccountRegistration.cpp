#include "game/account/AccountRegistration.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountService.h"
#include "game/account/ui/EmailLoginDialog.h"
#include "game/account/ui/PersonalizationDialog.h"
#include "game/account/ui/LoginGroupDialog.h"
#include "game/app/ui/LoginSequence.h"
#include "game/phone/PhoneRegistration.h"

void RegisterAccount() {
    auto& hooks = LoginSequence::hooks();
    hooks.accountStartup = &AccountService::Startup;
    hooks.accountLogin = &AccountService::AccountLogin;
    hooks.logout = &AccountService::Logout;
    hooks.deleteAccount = &AccountService::DeleteAccount;
    hooks.showLoginGroup = &LoginGroupDialog::ShowLoginGroup;
    AddPhoneDialogTemplates(&PersonalizationDialog::RegisterTemplate);
}

void RegisterAccountDialogTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    TemplateData::RegisterComponent<LoginGroupDialog>("LoginGroupDialog")
        .Ref("email", &LoginGroupDialog::email)
        .Ref("facebook", &LoginGroupDialog::facebook)
        .Ref("google", &LoginGroupDialog::google)
        .Ref("apple", &LoginGroupDialog::apple)
        .Ref("guest", &LoginGroupDialog::guest)
        .Listen("onEmail", &Button::onClick, &LoginGroupDialog::OnEmailButtonClick)
        .Listen("onFacebook", &Button::onClick, &LoginGroupDialog::OnFaceBookButtonClick)
        .Listen("onGoogle", &Button::onClick, &LoginGroupDialog::OnGoogleButtonClick)
        .Listen("onApple", &Button::onClick, &LoginGroupDialog::OnAppleIdButtonClick)
        .Listen("onGuest", &Button::onClick, &LoginGroupDialog::OnGuestButtonClick);
    TemplateData::RegisterComponent<EmailLoginDialog>("EmailLoginDialog")
        .Ref("panelCode", &EmailLoginDialog::panelCode)
        .Ref("panelVerify", &EmailLoginDialog::panelVerify)
        .Ref("loading", &EmailLoginDialog::loading);
    TemplateData::RegisterComponent<EmailLoginPanelCode>("EmailLoginPanelCode")
        .Ref("privacyText", &EmailLoginPanelCode::privacyText)
        .Ref("email", &EmailLoginPanelCode::email)
        .Ref("inputError", &EmailLoginPanelCode::inputError)
        .Listen("onConfirm", &Button::onClick, &EmailLoginPanelCode::OnConfirmClick)
        .Listen("onCancel", &Button::onClick, &EmailLoginPanelCode::OnCancelClick);
    TemplateData::RegisterComponent<EmailLoginPanelVerify>("EmailLoginPanelVerify")
        .Ref("contentText", &EmailLoginPanelVerify::contentText)
        .Refs("verifyTexts", &EmailLoginPanelVerify::verifyTexts)
        .Ref("verifyInput", &EmailLoginPanelVerify::verifyInput)
        .Ref("errorText", &EmailLoginPanelVerify::errorText)
        .Listen("onConfirm", &Button::onClick, &EmailLoginPanelVerify::OnConfirmClick)
        .Listen("onCancel", &Button::onClick, &EmailLoginPanelVerify::OnCancelClick);
}
