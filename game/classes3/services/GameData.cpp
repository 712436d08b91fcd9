/*
 * Holds the player's record behind one shared pointer that is replaced, not emptied, on reset, so
 * a pointer taken earlier through UserPtr keeps the old record alive but no longer sees the
 * current one.
 */
#include "game/classes3/services/GameData.h"

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Exceptions.h"
#include "model/Component.h"
#include "model/UserData.h"

namespace {
std::shared_ptr<GameData::UserData>& Current() {
    static std::shared_ptr<GameData::UserData> user = std::make_shared<GameData::UserData>();
    return user;
}
}  // namespace

GameData::UserData& GameData::User() { return *Current(); }

std::shared_ptr<GameData::UserData> GameData::UserPtr() { return Current(); }

void GameData::SetUser(std::shared_ptr<UserData> user) {
    // Null becomes a fresh record, which keeps the dereference in User valid.
    Current() = user ? std::move(user) : std::make_shared<UserData>();
}

void GameData::Reset() { Current() = std::make_shared<UserData>(); }

std::shared_ptr<GameData::ClientSettingConfig> GameData::ClientSettings() {
    auto config = ConfigLoader::LoadConfig<ClientSettingConfig>(kClientSettingsModel);
    // Callers get a usable configuration or an exception, not null.
    if (!config) throw engine::InvalidOperationException("the configuration \"client_settings_config\" is absent");
    return config;
}
