#pragma once
// The account kit's settings as the game builds them: HTTP settings of a service address (the
// platform's "basic-info" and "appid" headers, the standard scrambling encoder), the device id,
// the sign-in checks and the editor's test identities.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vantor::Framework::Network::Http::Core {
struct HttpSettings;
}
namespace Vantor::Framework::Account::Core::Defines {
struct ThirdBindInfo;
}

class AccountSetup {
public:
    using HttpSettings = Vantor::Framework::Network::Http::Core::HttpSettings;
    using ThirdBindInfo = Vantor::Framework::Account::Core::Defines::ThirdBindInfo;

    // The development file of test identities: a JSON object from account type ("1" Facebook,
    // "2" Google) to an external sign-in record. Relative to the persistent data folder.
    static constexpr const char* kTestUserFile = "dev/account_test_users.json";

    static std::shared_ptr<HttpSettings> CreateHttpSettings(const std::string& baseUrl);
    static std::string GetDeviceId();
    static bool IsAppleSignInSupported();
    static bool IsPlayServicesAvailable();
    // Inside the editor only: the Facebook and Google entries of the development file (others
    // ignored; a missing or broken file gives none). A built client reads nothing.
    static std::map<int32_t, ThirdBindInfo> CreateTestUserInfo();
};
