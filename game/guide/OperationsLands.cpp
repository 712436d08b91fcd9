/*
 * Looks up the player's activity lands in the user data, either by the server's time or by a land
 * id found in their progress. Results share ownership with the user data, so changes made through
 * them reach the stored record.
 */
#include "game/guide/OperationsLands.h"

#include "foundation/kit/TimeKit.h"
#include "game/app/GameData.h"
#include "model/Operations.h"
#include "model/UserData.h"
#include "protocol/model/component/utils/IPeriodModelUtils.h"

using ::Core::Model::WorldOperations::OperationsLandDataBundle;

OperationsLandDataBundle* OperationsLands::Bundle() {
    auto user = GameData::UserPtr();
    return user && user->operationsLand ? user->operationsLand.get() : nullptr;
}

bool OperationsLands::TryGetCurrent(std::shared_ptr<LandData>& land) {
    // Cleared first, so a false result always leaves the caller with null.
    land.reset();
    auto* bundle = Bundle();
    if (!bundle) return false;
    const int64_t now = TimeKit::GetServerTime();
    for (const auto& [id, candidate] : bundle->activityLands) {
        if (candidate && ::Core::Model::Component::Utils::IPeriodModelUtils::InPeriod(*candidate, now)) {
            land = candidate;
            return true;
        }
    }
    return false;
}

// The land running now wins when it has progress for the id; otherwise the first one holding it is
// returned, even outside its period.
std::shared_ptr<OperationsLands::LandData> OperationsLands::FindHolding(int32_t landId) {
    std::shared_ptr<LandData> land;
    if (TryGetCurrent(land) && land->landProgress.Find(landId)) return land;
    if (auto* bundle = Bundle())
        for (const auto& [id, candidate] : bundle->activityLands)
            if (candidate && candidate->landProgress.Find(landId)) return candidate;
    return nullptr;
}

int32_t OperationsLands::FirstIslandId(const LandData& land) { return land.islandId.empty() ? 0 : land.islandId.front(); }
