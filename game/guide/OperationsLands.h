#pragma once
// The player's time-limited activity lands: the first one running at the server time and the
// island it opens on.
#include <cstdint>
#include <memory>

namespace Core::Model::WorldOperations {
struct OperationsLandData;
struct OperationsLandDataBundle;
}  // namespace Core::Model::WorldOperations

class OperationsLands {
public:
    using LandData = ::Core::Model::WorldOperations::OperationsLandData;

    // The player's bundle; none without a player.
    static ::Core::Model::WorldOperations::OperationsLandDataBundle* Bundle();
    // The first land in map order whose period holds the server time (start <= now, and
    // now < end or end = -1); false, and `land` empty, without one.
    static bool TryGetCurrent(std::shared_ptr<LandData>& land);
    // The record of the land the player is on: the running one when it holds `landId`, else the
    // first that holds it (an ended land still shows its progress); none without one.
    static std::shared_ptr<LandData> FindHolding(int32_t landId);
    // The land's first island, 0 for an empty list.
    static int32_t FirstIslandId(const LandData& land);
};
