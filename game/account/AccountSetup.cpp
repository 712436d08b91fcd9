/*
 * Gathers what AccountService::Startup passes to the account kit, reading platform values afresh
 * on each call. A value the platform does not have becomes an empty string and not an error. The
 * test identities come from a local file and only inside the editor, and a file that can't be read
 * costs a warning, not the start-up.
 */
#include "game/account/AccountSetup.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JavaBridge.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "network/http/ByteShiftCodec.h"
#include "network/http/HttpTypes.h"
#include "platform/PlatformAPI.h"
#include "platform/account/AppleLogin.h"
#include "platform/account/Defines.h"
#include "platform/account/GoogleLogin.h"

using Com::Vantor::Platform::PlatformAPI;

std::shared_ptr<AccountSetup::HttpSettings> AccountSetup::CreateHttpSettings(const std::string& baseUrl) {
    auto& api = PlatformAPI::API();
    // Each call makes a new object, so the settings of one service can be changed without touching
    // another's.
    auto settings = std::make_shared<HttpSettings>();
    settings->baseUrl = baseUrl;
    Vantor::Framework::Network::Http::Core::HeaderMap headers;
    headers.Set("basic-info", api.GetHttpHeader().value_or(""));
    headers.Set("appid", api.GetAppId());
    settings->headers = std::move(headers);
    settings->encoder = std::make_shared<Framework::Network::Http::Extension::HttpEncoder>();
    return settings;
}

std::string AccountSetup::GetDeviceId() { return PlatformAPI::API().GetDeviceId().value_or(""); }

bool AccountSetup::IsAppleSignInSupported() {
    return Vantor::Framework::Account::Core::AppleAccountLogin::IsSupportSignInWithAppleLogin();
}

bool AccountSetup::IsPlayServicesAvailable() { return Vantor::Framework::Account::Core::GoogleLogin::IsPlayServicesAvailable(); }

std::map<int32_t, AccountSetup::ThirdBindInfo> AccountSetup::CreateTestUserInfo() {
    std::map<int32_t, ThirdBindInfo> out;
    if (!engine::Application::Info().isEditor) return out;
    std::string path;
    try {
        // Inside the try block, so a path that can't be resolved ends as a warning like a parse
        // error does.
        path = engine::Paths::ResolveUnder(engine::Paths::PersistentDataPath(), kTestUserFile);
        if (!engine::File::Exists(path)) return out;
        auto json = nlohmann::json::parse(engine::File::ReadAllText(path));
        for (int32_t type : {1, 2}) {  // Facebook, Google
            auto it = json.find(std::to_string(type));
            // An entry that is absent or not an object is skipped alone: a file with "2" and "5"
            // gives a map holding just 2.
            if (it == json.end() || !it->is_object()) continue;
            ThirdBindInfo info = it->get<ThirdBindInfo>();
            // The key in the file decides the type, whatever the record itself says.
            info.authType = type;
            out[type] = std::move(info);
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("AccountSetup: test identities not read: ") + e.what());
        // Entry 1 may already be stored when entry 2 throws; clearing makes the result all or
        // nothing.
        out.clear();
    }
    return out;
}
