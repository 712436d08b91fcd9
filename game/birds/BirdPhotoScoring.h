#pragma once
// Photo settlement records and their scoring: each photographed bird's coverage of the photo frame
// becomes a star value of 0 .. 4 (best at 12 % to 15 % of the frame), rounded to one decimal, and
// coins of stars x price, computed in double, cut to an integer within [0, 99999]; the total
// saturates at the largest 64-bit value.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Core::Model::WorldV2::BirdConfig {
struct BirdCfg;
}

struct BirdPhotoEntry {
    int32_t ElementId = 0;
    std::shared_ptr<::Core::Model::WorldV2::BirdConfig::BirdCfg> Config;
    float coefficient = 0;  // the coverage, then the stars
    int64_t coins = 0;
    bool IsRare = false;
};

struct BirdPhotoSettlement {
    std::vector<BirdPhotoEntry> entries;
    int64_t totalCoins = 0;
};

// What the photo card is shown with; `onClose` is the photo mode's back action.
struct BirdPhotoSettlementContext {
    BirdPhotoSettlement settlement;
    std::function<void()> onClose;
};

namespace BirdPhotoScoring {
inline constexpr int64_t kMaxCoins = 99999;
float CoverageStars(float coverage);
// Stars rounded to one decimal (halves to even), x price, cut and limited to [0, 99999].
int64_t EntryCoins(float stars, int32_t priceCnt);
BirdPhotoSettlement& Score(BirdPhotoSettlement& settlement);
}  // namespace BirdPhotoScoring
