/*
 * Keeps the current user and configuration tables in function-local statics, created on first use.
 * Setters and Reset swap the whole object and never leave a null, so User and Config can
 * dereference without a test. References from those two last only until the next swap unless
 * someone holds the matching shared pointer.
 */
#include "game/app/GameData.h"

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Exceptions.h"
#include "game/app/ConfigTables.h"
#include "model/Component.h"
#include "model/UserData.h"

namespace {
// Out of line, so that Current's usual path is the guard's one test.
[[gnu::noinline]] std::shared_ptr<GameData::UserData> NewUser() { return std::make_shared<GameData::UserData>(); }
std::shared_ptr<GameData::UserData>& Current() {
    static std::shared_ptr<GameData::UserData> user = NewUser();
    return user;
}
std::shared_ptr<ConfigTables>& Tables() {
    static std::shared_ptr<ConfigTables> tables = std::make_shared<ConfigTables>();
    return tables;
}
}  // namespace

GameData::UserData& GameData::User() { return *Current(); }

std::shared_ptr<GameData::UserData> GameData::UserPtr() { return Current(); }

void GameData::SetUser(std::shared_ptr<UserData> user) {
    // A null user stands for a fresh, empty one.
    Current() = user ? std::move(user) : std::make_shared<UserData>();
}

void GameData::Reset() {
    Current() = std::make_shared<UserData>();
    Tables() = std::make_shared<ConfigTables>();
    ConfigTables::Reset();
}

ConfigTables& GameData::Config() { return *Tables(); }

std::shared_ptr<ConfigTables> GameData::ConfigPtr() { return Tables(); }

void GameData::SetConfig(std::shared_ptr<ConfigTables> config) {
    Tables() = config ? std::move(config) : std::make_shared<ConfigTables>();
}

std::shared_ptr<GameData::ClientSettingConfig> GameData::ClientSettings() {
    auto config = ConfigLoader::LoadConfig<ClientSettingConfig>(kClientSettingsModel);
    // Absent settings throw here, so callers never receive a null pointer.
    if (!config) throw engine::InvalidOperationException("the configuration \"client_settings_config\" is absent");
    return config;
}
