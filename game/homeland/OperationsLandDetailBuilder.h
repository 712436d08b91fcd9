#pragma once
// The land-detail builder of the time-limited activity lands: its detail carries the running
// land's record.
#include <cstdint>
#include <memory>

#include "game/guide/OperationsLands.h"
#include "game/homeland/LandDetailBuilder.h"

class OperationsLandDetail : public LandDetail {
public:
    using LandDetail::LandDetail;
    std::shared_ptr<OperationsLands::LandData> OperationsLand;
};

class OperationsLandDetailBuilder : public LandDetailBuilder {
public:
    static constexpr int32_t kLandType = 3;
    // The activity land scene's arguments: type 3, the running land's first island (0 for none).
    static LandLoadArgs CurrentLoadArgs(MapEntity* map);

    OperationsLandDetailBuilder(LandLoadArgs args, std::shared_ptr<OperationsLands::LandData> land)
        : LandDetailBuilder(args), operationsLand_(std::move(land)) {}
    const std::shared_ptr<OperationsLands::LandData>& OperationsLand() const { return operationsLand_; }
    std::shared_ptr<LandDetail> CreateLandDetail() override;

private:
    std::shared_ptr<OperationsLands::LandData> operationsLand_;
};
