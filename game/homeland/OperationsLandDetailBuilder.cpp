/*
 * Prepares load arguments for an activity land and creates its detail from the builder's stored
 * parts, adding the land record given at construction.
 */
#include "game/homeland/OperationsLandDetailBuilder.h"

#include "model/Operations.h"

LandLoadArgs OperationsLandDetailBuilder::CurrentLoadArgs(MapEntity* map) {
    std::shared_ptr<OperationsLands::LandData> current;
    LandLoadArgs args;
    args.LandType = kLandType;
    // The record is only dereferenced when the lookup succeeds.
    args.LandId = OperationsLands::TryGetCurrent(current) ? OperationsLands::FirstIslandId(*current) : 0;
    args.Map = map;
    return args;
}

std::shared_ptr<LandDetail> OperationsLandDetailBuilder::CreateLandDetail() {
    auto detail = std::make_shared<OperationsLandDetail>(StoredParts());
    detail->LandId = Args().LandId;
    detail->LandType = Args().LandType;
    detail->OperationsLand = operationsLand_;
    return detail;
}
