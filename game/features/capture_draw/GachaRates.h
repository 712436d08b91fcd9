#pragma once
// The rates of a draw: the prizes of the draw's pool grouped by rarity in the configured order,
// each group a header row and its items in rows of four, with the rarity's chance as "12.50%".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "proto/public/public.pb.h"

namespace Core::Model::DrawCard {
struct DrawCardInfo;
struct DrawShowCfg;
struct DrawRarityProbability;
}  // namespace Core::Model::DrawCard

struct GachaRateCellData {
    std::optional<public_::Item> Item;  // none: an empty cell
};

struct GachaRateGroupCtx {
    std::string bgColor;
    std::string Title;
    std::string Rate;
};

class GachaAnimalRatePanel {
public:
    static constexpr int32_t columnCount = 4;
    using Headers = engine::Dictionary<int32_t, std::shared_ptr<::Core::Model::DrawCard::DrawRarityProbability>>;

    // The cells of the draw's pool and the header of each group by its first cell's index. A
    // count outside the configured ranges, or a pool without its probabilities (or the reverse),
    // gives nothing.
    static std::vector<GachaRateCellData> BuildCells(const ::Core::Model::DrawCard::DrawCardInfo& info,
                                                     const ::Core::Model::DrawCard::DrawShowCfg& cfg, Headers& headers);
    // "{0:F2}%": 0.5 -> "0.50%".
    static std::string RateText(float probability);

    // The first draw of the type and its show configuration; nothing without them.
    void ShowRates(int32_t drawType);
    // The header of a group, its context picked by rarity (clamped to the configured contexts).
    GachaRateGroupCtx HeaderOf(int32_t firstCellIndex) const;

    std::vector<GachaRateGroupCtx> groupCtx;  // by rarity, from the layout
    Headers groupHeaders;
    std::vector<GachaRateCellData> cells;
};
