/*
 * Defines the shared configuration bundle pointers, empty until installed, and the reset that
 * drops them all together.
 */
#include "game/classes3/ConfigTables.h"

#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/SocialMail.h"

std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> ConfigTables::Res;
std::shared_ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> ConfigTables::MapAttr;
std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle> ConfigTables::Skins;
std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> ConfigTables::Props;
std::shared_ptr<::Core::Model::Account::AccountCfgBundle> ConfigTables::Account;
std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle> ConfigTables::Roles;
std::shared_ptr<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle> ConfigTables::Birds;

// Drops only these references; a bundle held elsewhere stays alive. A table added to the class
// needs its line here too, or it survives a reset.
void ConfigTables::Reset() {
    Res.reset();
    MapAttr.reset();
    Skins.reset();
    Props.reset();
    Account.reset();
    Roles.reset();
    Birds.reset();
}
