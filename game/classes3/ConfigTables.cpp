#include "game/classes3/ConfigTables.h"

#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/Resource.h"

std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> ConfigTables::Res;
std::shared_ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> ConfigTables::MapAttr;
std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle> ConfigTables::Skins;
std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> ConfigTables::Props;

void ConfigTables::Reset() {
    Res.reset();
    MapAttr.reset();
    Skins.reset();
    Props.reset();
}
