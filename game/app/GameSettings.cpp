/*
 * Serves the build settings from one cached record and builds the basic-info text. Config loads
 * the record on first use, Override replaces it and ResetCache empties it, so a reference taken
 * from Config must not be kept across a ResetCache. BasicInfo joins the platform's header and app
 * id through AppendAppId, which edits the JSON as text instead of parsing it.
 */
#include "game/app/GameSettings.h"

#include <optional>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Number.h"
#include "engine/assets/SettingsOverrides.h"
#include "engine/platform/Application.h"
#include "platform/PlatformAPI.h"

namespace {
std::optional<GameSettingsConfig>& Cached() {
    static std::optional<GameSettingsConfig> config;
    return config;
}

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

const GameSettingsConfig& GameSettings::Config() {
    if (!Cached()) {
        auto config = engine::LoadSettingsRecord<GameSettingsConfig>(GameSettingsConfig::kResourceName);
        // Thrown before the cache is filled, so the next call tries the load again.
        if (!config) throw engine::InvalidOperationException("the settings asset \"GameSettings_release\" is missing");
        Cached() = std::move(*config);
    }
    return *Cached();
}

void GameSettings::ResetCache() { Cached().reset(); }

void GameSettings::Override(const GameSettingsConfig& config) { Cached() = config; }

std::string GameSettings::AppId() { return Com::Vantor::Platform::PlatformAPI::API().GetAppId(); }

std::string GameSettings::BasicInfo() { return AppendAppId(Com::Vantor::Platform::PlatformAPI::API().GetHttpHeader().value_or(""), AppId()); }

// For example, {"a":1} with the id 42 becomes {"a":1,"appid":42}, and {} becomes {"appid":42}
// without a comma.
std::string GameSettings::AppendAppId(std::string_view header, std::string_view appId) {
    std::string text = engine::Base64::Decode(header);
    while (!text.empty() && IsJsonSpace(text.back())) text.pop_back();
    if (text.empty() || text.back() != '}') throw engine::FormatException("basic-info text is not a JSON object");
    text.pop_back();  // the object's own closing brace only
    size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string::npos) throw engine::FormatException("basic-info text is not a JSON object");
    text.resize(last + 1);
    // Parsed and printed again as a number, so no other text from appId can enter the JSON
    // unquoted.
    const int32_t id = engine::Parse<int32_t>(appId);
    if (text.back() != '{') text += ',';
    text += "\"appid\":";
    text += std::to_string(id);
    text += '}';
    return engine::Base64::Encode(text);
}

std::string GameSettings::PlatformName() { return engine::Application::PlatformName(); }
