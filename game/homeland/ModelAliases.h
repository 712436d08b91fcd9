#pragma once
// Short names of the model records that the homeland rules read and write.
#include "model/Effect.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "model/Resource.h"

namespace homeland_model {
using ::Core::Model::WorldV2::Effect::BuffDataBundle;
using ::Core::Model::WorldV2::Effect::EffectData;
using ::Core::Model::WorldV2::Effect::EffectDataBundle;
using ::Core::Model::WorldV2::Element::ElementBagData;
using ::Core::Model::WorldV2::Element::ElementCraftingData;
using ::Core::Model::WorldV2::Element::ElementCraftingSlotData;
using ::Core::Model::WorldV2::Element::ElementData;
using ::Core::Model::WorldV2::Element::ElementSlotData;
using ::Core::Model::WorldV2::Element::ProductStageData;
using ::Core::Model::WorldV2::ElementConfig::ElementAttrInfo;
using ::Core::Model::WorldV2::ElementConfig::ElementGroupInfo;
using ::Core::Model::WorldV2::ElementConfig::ElementInfoProfile;
using ::Core::Model::WorldV2::ElementConfig::ElementLevelCfg;
using ::Core::Model::WorldV2::ElementConfig::ElementUnlockInfo;
using ::Core::Model::WorldV2::Land::LandDetailData;
using ::Core::Model::WorldV2::Land::LandDetailLocalData;
using ::Core::Model::WorldV2::LandConfig::MapOperationRule;
using ::Core::Model::WorldV2::LandConfig::TileInfoProfile;
using ::Core::Model::WorldV2::LandEnvironment::LandEnvironmentInfo;
using ::Core::Model::WorldV2::LandRegion::RegionData;
using ::Core::Model::WorldV2::LandRegion::RegionInfo;
using ::Core::Model::WorldV2::LandTile::TileData;
using ::Core::Model::WorldV2::Resource::RecipeInfo;
using ::Core::Model::WorldV2::Resource::ResCfgBundle;
}  // namespace homeland_model
