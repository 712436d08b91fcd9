#pragma once
// Applies an UnlockTile operation to the local model: invests the offered items (at most what the
// payer holds and what is still missing), pays the rest with fill, opens the tile, pays its
// rewards, makes its neighbours known and unlocks the elements that were waiting for it.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/homeland/ModelAliases.h"
#include "game/homeland/ResourceAccess.h"
#include "google/protobuf/map.h"

namespace response {
class ElementOperateResp;
class OperateDetailResp;
class UnlockElementData;
}  // namespace response

class TileUnlockLogic {
public:
    TileResourceAccess Access;

    // `investMap` is rewritten to what was taken (the server and the costs see what was paid).
    bool TryUnlockTile(int32_t operatorId, int32_t tileId, google::protobuf::Map<int32_t, int64_t>* investMap,
                       response::ElementOperateResp& resp, bool isFill);
    static bool IsFullyInvested(const homeland_model::TileInfoProfile& profile, const homeland_model::TileData& tile);
    bool TryPayRemaining(int32_t operatorId, const homeland_model::TileInfoProfile& profile,
                         const homeland_model::TileData& tile, google::protobuf::Map<int32_t, int64_t>* investMap,
                         response::OperateDetailResp& detail);
    void UnlockNeighbours(const homeland_model::TileInfoProfile& profile, response::ElementOperateResp& resp);
    bool TryCreateTile(int32_t tileId, response::ElementOperateResp& resp, std::shared_ptr<homeland_model::TileData>& tile);
    bool TryUnlockTileElements(int32_t tileId, response::ElementOperateResp& resp, std::vector<int32_t>& ids);
    bool TryUnlockElement(int32_t elementId, std::shared_ptr<homeland_model::ElementData>& element);
    static bool IsUnlockConditionMet(const homeland_model::ElementUnlockInfo* unlock);

private:
    void PayRewards(const homeland_model::TileInfoProfile& profile, int32_t receiver, response::UnlockElementData& data);
};
