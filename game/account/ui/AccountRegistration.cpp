/*
 * Connects the account dialogs to the account service and the login sequence. The dialogs call
 * static sets of functions, and these are filled here with small adapters that turn the service's
 * results into the few values a dialog needs, such as a success flag or a user id. The login
 * sequence gets its account steps as hooks in the same way. A second entry point describes the
 * dialogs' members and button handlers to the template data by name.
 */
#include "game/account/AccountRegistration.h"

#include "engine/assets/TemplateData.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountService.h"
#include "game/account/AccountSetup.h"
#include "game/account/ui/EmailLoginDialog.h"
#include "game/account/ui/PersonalizationDialog.h"
#include "game/account/ui/LoginGroupDialog.h"
#include "game/account/ui/LoginPanel.h"
#include "game/app/ui/LoginSequence.h"
#include "game/phone/PhoneRegistration.h"
#include "platform/account/Defines.h"
#include "platform/account/LoginHelper.h"

namespace {

using Vantor::Framework::Account::Core::LoginHelper;

// The returned optional is always filled; an empty one arises in the panel, when the bind throws
// or no service is set. Without user info the userId keeps its default, so it is isBind that tells
// success from failure.
std::optional<BindOutcome> Outcome(const AccountService::BindResult& result) {
    BindOutcome outcome;
    outcome.isBind = result.isBind;
    if (result.userInfo) outcome.userId = std::to_string(result.userInfo->userId);
    return outcome;
}

// The login choice, the bind rows and the e-mail code request go to the account service and
// the login sequence.
void WireAccountViews() {
    // One check serves both the login choice and the bind rows, which treat an unset function as
    // being offline.
    auto reachable = [] { return engine::Reachability::IsReachable(); };
    LoginChoiceServices& choice = LoginGroupDialog::Services;
    choice.IsPlayServicesAvailable = &AccountSetup::IsPlayServicesAvailable;
    choice.IsNetworkReachable = reachable;
    // The service takes the kind as a plain number, so the AuthType values are part of the
    // contract: Google arrives as 2, Email as 89. Renumbering the enum would change which sign-in
    // is requested.
    choice.Login = [](AuthType kind) -> engine::Task<bool> {
        co_return (co_await AccountService::Login(static_cast<int32_t>(kind))).successful;
    };
    choice.EmailLogin = [](std::string address, std::string code) -> engine::Task<bool> {
        co_return (co_await AccountService::EmailLogin(std::move(address), std::move(code))).successful;
    };
    choice.RestartAfterLogin = &LoginSequence::RestartFromLoginDialog;

    AccountBindServices& bind = LoginPanel::Services;
    bind.IsPlayServicesAvailable = &AccountSetup::IsPlayServicesAvailable;
    bind.IsAppleSignInSupported = &AccountSetup::IsAppleSignInSupported;
    bind.IsNetworkReachable = reachable;
    bind.IsLogin = [](AuthType kind) { return LoginHelper::IsLogin(static_cast<int32_t>(kind)); };
    // Gives the id in the same decimal form as Outcome, because the panel compares the two as
    // strings to see whether the bind led to another account. With no login it is empty.
    bind.CurrentUserId = [] {
        auto login = LoginHelper::GetLoginUserInfo();
        return login ? std::to_string(login->userId) : std::string();
    };
    bind.BindPlatform = [](AuthType kind) -> engine::Task<std::optional<BindOutcome>> {
        // The current login is read when the player binds, not when this is wired, so the service
        // gets the user of that moment.
        co_return Outcome(co_await AccountService::BindPlatform(static_cast<int32_t>(kind), LoginHelper::GetLoginUserInfo()));
    };
    bind.EmailBind = [](std::string address, std::string code) -> engine::Task<std::optional<BindOutcome>> {
        co_return Outcome(co_await AccountService::EmailBind(std::move(address), std::move(code), LoginHelper::GetLoginUserInfo()));
    };
    bind.SwitchAccount = &LoginSequence::SwitchAccount;

    // EmailLogin with the address alone asks for a code to be sent, whereas the form with address
    // and code above does the login. The raw response code is passed on because the dialog itself
    // tests it for 200.
    EmailLoginDialog::EmailLogin = [](std::string address) -> engine::Task<int32_t> {
        co_return (co_await AccountService::EmailLogin(std::move(address))).code;
    };
}

}  // namespace

// Must run before the login choice or the bind rows are used: with the services unset, their
// buttons answer with the bad-network tip whatever the connection.
void RegisterAccount() {
    WireAccountViews();
    auto& hooks = LoginSequence::hooks();
    hooks.accountStartup = &AccountService::Startup;
    hooks.accountLogin = &AccountService::AccountLogin;
    hooks.logout = &AccountService::Logout;
    hooks.deleteAccount = &AccountService::DeleteAccount;
    hooks.showLoginGroup = &LoginGroupDialog::ShowLoginGroup;
    // The personalization dialog's template is not registered here but handed to the phone
    // registration, which keeps the list of such functions.
    AddPhoneDialogTemplates(&PersonalizationDialog::RegisterTemplate);
}

// The strings are the names used by the template data and are separate from the C++ member names;
// renaming a member leaves them as they are. Ref ties a name to a member, Listen ties a button's
// click to a method.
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
    // The dialog has no Listen entries of its own: its two panels take the clicks and call back
    // through the functions it gives them.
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
    // The order of verifyTexts is the order of the code's characters, and their number is the
    // shortest code accepted. The input's change event is not listed because the panel subscribes
    // to it in Start.
    TemplateData::RegisterComponent<EmailLoginPanelVerify>("EmailLoginPanelVerify")
        .Ref("contentText", &EmailLoginPanelVerify::contentText)
        .Refs("verifyTexts", &EmailLoginPanelVerify::verifyTexts)
        .Ref("verifyInput", &EmailLoginPanelVerify::verifyInput)
        .Ref("errorText", &EmailLoginPanelVerify::errorText)
        .Listen("onConfirm", &Button::onClick, &EmailLoginPanelVerify::OnConfirmClick)
        .Listen("onCancel", &Button::onClick, &EmailLoginPanelVerify::OnCancelClick);
}
