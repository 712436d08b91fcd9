/*
 * Checks how activity points become item grants: points join a carried cache, whole multiples of
 * the required count are spent as rolls, and the remainder waits for the next call. Around that
 * core it covers when an output is running on a land type, the score formula, the item tag filter
 * and the idle score claimed from a land element. The calculator reads the server time, user data,
 * config tables and current land from global state, so each test sets what it needs and puts it
 * back afterwards. Time getters capture a local variable by reference and must be removed before
 * that local goes out of scope.
 */
#include "game/homeland/DynamicOutputCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "foundation/kit/TimeKit.h"
#include "game/app/ConfigTables.h"
#include "data/configurator/ConfigLoader.h"
#include "game/app/GameData.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "model/Operations.h"
#include "model/Resource.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {

using Calc = DynamicOutputCalculator;
using ::Core::Model::Dynamic::DynamicOutputCfg;
using ::Core::Model::Dynamic::DynamicOutputData;

// Splits a combined item key into its two parts: the last two digits are the type, the rest is the
// id. Key 101 gives type 1 and id 1, and 701 gives type 1 and id 7. The output map is read back by
// the combined key.
public_::Item Item(int32_t key, int64_t count) {
    public_::Item i;
    i.set_type(key % 100);
    i.set_id(key / 100);
    i.set_count(count);
    return i;
}

// In the first row 7 cached and 25 new points make 32, which pays for three rolls of 10 at 4 items
// each and leaves 2. In the last row the single roll is spent although it grants nothing, so the
// cache ends at 0 and not at 5.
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
        // A roll that grants nothing may leave no entry at all, so a missing key counts as 0.
        EXPECT_EQ(out.contains(101) ? out.at(101) : 0, c.granted) << c.name;
        EXPECT_EQ(data.cacheCount, c.cacheAfter) << c.name;
    }
}

// The start second counts as running and the end second does not: with 100 to 200, time 199 is
// active and 200 is not. An end of -1 means no end. The land type must match too, and an id
// without data is inactive.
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
    // A copy, so changing its end leaves output 7 with its own limit.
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
    // The clock still reads 150 from the last row, inside the span of output 7, and output 8 has
    // no end. After the reset no outputs are left to be active.
    EXPECT_TRUE(Calc::AnyActive());
    GameData::Reset();
    EXPECT_FALSE(Calc::AnyActive());
    TimeKit::SetupServerTimeGetter(nullptr);
}

TEST(DynamicOutputTest, BattlePassScoreAndItemTags) {
    EXPECT_DOUBLE_EQ(Calc::BpScoreFormula(2, 1, 0, 10), 0);    // no divisor
    EXPECT_DOUBLE_EQ(Calc::BpScoreFormula(2, -3, 1, 2), 0);    // at or below 0 inside the logarithm
    // The last argument over the third is added to the second inside the natural logarithm: 1 + 90
    // / 10 = 10, times the factor 2. The row above gives -3 + 2 / 1 = -1, which has no logarithm,
    // hence 0.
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
    // The tables are global, so the made-up bundle must not stay behind for other tests.
    ConfigTables::Res.reset();
}

// The idle score of an activity land: the element's earnings since its last claim are the points,
// and the claim restarts its accrual; anywhere else, or for another trigger, nothing happens.
TEST(DynamicOutputTest, IdleScoreClaimsTheEarningsOfAnActivityLandElement) {
    int64_t now = 1000;
    TimeKit::SetupServerTimeGetter([&now] { return now; });
    const auto previousLoader = ConfigLoader::AssetFileLoader;
    // Serves the output config from memory and reports every other asset as absent, so the test
    // depends on no files on disk.
    ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        static const std::string json = R"({"dynamicOutputMap": {"3": {"outputId": 3, "trigger": "ele_res_take",
            "requiredCount": 10, "rate": 1, "items": [{"Id": 7, "Type": 1, "Count": 1}]}},
            "activityLandScore": {"trigger": "ele_res_take", "outputId": 3, "idleRateUnits": 60}})";
        if (name.find("dynamic_output_config") == std::string::npos) return std::nullopt;
        return std::vector<uint8_t>(json.begin(), json.end());
    };
    struct Case {
        const char* name;
        const char* trigger;
        int32_t landType;
        int32_t elementId;
        int64_t granted;    // of item 701
        int64_t calTime;    // after the call
        int64_t cache;      // points carried
    };
    // 25 stored + 600 s at 2 per 60 s = 20 earned (capacity 100): 45 points, 4 rolls, 5 carried.
    const Case cases[] = {
        {"claimed on the activity land", "ele_res_take", 3, 40, 4, 1000, 5},
        {"another trigger", "ele_upgrade", 3, 40, 0, 400, 0},
        {"not an activity land", "ele_res_take", 2, 40, 0, 400, 0},
        {"an element without idle data", "ele_res_take", 3, 41, 0, 400, 0},
    };
    for (const Case& c : cases) {
        // Drops any config parsed earlier, so that the lookup goes through the loader set above.
        ConfigLoader::ClearCache();
        GameData::Reset();
        GameData::SetConfig(nullptr);
        auto output = std::make_shared<DynamicOutputData>();
        output->endTs = -1;
        // The output takes the land type of the case, so the land type 2 row cannot fail merely
        // because output and land differ.
        output->landType = c.landType;
        GameData::User().outputData->outputData[3] = output;
        auto idle = std::make_shared<::Core::Model::WorldOperations::OperationsLandIdleData>();
        idle->capacity.SetValue(100);
        idle->storedEarn.SetValue(25);
        idle->revenue.SetValue(2);
        idle->calTime.SetValue(400);
        auto landIdle = std::make_shared<::Core::Model::WorldOperations::OperationsLandIdle>();
        // Only element 40 has idle data; the last case asks for 41 and finds none.
        landIdle->idleInfo[40] = idle;
        auto activity = std::make_shared<::Core::Model::WorldOperations::OperationsLandData>();
        activity->startTime = 0;
        activity->endTime = -1;
        // The key must equal the LandId of the current land below, since that is how the land and
        // its idle data are tied together.
        activity->idle[5001] = landIdle;
        GameData::User().operationsLand->activityLands.SetItem(1, activity);
        auto land = std::make_shared<LandDetail>();
        land->LandId = 5001;
        land->LandType = c.landType;
        const auto previousLand = HomelandContext::LandDetail;
        HomelandContext::LandDetail = land;

        Calc::OutputMap out;
        Calc::AddIdleScoreOutput(c.trigger, c.landType, c.elementId, out);
        // Put back before the checks, so the global land is restored whatever they report.
        HomelandContext::LandDetail = previousLand;
        EXPECT_EQ(out.contains(701) ? out.at(701) : 0, c.granted) << c.name;
        EXPECT_EQ(idle->calTime.Value(), c.calTime) << c.name;
        // A claim empties the stored 25 along with the newly earned 20; without one, both the
        // store and its time stay as they were.
        EXPECT_EQ(idle->storedEarn.Value(), c.granted ? 0 : 25) << c.name;
        EXPECT_EQ(output->cacheCount, c.cache) << c.name;
    }
    // The loader goes back first and the cache is cleared after it, so the test's JSON cannot be
    // served to later tests.
    ConfigLoader::AssetFileLoader = previousLoader;
    ConfigLoader::ClearCache();
    GameData::Reset();
    GameData::SetConfig(nullptr);
    TimeKit::SetupServerTimeGetter(nullptr);
}

}  // namespace
