#pragma once
// Google Play Games sign-in: the Google bind record, whose credential is a server auth code.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/account/Defines.h"

namespace Vantor::Framework::Account::Core {

class GoogleLogin {
public:
    using SuccessHandler = std::function<void(const Defines::ThirdBindInfo&)>;
    using FailHandler = std::function<void(int32_t status)>;

    static inline bool isActivate = false;

    static bool IsPlayServicesAvailable();
    // signInType: 0 silent, 1 the sign-in interface may be shown, 2 at most once.
    static void Login(SuccessHandler onLoginSuccess, FailHandler onLoginFail, int32_t signInType);
    static void Logout();
    // "Success", "UiSignInRequired", ... "NotAuthenticated"; the number for other values.
    static std::string StatusName(int32_t status);

private:
    static void Activate();
};

}  // namespace Vantor::Framework::Account::Core
