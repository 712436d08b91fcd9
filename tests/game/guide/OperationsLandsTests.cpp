// The running activity land: periods with an open end, the first island, the scene's load
// arguments and the detail that carries the land's record.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandFixture.h"
#include "game/homeland/OperationsLandDetailBuilder.h"
#include "game/app/GameData.h"
#include "model/Operations.h"
#include "model/UserData.h"

namespace homeland_test {
namespace {

using ::Core::Model::WorldOperations::OperationsLandData;

class OperationsLandsTest : public HomelandFixture {
protected:
    // The bundle is assigned after the reset so that it belongs to the user the test reads. Each
    // test starts with no lands.
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        GameData::User().operationsLand = std::make_shared<::Core::Model::WorldOperations::OperationsLandDataBundle>();
    }
    void TearDown() override {
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    // Takes absolute times, with -1 as an open end, and returns the same pointer it stores so that
    // tests can compare identity. The off time is already past for every land, so a lookup that
    // heeded it would reject lands expected to be current.
    std::shared_ptr<OperationsLandData> Add(int32_t key, int64_t start, int64_t end, std::vector<int32_t> islands) {
        auto land = std::make_shared<OperationsLandData>();
        land->startTime = start;
        land->endTime = end;
        land->offTime = Now() - 1;  // plays no part
        land->islandId = std::move(islands);
        GameData::User().operationsLand->activityLands.SetItem(key, land);
        return land;
    }
};

TEST_F(OperationsLandsTest, TheRunningLandIsTheFirstWhosePeriodHoldsNow) {
    // The start is inclusive and the end exclusive: a land ending at Now() is over, one ending at
    // Now() + 1 still runs, and one starting at Now() has begun.
    struct Case {
        const char* what;
        int64_t start, end;  // from now; `open`: an end of -1
        bool open;
        bool current;
    } cases[] = {
        {"ended", -100, -10, false, false},       {"open-ended, started", -100, 0, true, true},
        {"not started", 100, 0, true, false},     {"ends this second", -100, 0, false, false},
        {"ends next second", -100, 1, false, true}, {"starts this second", 0, 5, false, true},
    };
    for (const auto& c : cases) {
        // Leaves a single land per case, so an earlier case's running land cannot answer for a
        // later one.
        GameData::User().operationsLand->activityLands.Clear();
        // For an open case the end offset is ignored and -1 is stored as it is.
        auto land = Add(7, Now() + c.start, c.open ? -1 : Now() + c.end, {3001});
        std::shared_ptr<OperationsLandData> current;
        EXPECT_EQ(OperationsLands::TryGetCurrent(current), c.current) << c.what;
        // Also checks that the out parameter stays null when no land is found.
        EXPECT_EQ(current, c.current ? land : nullptr) << c.what;
    }
}

TEST_F(OperationsLandsTest, AnEndedLandBeforeAnOpenEndedOneLeavesTheOpenEndedOneCurrent) {
    // Over for ten seconds, so the lookup must go past it to key 2 and not stop at the first
    // entry.
    Add(1, Now() - 100, Now() - 10, {2001});
    auto open = Add(2, Now() - 100, -1, {3001, 3002});
    std::shared_ptr<OperationsLandData> current;
    ASSERT_TRUE(OperationsLands::TryGetCurrent(current));
    EXPECT_EQ(current, open);
    const LandLoadArgs args = OperationsLandDetailBuilder::CurrentLoadArgs(nullptr);
    EXPECT_EQ(args.LandType, 3);
    // The first of the islands 3001 and 3002.
    EXPECT_EQ(args.LandId, 3001);
    OperationsLandDetailBuilder builder(args, current);
    // The builder's result is cast down to reach the land record; a detail of another type would
    // give null and stop the test here.
    auto detail = std::dynamic_pointer_cast<OperationsLandDetail>(builder.CreateLandDetail());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->LandId, 3001);
    EXPECT_EQ(detail->LandType, 3);
    EXPECT_EQ(detail->OperationsLand, open);
}

// Covers three kinds of nothing in turn: no lands at all, a running land with an empty island
// list, and no bundle. The land type stays 3 even when the island is 0.
TEST_F(OperationsLandsTest, NoRunningLandOrNoIslandsGivesIslandZero) {
    const LandLoadArgs none = OperationsLandDetailBuilder::CurrentLoadArgs(nullptr);
    EXPECT_EQ(none.LandType, 3);
    EXPECT_EQ(none.LandId, 0);
    auto empty = Add(1, Now() - 100, -1, {});
    EXPECT_EQ(OperationsLands::FirstIslandId(*empty), 0);
    // With the bundle itself null, the lookup must report false.
    GameData::User().operationsLand.reset();
    std::shared_ptr<OperationsLandData> current;
    EXPECT_FALSE(OperationsLands::TryGetCurrent(current));
}

}  // namespace
}  // namespace homeland_test
