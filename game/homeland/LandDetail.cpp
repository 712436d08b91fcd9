/*
 * Gives a new land detail usable shared parts: those passed in are adopted, and the missing ones
 * are created empty, so code reading a fresh detail need not test them for null. The profiles and
 * lookup tables start empty and are left to the builders.
 */
#include "game/homeland/LandDetail.h"

#include "model/Shop.h"
#include "model/Social.h"

namespace {
// Takes over the pointer when it is set; otherwise makes a default object.
template <class T>
std::shared_ptr<T> OrNew(std::shared_ptr<T>&& p) {
    return p ? std::move(p) : std::make_shared<T>();
}
}  // namespace

LandDetail::LandDetail() : LandDetail(Parts{}) {}

LandDetail::LandDetail(Parts parts)
    : Data(OrNew(std::move(parts.Data))),
      LocalData(OrNew(std::move(parts.LocalData))),
      ActivityOutputs(OrNew(std::move(parts.ActivityOutputs))),
      Effects(OrNew(std::move(parts.Effects))),
      Buffs(OrNew(std::move(parts.Buffs))),
      Summoned(std::make_shared<::Core::Model::Summoned::SummonedDataBundle>()),
      Environment(DefaultEnvironment()),
      OperationRule(std::make_shared<homeland_model::MapOperationRule>()) {}

LandDetail::~LandDetail() = default;

// The static local is made on the first call and then shared by every detail, which is why it is
// const.
const std::shared_ptr<const homeland_model::LandEnvironmentInfo>& LandDetail::DefaultEnvironment() {
    static const std::shared_ptr<const homeland_model::LandEnvironmentInfo> environment =
        std::make_shared<const homeland_model::LandEnvironmentInfo>();
    return environment;
}

ArenaLandData::ArenaLandData()
    : SideScores(std::make_shared<Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>>()),
      NpcScores(std::make_shared<Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>>()) {}
ArenaLandData::~ArenaLandData() = default;
