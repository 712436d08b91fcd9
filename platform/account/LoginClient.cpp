/*
 * Posts account operations to two services, each reached through its own HttpClient and settings.
 * An operation builds its request through Make, which checks the base URL first, then posts a JSON
 * or raw text body and hands back a task for the reply. Where only code and msg matter, Envelope
 * narrows the reply. The operations are plain functions, not coroutines, so they catch what goes
 * wrong while the request is prepared and return it as a failed task.
 */
#include "platform/account/LoginClient.h"

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"

namespace Vantor::Framework::Account::Core::Api {

using namespace Network::Http::Core;
using Defines::BindUserInfo;
using Defines::LoginUserInfo;

namespace {

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

// Keeps code and msg of a reply whose data is not read.
engine::Task<Resp<>> Envelope(engine::Task<Resp<nlohmann::json>> reply) {
    // The reply is a by-value parameter, so it lives in the coroutine's frame until this await has
    // finished.
    Resp<nlohmann::json> r = co_await std::move(reply);
    Resp<> out;
    out.code = r.code;
    out.msg = std::move(r.msg);
    co_return out;
}

}  // namespace

void LoginClient::CheckBaseUrl(const std::string& url) {
    auto schemeEnd = url.find("://");
    const std::string scheme = schemeEnd == std::string::npos ? std::string() : url.substr(0, schemeEnd);
    if (scheme == "https") return;
    if (scheme == "http") {
        const size_t start = schemeEnd + 3;
        size_t end = url.find_first_of("/?#", start);
        std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (host.rfind('@') != std::string::npos) host = host.substr(host.rfind('@') + 1);
        if (host.front() != '[') host = host.substr(0, host.find(':'));
        else host = host.substr(0, host.find(']') + 1);
        if (IsLoopbackHost(host)) return;
    }
    throw engine::ArgumentException("The account service address must be https (or http to this machine).");
}

LoginClient::LoginClient(std::shared_ptr<HttpSettings> settings, std::shared_ptr<HttpSettings> emailSettings)
    : httpClient(std::move(settings)), emailClient(std::move(emailSettings)) {}

// The URL is checked for each request rather than once in the constructor, because the settings
// are shared objects and baseUrl is read from them anew here. An unset baseUrl has no scheme and
// is refused.
Req LoginClient::Make(const HttpClient& client, const std::string& path) const {
    CheckBaseUrl(client.settings()->baseUrl.value_or(""));
    return client.MakeReq(path);
}

engine::Task<Resp<LoginUserInfo>> LoginClient::GuestRegister(std::string deviceId) {
    try {
        // The id goes out as the raw body, with no JSON escaping to turn other bytes into ASCII.
        // The loop variable is unsigned because plain char may be signed, and then no byte would
        // compare as 0x80 or more.
        for (unsigned char c : deviceId)
            if (c >= 0x80)
                throw engine::ArgumentException("The device id holds bytes outside 7-bit ASCII; it cannot be sent.");
        Req req = Make(httpClient, "passport/guest/register");
        return httpClient.Post<LoginUserInfo>(std::move(req), std::move(deviceId));
    } catch (const std::exception&) {
        return engine::Task<Resp<LoginUserInfo>>::FromException(std::current_exception());
    }
}

engine::Task<Resp<LoginUserInfo>> LoginClient::ThirdLogin(Defines::ThirdBindInfo info) {
    try {
        return httpClient.Post<LoginUserInfo>(Make(httpClient, "passport/third/login"), Defines::ToJsonText(info));
    } catch (const std::exception&) {
        return engine::Task<Resp<LoginUserInfo>>::FromException(std::current_exception());
    }
}

engine::Task<Resp<LoginUserInfo>> LoginClient::ThirdRegister(Defines::ThirdBindInfo info) {
    try {
        return httpClient.Post<LoginUserInfo>(Make(httpClient, "passport/third/register"), Defines::ToJsonText(info));
    } catch (const std::exception&) {
        return engine::Task<Resp<LoginUserInfo>>::FromException(std::current_exception());
    }
}

engine::Task<Resp<BindUserInfo>> LoginClient::ThirdBind(Defines::ThirdBindInfo info, std::string token) {
    try {
        Req req = Make(httpClient, "passport/third/bind");
        // The token travels as a request parameter, apart from the JSON body that describes the
        // third-party account.
        req.AddParam("token", token);
        return httpClient.Post<BindUserInfo>(std::move(req), Defines::ToJsonText(info));
    } catch (const std::exception&) {
        return engine::Task<Resp<BindUserInfo>>::FromException(std::current_exception());
    }
}

engine::Task<Resp<>> LoginClient::AccountDelete(Defines::UserInfoRef info) {
    try {
        // Thrown inside the try, so the caller receives it through the task. It must come before
        // info is dereferenced below.
        if (!info) throw engine::ArgumentNullException("There is no account to delete.");
        Req req = Make(httpClient, "passport/account/delete");
        // A record without a token still sends the parameter, with an empty value.
        req.AddParam("token", info->token.value_or(""));
        return Envelope(httpClient.Post<nlohmann::json>(std::move(req), Defines::ToJsonText(*info)));
    } catch (const std::exception&) {
        return engine::Task<Resp<>>::FromException(std::current_exception());
    }
}

engine::Task<Resp<>> LoginClient::EmailLogin(std::string email) {
    try {
        nlohmann::ordered_json body{{"email", email}};
        return Envelope(
            httpClient.Post<nlohmann::json>(Make(emailClient, "user/verification/code"), body.dump(-1, ' ', true)));
    } catch (const std::exception&) {
        return engine::Task<Resp<>>::FromException(std::current_exception());
    }
}

engine::Task<Resp<Defines::VantorBindInfo>> LoginClient::VantorUserLoginApi(Defines::VantorLoginInfo body) {
    try {
        return httpClient.Post<Defines::VantorBindInfo>(Make(emailClient, "user/login"), Defines::ToJsonText(body));
    } catch (const std::exception&) {
        return engine::Task<Resp<Defines::VantorBindInfo>>::FromException(std::current_exception());
    }
}

}  // namespace Vantor::Framework::Account::Core::Api
