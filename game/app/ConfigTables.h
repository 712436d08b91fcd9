#pragma once
// The configuration tables the game reads, one lazily loaded holder each (ConfigTable<T>): a
// holder loads its table by name through the configuration loader at its first read and can be
// preloaded; a read that yields nothing is tried again at the next read. The game data owns one
// set and replaces it at logout.
//
// The homeland rules read seven bundles through the static members below (resources, map
// attributes, element skins, effects, account levels, player roles, birds): what was installed
// there, else what the holders of the current set have loaded (a read through a holder installs
// it; InstallHomelandRules reads them all).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Core::Model::WorldV2::Resource {
struct ResCfgBundle;
struct PropCfgBundle;
struct BoxCfgBundle;
}  // namespace Core::Model::WorldV2::Resource
namespace Core::Model::WorldV2::LandConfig {
struct MapAttrCfgBundle;
struct LandInfo;
struct SegmentLandInfo;
}  // namespace Core::Model::WorldV2::LandConfig
namespace Core::Model::WorldV2::ElementConfig {
struct ElementSkinCfgBundle;
}
namespace Core::Model::WorldV2::BirdConfig {
struct BirdCfgBundle;
}
namespace Core::Model::WorldV2::RoleConfig {
struct RoleCfgBundle;
}
namespace Core::Model::Room {
struct RoomCfgBundle;
}
namespace Core::Model::MiniGame {
struct GameplayCfgBundle;
}
namespace Core::Model::Activity {
struct ActivityCfgBundle;
struct ActivityDetailCfgBundle;
}  // namespace Core::Model::Activity
namespace Core::Model::Prosperity {
struct ProsperityCfgBundle;
}
namespace Core::Model::Arena {
struct ArenaCfgBundle;
}
namespace Core::Model::ClientSettings {
struct ClientSettingConfig;
}
namespace Core::Model::ModuleGuide {
struct ModuleGuideCfgBundle;
}
namespace Core::Model::Account {
struct AccountCfgBundle;
struct AccountCtrlCfgBundle;
}  // namespace Core::Model::Account
namespace Core::Model::DrawCard {
struct DrawCardInfoBundle;
}
namespace Core::Model::WorldV2::RoleConfig {
struct RoleCfgBundle;
}
namespace Core::Model::WorldV2::BirdConfig {
struct BirdCfgBundle;
}
namespace Core::Model::Dynamic {
struct DynamicCfgBundle;
}
namespace Core::Model::Advertise {
struct AdvertiseCfgBundle;
}
namespace Core::Model::Social {
struct SocialCfgBundle;
struct SensitiveWordsCfg;
}  // namespace Core::Model::Social

class IConfigTable;

class ConfigTables {
public:
    template <class T>
    using Ptr = std::shared_ptr<T>;
    using LandInfo = ::Core::Model::WorldV2::LandConfig::LandInfo;
    using SegmentLands = std::vector<std::shared_ptr<::Core::Model::WorldV2::LandConfig::SegmentLandInfo>>;

    ConfigTables();
    ~ConfigTables();
    ConfigTables(const ConfigTables&) = delete;
    ConfigTables& operator=(const ConfigTables&) = delete;

    Ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> elementAttr();      // "element_attr_config"
    Ptr<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle> elementSkin();  // "element_skin_config"
    Ptr<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle> bird();                 // "bird_config"
    Ptr<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle> role();                 // "role_config"
    Ptr<::Core::Model::Room::RoomCfgBundle> room();                                // "home_room_config"
    Ptr<::Core::Model::MiniGame::GameplayCfgBundle> gameplay();                    // "gameplay_info_cfg"
    // The activity maps by id and reward source are made as the document is read (later wins).
    Ptr<::Core::Model::Activity::ActivityCfgBundle> activity();              // "common_activity_config"
    Ptr<::Core::Model::Activity::ActivityDetailCfgBundle> activityDetail();  // "activity_detail_config"
    Ptr<::Core::Model::Prosperity::ProsperityCfgBundle> prosperity();        // "prosperity_config"
    Ptr<::Core::Model::Arena::ArenaCfgBundle> arena();                       // "arena_basic_config"
    Ptr<::Core::Model::ClientSettings::ClientSettingConfig> clientSettings();  // "client_settings_config"
    Ptr<::Core::Model::ModuleGuide::ModuleGuideCfgBundle> moduleGuide();       // "module_guide_config"
    Ptr<::Core::Model::Account::AccountCfgBundle> accountLevel();              // "account_level_config"
    Ptr<::Core::Model::Account::AccountCtrlCfgBundle> accountCtrl();           // "account_ctrl_config"
    Ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> resource();            // "basic_resource_cfg"
    Ptr<::Core::Model::WorldV2::Resource::BoxCfgBundle> box();                 // "box_config"
    Ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> props();              // "props_config"
    Ptr<::Core::Model::DrawCard::DrawCardInfoBundle> drawCard();               // "draw_config"
    // Output ids by trigger are made as the document is read.
    Ptr<::Core::Model::Dynamic::DynamicCfgBundle> dynamicOutput();  // "dynamic_output_config"
    Ptr<::Core::Model::Advertise::AdvertiseCfgBundle> advertise();  // "advertise_config"
    Ptr<::Core::Model::Social::SocialCfgBundle> social();           // "social_config"
    Ptr<::Core::Model::Social::SensitiveWordsCfg> sensitiveWords();  // "sensitive_words"

    // The holder of a table of the list above by its table name (to preload it), or none.
    std::shared_ptr<IConfigTable> Table(const std::string& tableName) const;

    // The land's table (named by the land); a holder is made at the first request and kept.
    bool TryGetLandInfo(const std::string& landName, Ptr<LandInfo>& info);
    // The segment lands of a module (a table named by the module).
    bool TryGetSegmentLands(const std::string& moduleName, Ptr<SegmentLands>& lands);

    // Reads the homeland rules' bundles through this set's holders, installing each that loads.
    void InstallHomelandRules();

    // Installed bundles of the homeland rules (none: not loaded yet, every lookup missing).
    static std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> Res;
    static std::shared_ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> MapAttr;
    static std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle> Skins;
    static std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> Props;  // effect configurations
    static std::shared_ptr<::Core::Model::Account::AccountCfgBundle> Account;       // account levels
    static std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle> Roles;  // player roles
    static std::shared_ptr<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle> Birds;  // bird unlock shares
    // Forgets the installed bundles.
    static void Reset();

private:
    struct Holders;
    std::unique_ptr<Holders> holders_;
};
