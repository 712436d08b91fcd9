#pragma once
// A locked tile's unlock, paid by investing items: the tile's invested amounts are read from the
// current land by id (a land replaced by a full sync is never read stale); tile unlocks are not
// timed.
#include <cstdint>
#include <memory>
#include <utility>

#include "game/homeland/EntityUpgrade.h"
#include "game/homeland/ModelAliases.h"

class TileUnlockInvestModel : public UpgradeData {
public:
    int32_t TileId = 0;
    // The unlock cost and conditions (the tile's unlock configuration).
    homeland_model::ElementLevelCfg Entry;
    // The tile in the current land; none when it has no such tile.
    std::shared_ptr<homeland_model::TileData> tile() const;
    // The current land's record: valid while that land is.
    const InvestedAmounts* InvestedMap() const override;
    // 1 while the tile is locked and has something to pay, else 0.
    int32_t State() const override;
    // The first required item and its amount; (0, 0) when none.
    std::pair<int32_t, int64_t> FirstCost() const;
};
