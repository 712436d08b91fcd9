#pragma once
// The host game's settings of the account kit and its side of the player questions.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/account/Defines.h"

namespace Vantor::Framework::Account::Core {

class IAccountIntegrator {
public:
    virtual ~IAccountIntegrator() = default;
    virtual void OnAutoLinkUser(Defines::UserInfoRef userInfo) = 0;
    virtual void WaitGuestBindChoose(int32_t authType, std::function<void()> positive, std::function<void()> negative) = 0;
    virtual void WaitAccountSwitch(int32_t authType, std::function<void()> positive, std::function<void()> negative) = 0;
    virtual bool FBClassicLoginEnable() = 0;
};

struct AccountSettings {
    static constexpr int32_t thirdLoginNoAccCode = 303;
    std::string deviceId;
    std::map<int32_t, Defines::ThirdBindInfo> testUserInfo;
    std::shared_ptr<IAccountIntegrator> integrator;
    bool IsEnableFbGamingLogin = false;
    // A provider sign-in that has not answered after this many seconds of real time ends with
    // code -1 and message "timeout".
    double providerTimeoutSeconds = 120.0;
    // Facebook: the Graph API base address (https, ending in '/') and the fallback mail suffix.
    std::string graphApiBase = "https://graph.facebook.com/";
    std::string fallbackMailSuffix = "@facebook.com";
};

}  // namespace Vantor::Framework::Account::Core
