/*
 * Reports a tile's invested amounts and unlock state, looking the tile up by TileId at each call,
 * while the cost comes from Entry.
 */
#include "game/homeland/TileUnlockInvestModel.h"

#include "game/homeland/LandDetailExtensions.h"

std::shared_ptr<homeland_model::TileData> TileUnlockInvestModel::tile() const {
    std::shared_ptr<homeland_model::TileData> t;
    LandDetailExtensions::TryGetTile(TileId, t);
    return t;
}

const UnlockInvestModel::InvestedAmounts* TileUnlockInvestModel::InvestedMap() const {
    const std::shared_ptr<homeland_model::TileData> t = tile();
    return t ? &t->investedResMap : nullptr;
}

std::pair<int32_t, int64_t> TileUnlockInvestModel::FirstCost() const {
    // Returns in the first pass; the loop form also covers an empty set, which falls through to
    // (0, 0).
    for (const auto& [key, amount] : Entry.requiredItems) return {key, amount};
    return {0, 0};
}

int32_t TileUnlockInvestModel::State() const {
    if (LandDetailExtensions::IsTileUnlocked(TileId)) return 0;
    return FirstCost().second > 0 ? 1 : 0;
}
