// Coverage to stars and coins of a bird photo.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/birds/BirdPhotoScoring.h"
#include "model/RoleBird.h"

namespace {

std::shared_ptr<Core::Model::WorldV2::BirdConfig::BirdCfg> Price(int32_t p) {
    auto c = std::make_shared<Core::Model::WorldV2::BirdConfig::BirdCfg>();
    c->priceCnt = p;
    return c;
}

TEST(BirdPhotoScoring, CoverageGivesStarsRoundedToOneDecimal) {
    const struct {
        float coverage, stars;
    } cases[] = {{0.0675f, 2.5f}, {0.12f, 4}, {0.13f, 4}, {0.175f, 2.5f}, {0.2f, 1}, {0.21f, 0},
                 {0.014f, 0},     {0.015f, 1}, {std::nanf(""), 0}, {-1, 0}, {std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) {
        BirdPhotoSettlement s;
        s.entries.push_back({1, Price(100), c.coverage});
        BirdPhotoScoring::Score(s);
        EXPECT_FLOAT_EQ(s.entries[0].coefficient, c.stars) << c.coverage;
    }
}

TEST(BirdPhotoScoring, CoinsAreCutAndLimitedAndTheTotalIsTheirSum) {
    const struct {
        int32_t price;
        float coverage;
        int64_t coins;
    } cases[] = {
        {100, 0.13f, 400},                                    // 4 stars
        {50, 0.0675f, 125},                                   // 2.5 stars
        {std::numeric_limits<int32_t>::max(), 0.13f, 99999},  // no overflow: capped
        {-50, 0.13f, 0},                                      // a negative price pays nothing
        {100, 0.5f, 0},
    };
    BirdPhotoSettlement s;
    int64_t total = 0;
    for (const auto& c : cases) {
        s.entries.push_back({1, Price(c.price), c.coverage});
        total += c.coins;
    }
    s.entries.push_back({2, nullptr, 0.13f});  // no configuration: no coins
    BirdPhotoScoring::Score(s);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(s.entries[i].coins, cases[i].coins) << i;
    EXPECT_EQ(s.entries.back().coins, 0);
    EXPECT_EQ(s.totalCoins, total);
    // Scored again from the stars the entries now hold: the total is recomputed, not added to.
    BirdPhotoSettlement again;
    again.entries.push_back({1, Price(100), 0.13f});
    BirdPhotoScoring::Score(again);
    BirdPhotoScoring::Score(again);
    EXPECT_EQ(again.totalCoins, 0);  // 4.0 as a coverage is worth nothing
}

}  // namespace
