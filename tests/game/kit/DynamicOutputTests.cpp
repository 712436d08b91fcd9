#include "game/homeland/DynamicOutputCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/kit/TimeKit.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "model/Resource.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {

using Calc = DynamicOutputCalculator;
using ::Core::Model::Dynamic::DynamicOutputCfg;
using ::Core::Model::Dynamic::DynamicOutputData;

public_::Item Item(int32_t key, int64_t count) {
    public_::Item i;
    i.set_type(key % 100);
    i.set_id(key / 100);
    i.set_count(count);
    return i;
}

TEST(DynamicOutputTest, RollsSpendWholeUnitsAndCarryTheRest) {
    struct Case {
        const char* name;
        int32_t requiredCount;
        int64_t cache, points;
        float rate;
        int64_t granted, cacheAfter;
    };
    const Case cases[] = {
        {"three rolls, two carried", 10, 7, 25, 1.0f, 3 * 4, 2},
        {"short of a roll: all carried", 10, 3, 6, 1.0f, 0, 9},
        {"a required count of 0 never rolls", 0, 5, 100, 1.0f, 0, 105},
        {"a negative required count never rolls", -4, 0, 100, 1.0f, 0, 100},
        {"a rate below every draw grants nothing", 5, 0, 5, -1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        DynamicOutputCfg cfg;
        cfg.requiredCount = c.requiredCount;
        cfg.rate = c.rate;
        cfg.items = {Item(101, 4)};
        DynamicOutputData data;
        data.cacheCount = c.cache;
        Calc::OutputMap out;
        Calc::RollOutput(cfg, data, c.points, out);
        EXPECT_EQ(out.contains(101) ? out.at(101) : 0, c.granted) << c.name;
        EXPECT_EQ(data.cacheCount, c.cacheAfter) << c.name;
    }
}

TEST(DynamicOutputTest, AnOutputRunsFromItsStartToBeforeItsEnd) {
    int64_t now = 0;
    TimeKit::SetupServerTimeGetter([&now] { return now; });
    GameData::Reset();
    auto& outputs = GameData::User().outputData->outputData;
    auto data = std::make_shared<DynamicOutputData>();
    data->startTs = 100;
    data->endTs = 200;
    data->landType = 1;
    outputs[7] = data;
    auto open = std::make_shared<DynamicOutputData>(*data);
    open->endTs = -1;
    outputs[8] = open;
    struct Case {
        int32_t id, landType;
        int64_t now;
        bool active;
    };
    for (const Case c : {Case{7, 1, 99, false}, {7, 1, 100, true}, {7, 1, 199, true}, {7, 1, 200, false},
                         {7, 2, 150, false}, {8, 1, 1'000'000, true}, {9, 1, 150, false}}) {
        now = c.now;
        EXPECT_EQ(Calc::IsOutputActive(c.id, c.landType), c.active) << c.id << " at " << c.now << " on land type " << c.landType;
    }
    EXPECT_TRUE(Calc::AnyActive());
    GameData::Reset();
    EXPECT_FALSE(Calc::AnyActive());
    TimeKit::SetupServerTimeGetter(nullptr);
}

TEST(DynamicOutputTest, BattlePassScoreAndItemTags) {
    EXPECT_DOUBLE_EQ(Calc::BpScoreFormula(2, 1, 0, 10), 0);    // no divisor
    EXPECT_DOUBLE_EQ(Calc::BpScoreFormula(2, -3, 1, 2), 0);    // at or below 0 inside the logarithm
    EXPECT_NEAR(Calc::BpScoreFormula(2, 1, 10, 90), 2 * std::log(10.0), 1e-12);

    auto res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
    auto model = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
    model->tags.Add(std::string("fish"));
    res->assetsModel[1101] = model;
    ConfigTables::Res = res;
    DynamicOutputCfg cfg;
    EXPECT_TRUE(Calc::MatchesItemTags(cfg, 999));  // no filter
    cfg.requiredTags.Add(std::string("fish"));
    EXPECT_TRUE(Calc::MatchesItemTags(cfg, 1101));
    EXPECT_FALSE(Calc::MatchesItemTags(cfg, 999));  // no model: fails a filter
    ConfigTables::Res.reset();
}

}  // namespace
