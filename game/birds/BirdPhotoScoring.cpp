/*
 * Turns a settlement's frame coverages into stars and coins in one pass over its entries. Score
 * writes the stars back over the coverage it read, so it must run once per settlement: a second
 * pass would read stars as coverage.
 */
#include "game/birds/BirdPhotoScoring.h"

#include <cmath>
#include <limits>

#include "engine/base/Number.h"
#include "model/RoleBird.h"

float BirdPhotoScoring::CoverageStars(float x) {
    // Climbs from 1 star to 4: coverage 0.0675 gives 1 + 3 x 0.0525 / 0.105 = 2.5, which at price
    // 30 pays 75 coins.
    if (x >= 0.015f && x <= 0.12f) return 1.0f + 3.0f * (x - 0.015f) / 0.105f;
    if (x >= 0.15f && x <= 0.2f) return 1.0f + 3.0f * (0.2f - x) / 0.049999997f;
    if (x > 0.12f && x < 0.15f) return 4.0f;
    return 0.0f;  // below 1.5 %, above a fifth, or not a number
}

int64_t BirdPhotoScoring::EntryCoins(float stars, int32_t priceCnt) {
    const double coins = static_cast<double>(stars) * static_cast<double>(priceCnt);
    if (!(coins > 0)) return 0;  // negative prices pay nothing, NaN too
    if (coins >= static_cast<double>(kMaxCoins)) return kMaxCoins;
    return static_cast<int64_t>(coins);
}

BirdPhotoSettlement& BirdPhotoScoring::Score(BirdPhotoSettlement& s) {
    s.totalCoins = 0;
    for (BirdPhotoEntry& e : s.entries) {
        const float stars = CoverageStars(e.coefficient);
        e.coefficient = static_cast<float>(engine::Math::Round(static_cast<double>(stars), 1, engine::MidpointRounding::ToEven));
        e.coins = EntryCoins(e.coefficient, e.Config ? e.Config->priceCnt : 0);
        // Entry coins are never negative, so comparing against the remaining room detects overflow
        // without overflowing itself.
        s.totalCoins = e.coins > std::numeric_limits<int64_t>::max() - s.totalCoins ? std::numeric_limits<int64_t>::max()
                                                                                      : s.totalCoins + e.coins;
    }
    return s;
}
