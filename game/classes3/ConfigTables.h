#pragma once
// The configuration bundles the homeland rules read: resources (conversion formulas, idle rates),
// the map attributes (recipes), the element skins and the effects. The game data installs them once loaded;
// before that each is empty and the rules treat every lookup as missing.
#include <memory>

namespace Core::Model::WorldV2::Resource {
struct ResCfgBundle;
struct PropCfgBundle;
}
namespace Core::Model::WorldV2::LandConfig {
struct MapAttrCfgBundle;
}
namespace Core::Model::WorldV2::ElementConfig {
struct ElementSkinCfgBundle;
}
namespace Core::Model::Account {
struct AccountCfgBundle;
}
namespace Core::Model::WorldV2::RoleConfig {
struct RoleCfgBundle;
}
namespace Core::Model::WorldV2::BirdConfig {
struct BirdCfgBundle;
}

class ConfigTables {
public:
    static std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> Res;
    static std::shared_ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> MapAttr;
    static std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle> Skins;
    static std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> Props;  // effect configurations
    static std::shared_ptr<::Core::Model::Account::AccountCfgBundle> Account;       // account levels
    static std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle> Roles;  // player roles
    static std::shared_ptr<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle> Birds;  // bird unlock shares
    static void Reset();
};
