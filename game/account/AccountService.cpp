/*
 * Forwards the game's account operations to AccountSDK as coroutines and adds the bookkeeping
 * around them. Startup hands the kit its settings, so it belongs before the calls that use the
 * kit. AccountLogin and DeleteAccount first look for a handler and call the kit only when none is
 * set. A successful AccountLogin records the user with the platform and for crash reports, while
 * DeleteAccount and Logout clear the crash id; the other sign-ins and the binds pass their result
 * through and record nothing.
 */
#include "game/account/AccountService.h"

#include "engine/core/Log.h"
#include "game/account/AccountSetup.h"
#include "game/account/GameAccountIntegrator.h"
#include "game/app/GameSettings.h"
#include "platform/PlatformAPI.h"
#include "platform/account/AccountSDK.h"
#include "platform/account/LoginHelper.h"

namespace {

using namespace Vantor::Framework::Account::Core;
using Com::Vantor::Platform::PlatformAPI;

void SetCrashUser(const std::string& userId) { PlatformAPI::API().SetUserMetadata("userId", userId); }

}  // namespace

void AccountService::Startup() {
    const auto& config = GameSettings::Config();
    auto account = std::make_shared<AccountSettings>();
    account->deviceId = AccountSetup::GetDeviceId();
    account->testUserInfo = AccountSetup::CreateTestUserInfo();
    account->integrator = std::make_shared<GameAccountIntegrator>();
    account->IsEnableFbGamingLogin = false;
    // The login and e-mail services have separate addresses, so each gets its own settings object.
    // Their headers are read from the platform at this moment and are not refreshed later.
    AccountSDK::Startup(AccountSetup::CreateHttpSettings(config.UrlLogin),
                        AccountSetup::CreateHttpSettings(config.UrlEmailLogin), account);
}

engine::Task<AccountService::UserInfoRef> AccountService::AccountLogin() {
    UserInfoRef record;
    if (loginHandler)
        record = co_await loginHandler();
    else
        record = co_await AccountSDK::LaunchLogin();
    // A null record means that no user came out of the login: nothing is saved and the caller gets
    // the null back.
    if (record) {
        const std::string id = std::to_string(record->userId);
        // The platform takes the id as text, so user 42 is saved as "42"; a record without a token
        // is saved with an empty one.
        PlatformAPI::API().SaveUserInfo(id, record->token.value_or(""));
        SetCrashUser(id);
    }
    co_return record;
}

engine::Task<AccountService::LoginResult> AccountService::Login(int32_t authType) {
    co_return co_await AccountSDK::Login(authType);
}

engine::Task<AccountService::BindResult> AccountService::BindPlatform(int32_t authType, UserInfoRef userInfo) {
    co_return co_await AccountSDK::BindPlatform(authType, std::move(userInfo));
}

// The address is taken by value because a coroutine can outlive the caller's expression; the copy
// lives in its frame across the suspension, where a reference could dangle.
engine::Task<AccountService::HttpResponse> AccountService::EmailLogin(std::string email) {
    co_return co_await AccountSDK::EmailLogin(std::move(email));
}

engine::Task<AccountService::LoginResult> AccountService::EmailLogin(std::string email, std::string code) {
    co_return co_await AccountSDK::EmailLogin(std::move(email), std::move(code));
}

engine::Task<AccountService::BindResult> AccountService::EmailBind(std::string email, std::string code,
                                                                   UserInfoRef userInfo) {
    co_return co_await AccountSDK::EmailBind(std::move(email), std::move(code), std::move(userInfo));
}

engine::Task<bool> AccountService::DeleteAccount() {
    bool deleted = false;
    if (deleteHandler) {
        deleted = co_await deleteHandler();
    } else {
        // A failed request counts as not deleted: it is logged and the result stays false. This
        // covers the kit's call only; an exception from deleteHandler goes on to whoever awaits
        // this task.
        try {
            auto reply = co_await AccountSDK::AccountDelete();
            deleted = reply.successful();
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("account deletion failed: ") + e.what());
        }
    }
    // Reached whether or not the service agreed, so after a refusal the result is false and the
    // crash id is cleared as well.
    SetCrashUser("");
    co_return deleted;
}

void AccountService::Logout(int32_t) {
    AccountSDK::Logout();
    SetCrashUser("");
}

void AccountService::SaveUserInfo(const UserInfoRef& userInfo) { LoginHelper::SaveUserInfo(userInfo); }
