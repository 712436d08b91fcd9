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

class ConfigTables {
public:
    static std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> Res;
    static std::shared_ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> MapAttr;
    static std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle> Skins;
    static std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> Props;  // effect configurations
    static std::shared_ptr<::Core::Model::Account::AccountCfgBundle> Account;       // account levels
    static void Reset();
};
