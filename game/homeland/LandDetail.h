#pragma once
// The current land: its saved and local data, configuration profiles and the lookup tables
// derived from them (LandDetailIndexer). Filled by the land builders; plain data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"
#include "game/homeland/ModelAliases.h"

namespace Core::Model::Dynamic {
struct DynamicOutputBundle;
}
namespace Core::Model::Summoned {
struct SummonedDataBundle;
}

class LandDetail {
public:
    // Shared parts a detail starts from; each one left empty is made new.
    struct Parts {
        std::shared_ptr<homeland_model::LandDetailData> Data;
        std::shared_ptr<homeland_model::LandDetailLocalData> LocalData;
        std::shared_ptr<::Core::Model::Dynamic::DynamicOutputBundle> ActivityOutputs;
        std::shared_ptr<homeland_model::EffectDataBundle> Effects;
        std::shared_ptr<homeland_model::BuffDataBundle> Buffs;
    };

    LandDetail();
    explicit LandDetail(Parts parts);

    // The default environment, made once.
    static const std::shared_ptr<const homeland_model::LandEnvironmentInfo>& DefaultEnvironment();
    virtual ~LandDetail();

    int32_t LandId = 0;
    int32_t LandType = 0;
    std::shared_ptr<homeland_model::LandDetailData> Data;
    std::shared_ptr<homeland_model::LandDetailLocalData> LocalData;
    std::shared_ptr<::Core::Model::Dynamic::DynamicOutputBundle> ActivityOutputs;
    std::shared_ptr<homeland_model::EffectDataBundle> Effects;
    std::shared_ptr<homeland_model::BuffDataBundle> Buffs;
    std::shared_ptr<::Core::Model::Summoned::SummonedDataBundle> Summoned;
    float ScaleFactor = 0.5f;
    engine::Dictionary<int32_t, std::shared_ptr<homeland_model::ElementInfoProfile>> ElementProfiles;
    engine::Dictionary<int32_t, std::shared_ptr<homeland_model::TileInfoProfile>> TileProfiles;
    engine::Dictionary<int32_t, std::shared_ptr<homeland_model::ElementGroupInfo>> ElementGroups;
    engine::Dictionary<int32_t, std::shared_ptr<homeland_model::RegionInfo>> Regions;
    int32_t ThemeId = 0;
    // Read-only: a land without one of its own shares DefaultEnvironment().
    std::shared_ptr<const homeland_model::LandEnvironmentInfo> Environment;
    std::shared_ptr<homeland_model::MapOperationRule> OperationRule;
    engine::Dictionary<int32_t, engine::HashSet<int32_t>> ElementsByRequiredTile;
    engine::Dictionary<int32_t, engine::HashSet<int32_t>> ElementsByRequiredElement;
    engine::Dictionary<int32_t, engine::HashSet<int32_t>> ElementsByGroup;
    engine::Dictionary<int32_t, engine::HashSet<int32_t>> ElementsByTile;
    // region id -> element type -> element ids
    engine::Dictionary<int32_t, engine::Dictionary<int32_t, std::vector<int32_t>>> ElementsByRegionAndType;
    engine::Dictionary<std::string, int32_t> TileByGridKey;
    bool ShowResourceClusters = true;
};

// The arena's land detail with its running scores.
class ArenaLandData : public LandDetail {
public:
    ArenaLandData();
    ~ArenaLandData() override;
    std::shared_ptr<Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>> SideScores;
    std::shared_ptr<Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>> NpcScores;
    bool BattleRunning = false;
};
