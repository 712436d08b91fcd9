#pragma once
// The game's data holder (least form: the client settings configuration "client_settings_config").
#include <memory>

#include "model/Component.h"

class GameData {
public:
    using ClientSettingConfig = Core::Model::ClientSettings::ClientSettingConfig;

    static constexpr const char* kClientSettingsModel = "client_settings_config";
    // Through the configuration loader's cache; throws InvalidOperationException when absent.
    static std::shared_ptr<ClientSettingConfig> ClientSettings();
};
