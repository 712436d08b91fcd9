/*
 * Gathers the device id and two sets of HTTP settings, then hands them to the account SDK. Both
 * sets carry the same platform headers and differ only in base URL.
 */
#include "game/classes3/AccountService.h"

#include "game/classes3/GameSettings.h"
#include "platform/PlatformAPI.h"
#include "platform/account/AccountSDK.h"

namespace {

using namespace Vantor::Framework::Account::Core;
using Vantor::Framework::Network::Http::Core::HeaderMap;
using Vantor::Framework::Network::Http::Core::HttpSettings;

std::shared_ptr<HttpSettings> CreateHttpSettings(const std::string& url) {
    auto& api = Com::Vantor::Platform::PlatformAPI::API();
    auto settings = std::make_shared<HttpSettings>();
    settings->baseUrl = url;
    HeaderMap headers;
    headers.Set("basic-info", api.GetHttpHeader().value_or(""));
    headers.Set("appid", api.GetAppId());
    settings->headers = std::move(headers);
    return settings;
}

}  // namespace

void AccountService::Startup() {
    // Read first: Config() throws when the settings asset is missing, and then the SDK is not
    // started.
    const auto& config = GameSettings::Config();
    auto account = std::make_shared<AccountSettings>();
    // A missing device id is passed on as an empty string.
    account->deviceId = Com::Vantor::Platform::PlatformAPI::API().GetDeviceId().value_or("");
    AccountSDK::Startup(CreateHttpSettings(config.UrlLogin), CreateHttpSettings(config.UrlEmailLogin), account);
}
