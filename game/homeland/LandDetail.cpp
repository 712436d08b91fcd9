#include "game/homeland/LandDetail.h"

#include "model/Shop.h"
#include "model/Social.h"

LandDetail::LandDetail()
    : Data(std::make_shared<homeland_model::LandDetailData>()),
      LocalData(std::make_shared<homeland_model::LandDetailLocalData>()),
      ActivityOutputs(std::make_shared<::Core::Model::Dynamic::DynamicOutputBundle>()),
      Effects(std::make_shared<homeland_model::EffectDataBundle>()),
      Buffs(std::make_shared<homeland_model::BuffDataBundle>()),
      Summoned(std::make_shared<::Core::Model::Summoned::SummonedDataBundle>()),
      Environment(std::make_shared<homeland_model::LandEnvironmentInfo>()),
      OperationRule(std::make_shared<homeland_model::MapOperationRule>()) {}

LandDetail::~LandDetail() = default;

ArenaLandData::ArenaLandData()
    : SideScores(std::make_shared<Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>>()),
      NpcScores(std::make_shared<Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>>()) {}
ArenaLandData::~ArenaLandData() = default;
