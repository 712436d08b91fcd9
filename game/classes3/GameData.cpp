/*
 * Loads the client settings by model name and turns a missing configuration into an exception, so
 * callers never receive null.
 */
#include "game/classes3/GameData.h"

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Exceptions.h"

std::shared_ptr<GameData::ClientSettingConfig> GameData::ClientSettings() {
    auto config = ConfigLoader::LoadConfig<ClientSettingConfig>(kClientSettingsModel);
    if (!config) throw engine::InvalidOperationException("the configuration \"client_settings_config\" is absent");
    return config;
}
