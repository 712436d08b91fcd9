#pragma once
// The account kit's client of the account service ("passport/...") and the e-mail service
// ("user/..."): one POST per operation, the reply decoded as the envelope and passed through
// unchanged. Base URLs must be https, or http to a loopback host. Bodies are 7-bit: JSON escapes
// every non-ASCII character, and a raw body with a byte of 0x80 or above fails before sending.
// Nothing of a request or a reply is logged. Main thread only.
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "network/http/HttpClient.h"
#include "platform/account/Defines.h"

namespace Vantor::Framework::Account::Core::Api {

template <class T = void>
using Resp = Network::Http::Core::Resp<T>;

class LoginClient {
public:
    LoginClient(std::shared_ptr<Network::Http::Core::HttpSettings> settings,
                std::shared_ptr<Network::Http::Core::HttpSettings> emailSettings);

    engine::Task<Resp<Defines::LoginUserInfo>> GuestRegister(std::string deviceId);
    engine::Task<Resp<Defines::LoginUserInfo>> ThirdLogin(Defines::ThirdBindInfo info);
    engine::Task<Resp<Defines::LoginUserInfo>> ThirdRegister(Defines::ThirdBindInfo info);
    engine::Task<Resp<Defines::BindUserInfo>> ThirdBind(Defines::ThirdBindInfo info, std::string token);
    // ArgumentNullException without a record.
    engine::Task<Resp<>> AccountDelete(Defines::UserInfoRef info);
    engine::Task<Resp<>> EmailLogin(std::string email);
    engine::Task<Resp<Defines::VantorBindInfo>> VantorUserLoginApi(Defines::VantorLoginInfo body);

    // ArgumentException for a base URL that is neither https nor http to a loopback host.
    static void CheckBaseUrl(const std::string& url);

    Network::Http::Core::HttpClient httpClient;
    Network::Http::Core::HttpClient emailClient;

private:
    Network::Http::Core::Req Make(const Network::Http::Core::HttpClient& client, const std::string& path) const;
};

}  // namespace Vantor::Framework::Account::Core::Api
