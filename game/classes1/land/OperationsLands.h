#pragma once
// The player's time-limited activity lands: the first one running now and its first island, and
// the land-detail builder whose detail carries that land's record.
#include <cstdint>
#include <memory>

#include "game/classes1/land/LandDetailBuilder.h"

namespace Core::Model::WorldOperations {
struct OperationsLandData;
struct OperationsLandDataBundle;
}  // namespace Core::Model::WorldOperations

class OperationsLands {
public:
    using Land = ::Core::Model::WorldOperations::OperationsLandData;
    static constexpr int32_t kLandType = 3;
    // The player's bundle (null before the first sync).
    static std::shared_ptr<::Core::Model::WorldOperations::OperationsLandDataBundle> Bundle();
    // The first land in map order whose period holds the server's now (an end of -1 never ends).
    static bool TryGetCurrent(std::shared_ptr<Land>& land);
    // 0 for none or an empty island list.
    static int32_t FirstIslandId(const Land* land);
    // The activity land scene's arguments: type 3, the current land's first island (0 for none).
    static LandLoadArgs CurrentLoadArgs(MapEntity* map);
};

class OperationsLandDetail : public LandDetail {
public:
    std::shared_ptr<OperationsLands::Land> OperationsLand;
};

class OperationsLandDetailBuilder : public LandDetailBuilder {
public:
    OperationsLandDetailBuilder(LandLoadArgs args, std::shared_ptr<OperationsLands::Land> land)
        : LandDetailBuilder(args), operationsLand_(std::move(land)) {}
    const std::shared_ptr<OperationsLands::Land>& OperationsLand() const { return operationsLand_; }
    std::shared_ptr<LandDetail> CreateLandDetail() override;

private:
    std::shared_ptr<OperationsLands::Land> operationsLand_;
};
