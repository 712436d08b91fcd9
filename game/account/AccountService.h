#pragma once
// The game's facade of the account kit: its start with the game's settings, the launch login,
// sign-ins, binds, e-mail codes, deletion and logout, keeping the platform's record of the user
// and the crash report's "userId" in step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "network/http/HttpTypes.h"

namespace Vantor::Framework::Account::Core::Defines {
struct LoginUserInfo;
struct LoginResult;
struct BindResult;
}  // namespace Vantor::Framework::Account::Core::Defines
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

class AccountService {
public:
    using UserInfoRef = std::shared_ptr<LoginUserInfo>;
    using LoginResult = Vantor::Framework::Account::Core::Defines::LoginResult;
    using BindResult = Vantor::Framework::Account::Core::Defines::BindResult;
    using HttpResponse = Vantor::Framework::Network::Http::Core::Resp<>;

    // Handlers that replace the kit's launch login and deletion (a launcher without an account
    // service sets them); empty: the kit's own calls.
    using LoginHandler = std::function<engine::Task<UserInfoRef>()>;
    using DeleteHandler = std::function<engine::Task<bool>()>;
    static inline LoginHandler loginHandler;
    static inline DeleteHandler deleteHandler;

    // Starts the account kit with the login and e-mail HTTP settings ("basic-info" and "appid"
    // headers from the platform bridge) and the device id.
    static void Startup();
    // The user record of the launch login, or none.
    static engine::Task<UserInfoRef> AccountLogin();
    static engine::Task<LoginResult> Login(int32_t authType);
    static engine::Task<BindResult> BindPlatform(int32_t authType, UserInfoRef userInfo);
    // Asks the e-mail service to send a login code to the address.
    static engine::Task<HttpResponse> EmailLogin(std::string email);
    static engine::Task<LoginResult> EmailLogin(std::string email, std::string code);
    static engine::Task<BindResult> EmailBind(std::string email, std::string code, UserInfoRef userInfo);
    // Whether the service deleted the account.
    static engine::Task<bool> DeleteAccount();
    static void Logout(int32_t reason);
    static void SaveUserInfo(const UserInfoRef& userInfo);
};
