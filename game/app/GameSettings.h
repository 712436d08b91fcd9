#pragma once
// The client's build settings (application and store ids, service addresses, legal pages) from
// the built-in asset "GameSettings_release", and the basic-info text of the connections.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/launcher/GameSettingsConfig.h"


class GameSettings {
public:
    // The cached asset, loaded on first use; InvalidOperationException when it is missing.
    static const GameSettingsConfig& Config();
    // Points the settings at other addresses (sandbox servers of the tests and the main job).
    static void Override(const GameSettingsConfig& config);
    // Forgets the cached asset: the next use loads it again.
    static void ResetCache();

    static std::string AppId();
    static const std::string& MarketAndroid() { return Config().MarketAndroid; }
    static const std::string& AppIdAndroid() { return Config().AppIdAndroid; }
    static const std::string& UrlWs() { return Config().UrlWs; }
    static const std::string& UrlSocialWs() { return Config().UrlSocialWs; }
    static const std::string& UrlTranslate() { return Config().UrlTranslate; }
    static const std::string& PrivacyPolicy() { return Config().PrivacyPolicy; }
    static const std::string& TermsService() { return Config().TermsService; }
    static std::string GameNacosGroup() { return {}; }
    static std::string SocialNacosGroup() { return {}; }
    // AppendAppId of the platform's basic-info text and AppId.
    static std::string BasicInfo();
    // The Base64 JSON object `header` with a last member "appid": the decimal number `appId`.
    // FormatException for a header that is not Base64 of an object or an id that is not a
    // 32-bit decimal number.
    static std::string AppendAppId(std::string_view header, std::string_view appId);
    static std::string PlatformName();
};
