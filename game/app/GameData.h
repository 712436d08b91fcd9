#pragma once
// The one static holder of the logged-in player's record and the configuration tables.
#include <memory>

class ConfigTables;

namespace Core::Model::Base {
struct UserData;
}
namespace Core::Model::ClientSettings {
struct ClientSettingConfig;
}

class GameData {
public:
    using UserData = Core::Model::Base::UserData;
    // The current record (an empty one before the first sync).
    static UserData& User();
    static std::shared_ptr<UserData> UserPtr();
    static void SetUser(std::shared_ptr<UserData> user);
    // A new empty record and a new set of tables (the player left the game).
    static void Reset();

    // The current configuration tables (a fresh set until replaced).
    static ConfigTables& Config();
    static std::shared_ptr<ConfigTables> ConfigPtr();
    static void SetConfig(std::shared_ptr<ConfigTables> config);

    using ClientSettingConfig = Core::Model::ClientSettings::ClientSettingConfig;
    static constexpr const char* kClientSettingsModel = "client_settings_config";
    // The client settings configuration, through the configuration loader's cache; throws
    // InvalidOperationException when absent.
    static std::shared_ptr<ClientSettingConfig> ClientSettings();
};
