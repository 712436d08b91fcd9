/*
 * Finds the activity land running now and turns it into scene arguments and a land detail. The
 * bundle comes from the user data, the server's time picks the land, and its first island becomes
 * the land id that the builder copies into the detail.
 */
#include "game/classes1/land/OperationsLands.h"

#include "foundation/kit/TimeKit.h"
#include "game/classes3/services/GameData.h"
#include "model/Operations.h"
#include "model/UserData.h"
#include "protocol/model/component/utils/IPeriodModelUtils.h"

std::shared_ptr<::Core::Model::WorldOperations::OperationsLandDataBundle> OperationsLands::Bundle() {
    return GameData::User().operationsLand;
}

bool OperationsLands::TryGetCurrent(std::shared_ptr<Land>& land) {
    // Cleared first, so a false result always leaves a null land.
    land.reset();
    const auto bundle = Bundle();
    if (!bundle) return false;
    const int64_t now = TimeKit::GetServerTime();
    for (const auto& [id, entry] : bundle->activityLands)
        if (entry && ::Core::Model::Component::Utils::IPeriodModelUtils::InPeriod(*entry, now)) {
            land = entry;
            return true;
        }
    return false;
}

int32_t OperationsLands::FirstIslandId(const Land* land) { return land && !land->islandId.empty() ? land->islandId.front() : 0; }

LandLoadArgs OperationsLands::CurrentLoadArgs(MapEntity* map) {
    std::shared_ptr<Land> current;
    // The result can be ignored: with no land running, current is null and the land id becomes 0.
    TryGetCurrent(current);
    LandLoadArgs args;
    args.LandType = kLandType;
    args.LandId = FirstIslandId(current.get());
    args.Map = map;
    return args;
}

std::shared_ptr<LandDetail> OperationsLandDetailBuilder::CreateLandDetail() {
    // Creates the derived type so the detail can carry the activity record, which it shares with
    // the builder.
    auto detail = std::make_shared<OperationsLandDetail>();
    detail->LandId = Args().LandId;
    detail->LandType = Args().LandType;
    detail->OperationsLand = operationsLand_;
    return detail;
}
