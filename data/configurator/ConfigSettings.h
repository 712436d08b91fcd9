#pragma once
// Settings of the configuration loader and its HTTP update mode, the built-in resource
// "ConfigSettings" (deployment overrides applied, engine/assets/SettingsOverrides.h).
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Reflection.h"

struct ConfigSettings {
    static constexpr const char* kResourceName = "ConfigSettings";

    bool debugMode = false;
    std::optional<std::string> configVersionUrl;
    std::string debugConfigVersionUrl;
    std::string localConfigPath = "Functions/LocalConfigs";
    std::string downloadSavePath = "ConfigFiles";

    // Loads the record anew on every call; the defaults above when the resource is missing or
    // unreadable (logged).
    static std::shared_ptr<ConfigSettings> GetDefaultSettings();
};
ENGINE_REFLECT(ConfigSettings, ENGINE_FIELD(debugMode), ENGINE_FIELD(configVersionUrl),
               ENGINE_FIELD(debugConfigVersionUrl), ENGINE_FIELD(localConfigPath), ENGINE_FIELD(downloadSavePath))
