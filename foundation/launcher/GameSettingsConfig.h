#pragma once
// The client's build settings, the built-in resource "GameSettings_release": application ids,
// store listings, service addresses and legal pages. Values are data of the build (deployment
// overrides applied, engine/assets/SettingsOverrides.h).
#include <string>

#include "engine/base/Reflection.h"

struct GameSettingsConfig {
    static constexpr const char* kResourceName = "GameSettings_release";

    std::string AppIdAndroid;
    std::string AppIdIOS;
    std::string MarketAndroid;
    std::string MarketIOS;
    std::string UrlLogin;
    std::string UrlEmailLogin;
    std::string UrlWs;
    std::string UrlSocialWs;
    std::string UrlTranslate;
    std::string SkuPrefixIos;
    std::string PrivacyPolicy;
    std::string TermsService;
};
ENGINE_REFLECT(GameSettingsConfig, ENGINE_FIELD(AppIdAndroid), ENGINE_FIELD(AppIdIOS), ENGINE_FIELD(MarketAndroid),
               ENGINE_FIELD(MarketIOS), ENGINE_FIELD(UrlLogin), ENGINE_FIELD(UrlEmailLogin), ENGINE_FIELD(UrlWs),
               ENGINE_FIELD(UrlSocialWs), ENGINE_FIELD(UrlTranslate), ENGINE_FIELD(SkuPrefixIos),
               ENGINE_FIELD(PrivacyPolicy), ENGINE_FIELD(TermsService))
