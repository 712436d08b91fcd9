#pragma once
// The account kit's front (least form: Startup keeps the settings, logged).
#include <cstdint>
#include <memory>
#include <string>

#include "network/http/HttpTypes.h"

namespace Vantor::Framework::Account::Core {

using Vantor::Framework::Network::Http::Core::HttpSettings;

struct AccountSettings {
    std::string deviceId;
    bool IsEnableFbGamingLogin = false;
};

class AccountSDK {
public:
    static void Startup(std::shared_ptr<HttpSettings> login, std::shared_ptr<HttpSettings> email,
                        std::shared_ptr<AccountSettings> settings);
    static bool IsStarted() { return started_; }
    static const std::shared_ptr<HttpSettings>& LoginSettings() { return login_; }
    static const std::shared_ptr<HttpSettings>& EmailSettings() { return email_; }
    static const std::shared_ptr<AccountSettings>& Settings() { return settings_; }

private:
    static inline bool started_ = false;
    static inline std::shared_ptr<HttpSettings> login_, email_;
    static inline std::shared_ptr<AccountSettings> settings_;
};

}  // namespace Vantor::Framework::Account::Core
