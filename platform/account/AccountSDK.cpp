/*
 * Runs the account flows as coroutines over static state that Startup fills, so Startup comes
 * before any flow that calls RequireStartup. A provider or mail sign-in first gives a link result;
 * LoginGame or ThirdBindGame takes the thirdInfo in it to the server through client. If the server
 * has no account for that identity, the login goes on to bind the stored guest or to register a
 * new account. Accounts that come back are stored through LoginHelper, which also supplies the
 * record for launch, logout and deletion.
 */
#include "platform/account/AccountSDK.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "platform/account/FacebookLogin.h"
#include "platform/account/GoogleLogin.h"
#include "platform/account/LoginClient.h"
#include "platform/account/LoginHelper.h"

namespace Vantor::Framework::Account::Core {

using namespace Defines;
using Network::Http::Core::Resp;

namespace {

// An empty optional becomes a null UserInfoRef, which is how the flows see a reply that carries no
// account.
UserInfoRef Share(std::optional<LoginUserInfo> data) {
    return data ? std::make_shared<LoginUserInfo>(std::move(*data)) : nullptr;
}
UserInfoRef Share(std::optional<BindUserInfo> data) {
    return data ? std::make_shared<BindUserInfo>(std::move(*data)) : nullptr;
}

// Turns a null link result into an exception, so callers may dereference what they get. A result
// without thirdInfo still passes, and the code that uses it must test for that.
engine::Task<ThirdAction::ResultRef> RequireLinkResult(engine::Task<ThirdAction::ResultRef> link, int32_t authType) {
    auto result = co_await std::move(link);
    if (!result) throw engine::ArgumentException("No sign-in for account kind " + std::to_string(authType) + ".");
    co_return result;
}

}  // namespace

void AccountSDK::RequireStartup() {
    if (!client) throw engine::InvalidOperationException("AccountSDK.Startup has not run.");
}

void AccountSDK::Startup(std::shared_ptr<HttpSettings> httpSettings, std::shared_ptr<HttpSettings> emailSettings,
                         std::shared_ptr<AccountSettings> acSettings) {
    settings = acSettings;
    client = std::make_shared<Api::LoginClient>(std::move(httpSettings), std::move(emailSettings));
    // The actions share this client and settings object; running Startup again replaces them all
    // together.
    asyncLinkAction = std::make_shared<AsyncLinkAction>(client, acSettings);
    thirdAction = std::make_shared<ThirdAction>(client, acSettings);
    inputAction = std::make_shared<InputAction>(acSettings);
}

engine::Task<UserInfoRef> AccountSDK::LaunchLogin() {
    RequireStartup();
    // Sources are tried in order: the current login, then the saved guest made current again, and
    // only then a new guest from the server.
    if (auto stored = LoginHelper::GetLoginUserInfo()) co_return stored;
    if (auto guest = LoginHelper::GetGuestUserInfo()) {
        LoginHelper::SaveUserInfo(guest);
        co_return LoginHelper::GetLoginUserInfo();
    }
    // The local copy keeps this client alive across the await even if Startup replaces the static
    // pointer meanwhile. The other flows copy it for the same reason.
    auto c = client;
    auto reply = co_await c->GuestRegister(settings->deviceId);
    // A refused registration stores nothing and raises no error here; the caller learns of it only
    // from what GetLoginUserInfo returns.
    if (reply.successful() && reply.data) SaveUserInfo(Share(std::move(reply.data)));
    co_return LoginHelper::GetLoginUserInfo();
}

engine::Task<LoginResult> AccountSDK::Login(int32_t authType) {
    RequireStartup();
    // A guest has no provider to sign in with, so this branch goes straight to the server with the
    // device id.
    if (authType == AuthType::Guest) {
        auto c = client;
        auto reply = co_await c->GuestRegister(settings->deviceId);
        LoginResult result;
        result.successful = reply.successful();
        result.userInfo = Share(std::move(reply.data));
        if (result.successful && result.userInfo) {
            // The kind is set before saving because SaveUserInfo reads authType to decide whether
            // to keep the guest copy too.
            AccountExtension::SetAuthType(*result.userInfo, AuthType::Guest);
            SaveUserInfo(result.userInfo);
        }
        co_return result;
    }
    auto link = co_await RequireLinkResult(thirdAction->Login(authType), authType);
    co_return co_await LoginGame(authType, std::move(link));
}

// Sends only the address and stores nothing; the overload that takes a code does the login.
engine::Task<Resp<>> AccountSDK::EmailLogin(std::string email) {
    RequireStartup();
    auto c = client;
    co_return co_await c->EmailLogin(std::move(email));
}

engine::Task<LoginResult> AccountSDK::EmailLogin(std::string email, std::string code) {
    RequireStartup();
    auto link = co_await thirdAction->EmailLogin(std::move(email), std::move(code));
    co_return co_await LoginGame(AuthType::Email, std::move(link));
}

// Needs a non-null linkResult. Without thirdInfo the sign-in did not yield an identity, so its
// code and message go back to the caller and the server is not asked.
engine::Task<LoginResult> AccountSDK::LoginGame(int32_t authType, ThirdAction::ResultRef linkResult) {
    LoginResult result;
    if (!linkResult->thirdInfo) {
        result.code = linkResult->code;
        result.msg = linkResult->msg;
        co_return result;
    }
    ThirdBindInfo thirdInfo = *linkResult->thirdInfo;
    auto c = client;
    auto reply = co_await c->ThirdLogin(thirdInfo);
    // Only thirdLoginNoAccCode (303) leads on to a bind or a registration. Any other code is final
    // and 200 alone is success: a 500 gives successful = false with code 500.
    if (reply.code != AccountSettings::thirdLoginNoAccCode) {
        result.successful = reply.code == 200;
        result.code = reply.code;
        result.userInfo = Share(std::move(reply.data));
    } else {
        result = co_await LoginFailedToGetNew(thirdInfo);
    }
    // Direct logins, binds and registrations meet here, so the helpers below leave the saving to
    // this step.
    if (result.successful && result.userInfo) {
        AccountExtension::SetAuthType(*result.userInfo, authType);
        SaveUserInfo(result.userInfo);
    } else if (result.successful) {
        result.successful = false;  // a success without an account cannot be stored
    }
    co_return result;
}

// With no saved guest there is nothing to bind, so registration follows at once. Otherwise
// inputAction is awaited: true binds the identity to the guest, false registers a separate account
// and does not touch the guest record.
engine::Task<LoginResult> AccountSDK::LoginFailedToGetNew(ThirdBindInfo thirdInfo) {
    auto guest = LoginHelper::GetGuestUserInfo();
    if (!guest) co_return co_await ThirdPartRegister(std::move(thirdInfo));
    auto input = inputAction;
    const bool bind = co_await input->HandleThirdPartWhenBind(thirdInfo);
    if (bind) co_return co_await ThirdPartBind(std::move(thirdInfo), guest);
    co_return co_await ThirdPartRegister(std::move(thirdInfo));
}

engine::Task<LoginResult> AccountSDK::ThirdPartBind(ThirdBindInfo thirdInfo, UserInfoRef userInfo) {
    // Google signs in a second time, and the new thirdInfo replaces the one already used for
    // ThirdLogin. If that sign-in brings no identity, the flow ends with a default LoginResult.
    if (thirdInfo.authType == AuthType::Google) {
        auto again = co_await RequireLinkResult(thirdAction->Login(AuthType::Google), AuthType::Google);
        if (!again->thirdInfo) co_return LoginResult{};
        thirdInfo = *again->thirdInfo;
    }
    BindResult bind = co_await BindGame(std::move(thirdInfo), std::move(userInfo));
    LoginResult result;
    result.successful = bind.isBind;
    result.userInfo = bind.userInfo;
    result.code = bind.code;
    result.msg = bind.msg;
    co_return result;
}

engine::Task<LoginResult> AccountSDK::ThirdPartRegister(ThirdBindInfo info) {
    // Same second Google sign-in as in ThirdPartBind, before the identity is sent to register.
    if (info.authType == AuthType::Google) {
        auto again = co_await RequireLinkResult(thirdAction->Login(AuthType::Google), AuthType::Google);
        if (!again->thirdInfo) co_return LoginResult{};
        info = *again->thirdInfo;
    }
    auto c = client;
    auto reply = co_await c->ThirdRegister(std::move(info));
    LoginResult result;
    result.successful = reply.successful();
    result.userInfo = Share(std::move(reply.data));
    co_return result;
}

// userInfo is the account that receives the new identity. A null one is noticed only in BindGame,
// after the provider sign-in has already run.
engine::Task<BindResult> AccountSDK::BindPlatform(int32_t authType, UserInfoRef userInfo) {
    RequireStartup();
    auto link = co_await RequireLinkResult(thirdAction->Login(authType), authType);
    co_return co_await ThirdBindGame(std::move(link), std::move(userInfo));
}

engine::Task<BindResult> AccountSDK::EmailBind(std::string email, std::string code, UserInfoRef userInfo) {
    RequireStartup();
    auto link = co_await thirdAction->EmailLogin(std::move(email), std::move(code));
    co_return co_await ThirdBindGame(std::move(link), std::move(userInfo));
}

engine::Task<BindResult> AccountSDK::ThirdBindGame(ThirdAction::ResultRef linkResult, UserInfoRef userInfo) {
    if (!linkResult->thirdInfo) co_return BindResult{};
    const ThirdBindInfo thirdInfo = *linkResult->thirdInfo;
    BindResult bind = co_await BindGame(thirdInfo, userInfo);
    if (bind.isBind && bind.userInfo) {
        AccountExtension::SetAuthType(*bind.userInfo, thirdInfo.authType);
        // Goes to LoginHelper directly, not through this class's SaveUserInfo, so a bind does not
        // write the guest record.
        LoginHelper::SaveUserInfo(bind.userInfo);
    }
    co_return bind;
}

// A reply other than 200 gives a default result. A plain success returns the very object passed
// in, not a copy, so ThirdBindGame then sets the auth type on the caller's record.
engine::Task<BindResult> AccountSDK::BindGame(ThirdBindInfo thirdInfo, UserInfoRef userInfo) {
    if (!userInfo) throw engine::ArgumentNullException("There is no account to bind to.");
    auto c = client;
    // thirdInfo is passed without a move because WaitAccountSwitch may need it below. An account
    // without a token sends empty text.
    auto reply = co_await c->ThirdBind(thirdInfo, userInfo->token.value_or(""));
    BindResult result;
    if (reply.code != 200) co_return result;
    // With thirdStatus 1 the result carries the reply's account and isBind is the answer to the
    // switch question. After a "no" userInfo can still be set, so callers must test isBind first.
    if (reply.data && reply.data->thirdStatus == 1) {
        auto input = inputAction;
        result.isBind = co_await input->WaitAccountSwitch(thirdInfo);
        result.userInfo = Share(std::move(reply.data));
        co_return result;
    }
    result.isBind = true;
    result.userInfo = userInfo;
    co_return result;
}

// Guest accounts go into a second record as well, the one LaunchLogin and LoginFailedToGetNew look
// up later.
void AccountSDK::SaveUserInfo(const UserInfoRef& userInfo) {
    LoginHelper::SaveUserInfo(userInfo);
    if (userInfo && userInfo->authType == AuthType::Guest) LoginHelper::SaveGuestUserInfo(userInfo);
}

void AccountSDK::Logout() {
    // The record is read first because it lists the providers to sign out of; DeleteUserInfo comes
    // last.
    auto record = LoginHelper::GetLoginUserInfo();
    if (record && record->login_auth_types)
        for (int32_t kind : *record->login_auth_types) LogOutThirdPart(kind);
    LoginHelper::DeleteUserInfo();
}

// Kinds other than Google and Facebook have no sign-out step here and are passed over.
void AccountSDK::LogOutThirdPart(int32_t authType) {
    if (authType == AuthType::Google) {
        GoogleLogin::Logout();
    } else if (authType == AuthType::Facebook) {
        FacebookLogin::Create(settings)->Logout();
    }
}

void AccountSDK::AutoLink() {
    RequireStartup();
    asyncLinkAction->Link();
}

engine::Task<Resp<>> AccountSDK::AccountDelete() {
    RequireStartup();
    auto record = LoginHelper::GetLoginUserInfo();
    if (!record) throw engine::InvalidOperationException("There is no account to delete.");
    auto c = client;
    auto reply = co_await c->AccountDelete(record);
    // Local records go only after the server agrees, so a refused deletion leaves the player
    // logged in. The guest record is removed only when its userId matches the deleted account; a
    // different guest stays.
    if (reply.successful()) {
        LoginHelper::DeleteUserInfo();
        auto guest = LoginHelper::GetGuestUserInfo();
        if (guest && guest->userId == record->userId) LoginHelper::DeleteGuestUserInfo();
    }
    co_return reply;
}

// Answers false before Startup instead of throwing.
bool AccountSDK::IsSupportFbGamingLogin() { return settings && settings->IsEnableFbGamingLogin; }

void AccountSDK::Log(const std::string& log) { engine::Log::Info("log -> [account]: " + log); }

}  // namespace Vantor::Framework::Account::Core
