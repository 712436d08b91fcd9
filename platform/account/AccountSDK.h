/*
 * Declares a class made only of static members, so the whole process shares one set of account
 * state. Startup fills the shared pointers, the public coroutines start the flows, and the private
 * ones are the later steps they chain into. Results come back through engine::Task, with refusals
 * reported in the result types and misuse as exceptions.
 */
#pragma once
// The account kit's front: start-up, the launch login, logins by kind, binds, logout and account
// deletion. Every flow runs on the main thread and stores its result through LoginHelper.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "network/http/HttpTypes.h"
#include "platform/account/AccountSettings.h"
#include "platform/account/Defines.h"
#include "platform/account/LinkActions.h"

namespace Vantor::Framework::Account::Core {

namespace Api {
// Declared only, which is enough for the shared_ptr below; code that calls the client must include
// LoginClient.h.
class LoginClient;
}

class AccountSDK {
public:
    using HttpSettings = Network::Http::Core::HttpSettings;
    using ThirdLinkResult = ThirdAction::ThirdLinkResult;

    static void Startup(std::shared_ptr<HttpSettings> settings, std::shared_ptr<HttpSettings> emailSettings,
                        std::shared_ptr<AccountSettings> acSettings);
    static engine::Task<Defines::UserInfoRef> LaunchLogin();
    static engine::Task<Defines::LoginResult> Login(int32_t authType);
    static engine::Task<Network::Http::Core::Resp<>> EmailLogin(std::string email);
    // Text and account arguments are taken by value because a coroutine can outlive the caller's
    // variables, and a reference could dangle after a suspension.
    static engine::Task<Defines::LoginResult> EmailLogin(std::string email, std::string code);
    // The account in the result may differ from userInfo when the identity already belongs to
    // another one.
    static engine::Task<Defines::BindResult> BindPlatform(int32_t authType, Defines::UserInfoRef userInfo);
    static engine::Task<Defines::BindResult> EmailBind(std::string email, std::string code, Defines::UserInfoRef userInfo);
    static void Logout();
    static void AutoLink();
    static engine::Task<Network::Http::Core::Resp<>> AccountDelete();
    static bool IsSupportFbGamingLogin();
    static void Log(const std::string& log);

    // Set by Startup.
    static inline std::shared_ptr<AsyncLinkAction> asyncLinkAction;
    static inline std::shared_ptr<ThirdAction> thirdAction;
    static inline std::shared_ptr<InputAction> inputAction;
    // Shared with the host, not copied: a field changed after Startup is seen by the next flow
    // that reads it.
    static inline std::shared_ptr<AccountSettings> settings;
    static inline std::shared_ptr<Api::LoginClient> client;

private:
    // linkResult must not be null; a missing thirdInfo is allowed and ends the login.
    static engine::Task<Defines::LoginResult> LoginGame(int32_t authType, ThirdAction::ResultRef linkResult);
    static engine::Task<Defines::LoginResult> LoginFailedToGetNew(Defines::ThirdBindInfo thirdInfo);
    static engine::Task<Defines::LoginResult> ThirdPartBind(Defines::ThirdBindInfo thirdInfo, Defines::UserInfoRef userInfo);
    static engine::Task<Defines::LoginResult> ThirdPartRegister(Defines::ThirdBindInfo info);
    static engine::Task<Defines::BindResult> ThirdBindGame(ThirdAction::ResultRef linkResult, Defines::UserInfoRef userInfo);
    // Throws when userInfo is null and saves nothing itself.
    static engine::Task<Defines::BindResult> BindGame(Defines::ThirdBindInfo thirdInfo, Defines::UserInfoRef userInfo);
    static void LogOutThirdPart(int32_t authType);
    static void SaveUserInfo(const Defines::UserInfoRef& userInfo);
    static void RequireStartup();
};

}  // namespace Vantor::Framework::Account::Core
