// Period, range and refill rules.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "model/Operations.h"
#include "protocol/model/component/utils/IPeriodModelUtils.h"
#include "protocol/model/component/utils/RangeModelUtils.h"
#include "protocol/model/component/utils/RecoverModelUtils.h"

namespace {

using namespace Core::Model::Component::Utils;

// Plain storage behind the period interface. The rules read it through the accessors, and an
// endTime of -1 stands for a period without an end.
struct Schedule final : IPeriodCalModel {
    int64_t startTime = 0, endTime = -1, offTime = -1;
    int32_t period = 0;
    int64_t& StartTime() override { return startTime; }
    const int64_t& StartTime() const override { return startTime; }
    void SetStartTime(int64_t v) override { startTime = v; }
    int64_t& EndTime() override { return endTime; }
    const int64_t& EndTime() const override { return endTime; }
    void SetEndTime(int64_t v) override { endTime = v; }
    int64_t& OffTime() override { return offTime; }
    const int64_t& OffTime() const override { return offTime; }
    void SetOffTime(int64_t v) override { offTime = v; }
    int32_t& Period() override { return period; }
    const int32_t& Period() const override { return period; }
    void SetPeriod(int32_t v) override { period = v; }
};

// A range that includes start and excludes end; an end of -1 leaves it open upwards.
struct Band final : IRangeModel {
    int32_t start = 0, end = 0;
    Band(int32_t s, int32_t e) : start(s), end(e) {}
    int32_t& Start() override { return start; }
    const int32_t& Start() const override { return start; }
    void SetStart(int32_t v) override { start = v; }
    int32_t& End() override { return end; }
    const int32_t& End() const override { return end; }
    void SetEnd(int32_t v) override { end = v; }
};

// A stock keeps no count of its own. The count follows from the time passed since calRecoverTime
// divided by perRecoverTime and capped at maxCount, so taking units means moving calRecoverTime
// forward.
struct Stock final : IRecoverModel {
    int32_t maxCount = 0;
    int64_t calRecoverTime = 0, perRecoverTime = 0;
    Stock(int32_t m, int64_t c, int64_t p) : maxCount(m), calRecoverTime(c), perRecoverTime(p) {}
    int32_t& MaxCount() override { return maxCount; }
    const int32_t& MaxCount() const override { return maxCount; }
    void SetMaxCount(int32_t v) override { maxCount = v; }
    int64_t& CalRecoverTime() override { return calRecoverTime; }
    const int64_t& CalRecoverTime() const override { return calRecoverTime; }
    void SetCalRecoverTime(int64_t v) override { calRecoverTime = v; }
    int64_t& PerRecoverTime() override { return perRecoverTime; }
    const int64_t& PerRecoverTime() const override { return perRecoverTime; }
    void SetPerRecoverTime(int64_t v) override { perRecoverTime = v; }
};

TEST(PeriodRules, PeriodsAndSeasons) {
    Core::Model::WorldOperations::OperationsLandData land;  // a period record of the stored state
    land.startTime = 100;
    land.endTime = -1;
    land.offTime = 200;
    const struct {
        int64_t t;
        // The start is inclusive and offTime exclusive: 199 is still active, 200 is not. offTime
        // ends only the active part; with endTime at -1 the period itself goes on.
        bool in, active;
    } periods[] = {{99, false, false}, {100, true, true}, {199, true, true}, {200, true, false}, {1 << 30, true, false}};
    for (const auto& c : periods) {
        EXPECT_EQ(IPeriodModelUtils::InPeriod(land, c.t), c.in) << c.t;
        EXPECT_EQ(IPeriodModelUtils::InActivePeriod(land, c.t), c.active) << c.t;
    }
    // With a real endTime the end is exclusive, so 149 is inside and 150 is outside.
    land.endTime = 150;
    EXPECT_FALSE(IPeriodModelUtils::InPeriod(land, 150));
    EXPECT_TRUE(IPeriodModelUtils::InPeriod(land, 149));

    Schedule s;
    s.startTime = 1000;
    s.period = 100;
    const struct {
        int64_t t;
        int32_t season;
        // The season is (t - start) / period + 1 with division that truncates toward zero. At 1100
        // that is 100 / 100 + 1 = 2. At 950, -50 / 100 gives 0, so season 1; at 850, -150 / 100
        // gives -1, so season 0, which runs from 900 to 1000.
        int64_t start, end;
    } seasons[] = {{1000, 1, 1000, 1100}, {1099, 1, 1000, 1100}, {1100, 2, 1100, 1200}, {950, 1, 1000, 1100},
                   {850, 0, 900, 1000}};
    for (const auto& c : seasons) {
        EXPECT_EQ(IPeriodModelUtils::Season(s, c.t), c.season) << c.t;
        EXPECT_EQ(IPeriodModelUtils::SeasonStartTime(s, c.t), c.start) << c.t;
        EXPECT_EQ(IPeriodModelUtils::SeasonEndTime(s, c.t), c.end) << c.t;
    }
    // A period of 0 means one season without repetition: the number stays 1 and the start stays
    // startTime however late the time is.
    s.period = 0;  // no division by zero
    EXPECT_EQ(IPeriodModelUtils::Season(s, 5000), 1);
    EXPECT_EQ(IPeriodModelUtils::SeasonStartTime(s, 5000), 1000);
}

TEST(RangeRules, BandsOfRecords) {
    const struct {
        int32_t start, end, value;
        bool in;
    } cases[] = {{10, 20, 10, true}, {10, 20, 19, true}, {10, 20, 20, false}, {10, -1, 1 << 30, true},
                 {10, -1, 9, false}, {10, 20, 9, false}};
    for (const auto& c : cases) {
        const Band b(c.start, c.end);
        EXPECT_EQ(RangeModelUtils::InRange(b, c.value), c.in) << c.start << ".." << c.end << " " << c.value;
        // IsMax depends on the open end alone, not on the value tested.
        EXPECT_EQ(RangeModelUtils::IsMax(b), c.end == -1);
    }
}

TEST(RecoverRules, CountAndDeduction) {
    const struct {
        int32_t max;
        int64_t cal, per, t;
        // A perRecoverTime of 0 gives 0 units instead of a division by zero. Otherwise whole units
        // count: 25 / 10 gives 2, and 1000 / 10 gives 100, capped at 5. Narrowing before the cap
        // would turn 2^32 + 3 into 3.
        int32_t count;
    } counts[] = {
        {5, 0, 0, 1000, 0},
        {5, 0, 10, 1000, 5},
        {5, 0, 10, 25, 2},
        {5, 100, 10, 50, -5},  // before the start: negative, no lower bound
        // A gap of more than 2^31 units stays at the maximum (no wrap through 32 bits).
        {5, 0, 1, int64_t{1} << 32, 5},
        {5, 0, 1, (int64_t{1} << 32) + 3, 5},
    };
    for (const auto& c : counts)
        EXPECT_EQ(RecoverModelUtils::RecoverCount(Stock(c.max, c.cal, c.per), c.t), c.count) << c.t;

    const struct {
        int32_t max;
        int64_t cal, per, t;
        int32_t take;
        // On a full stock the new time is t minus the remaining units: 1000 - 30 = 970, which
        // gives 3 again at 1000. On a partial one it moves by the units taken: from 0 to 10, so at
        // 25 one unit is left and the 5 already passed toward the next still count.
        int64_t calAfter;
    } deductions[] = {
        {5, 0, 10, 1000, 2, 1000 - 10 * 3},  // full: refilling restarts now, 3 left counted as refilled
        {5, 0, 10, 25, 1, 10},               // partial: progress to the next unit kept
        {5, 0, 10, 25, 9, 20},               // at most what was refilled
        {5, 0, 10, 1000, -3, 1000 - 10 * 5},  // negative on a full stock: count unchanged
        {5, 0, 10, 25, -3, 0},                // negative on a partial stock: nothing moves
        {5, 100, 10, 50, 2, 100},             // before the start: never takes less than 0
    };
    for (const auto& c : deductions) {
        Stock s(c.max, c.cal, c.per);
        // The deduction changes the stock in place, and calRecoverTime is where its result shows.
        RecoverModelUtils::LocalDeduction(s, c.t, c.take);
        EXPECT_EQ(s.calRecoverTime, c.calAfter) << c.t << " " << c.take;
    }
}

}  // namespace
