/*
 * Loads the packaged settings once on first use and hands out the cached copy, and builds the
 * encoded basic-info header that carries the app id. Override fills the same cache, so calling it
 * before the first Config call means the asset is not read at all.
 */
#include "game/classes3/settings/GameSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Number.h"
#include "engine/io/Resources.h"
#include "platform/PlatformAPI.h"

namespace {
std::optional<GameSettingsConfig>& Cached() {
    static std::optional<GameSettingsConfig> config;
    return config;
}

GameSettingsConfig Load() {
    auto text = engine::Resources::LoadText("GameSettings_release");
    if (!text) throw engine::InvalidOperationException("settings asset GameSettings_release is missing");
    // Parsing is told not to throw; broken text yields a discarded value, which is not an object
    // and so fails the next check.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) throw engine::InvalidOperationException("settings asset GameSettings_release is not an object");
    auto field = [&](const char* name) {
        auto it = json.find(name);
        // A field that is absent or not a string becomes empty instead of failing the load.
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    GameSettingsConfig c;
    c.AppIdAndroid = field("AppIdAndroid");
    c.AppIdIOS = field("AppIdIOS");
    c.MarketAndroid = field("MarketAndroid");
    c.MarketIOS = field("MarketIOS");
    c.UrlLogin = field("UrlLogin");
    c.UrlEmailLogin = field("UrlEmailLogin");
    c.UrlWs = field("UrlWs");
    c.UrlSocialWs = field("UrlSocialWs");
    c.UrlTranslate = field("UrlTranslate");
    c.SkuPrefixIos = field("SkuPrefixIos");
    c.PrivacyPolicy = field("PrivacyPolicy");
    c.TermsService = field("TermsService");
    return c;
}

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

const GameSettingsConfig& GameSettings::Config() {
    // If Load throws, the cache stays empty and the next call tries again.
    if (!Cached()) Cached() = Load();
    return *Cached();
}

void GameSettings::Override(const GameSettingsConfig& config) { Cached() = config; }

std::string GameSettings::AppId() { return PlatformAPI::API().GetAppId(); }

std::string GameSettings::BasicInfo() { return AppendAppId(PlatformAPI::API().GetHttpHeader(), AppId()); }

// Edits the decoded text instead of parsing it, so the existing fields keep their order and form.
// {"a":1} with id 12 becomes {"a":1,"appid":12}.
std::string GameSettings::AppendAppId(std::string_view header, std::string_view appId) {
    std::string text = engine::Base64::Decode(header);
    while (!text.empty() && IsJsonSpace(text.back())) text.pop_back();
    if (text.empty() || text.back() != '}') throw engine::FormatException("basic-info text is not a JSON object");
    text.pop_back();  // the object's own closing brace only
    size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string::npos) throw engine::FormatException("basic-info text is not a JSON object");
    // Trailing space goes too, so that the last character tells whether the object has fields.
    text.resize(last + 1);
    const int32_t id = engine::Parse<int32_t>(appId);
    // An empty object takes no comma: {} becomes {"appid":12}.
    if (text.back() != '{') text += ',';
    text += "\"appid\":";
    text += std::to_string(id);
    text += '}';
    return engine::Base64::Encode(text);
}

std::string GameSettings::PlatformName() { return "LinuxPlayer"; }
