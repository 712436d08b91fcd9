/*
 * Checks four small helpers on the homeland fixture: the tiles around a position, one-time setup
 * and teardown, a watcher of item counts and the account level for an amount of experience. The
 * first three are driven through a change and then through a repeat that must have no effect, with
 * a counter showing how often the callback ran. The level lookup is checked against a small table
 * built in the test.
 */
#include <gtest/gtest.h>

#include "game/homeland/AccountLevelLookup.h"
#include "game/homeland/GridCellNeighbourhood.h"
#include "game/homeland/ItemChangeObserver.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/HomelandFixture.h"
#include "model/SocialMail.h"

namespace homeland_test {
namespace {

class SmallPiecesTest : public HomelandFixture {};

TEST_F(SmallPiecesTest, NeighbourhoodChangesOncePerNewCell) {
    int32_t id = 1;
    for (float x : {-9.0f, -3.0f, 3.0f, 9.0f})
        for (float z : {-9.0f, -3.0f, 3.0f, 9.0f}) AddTileProfile(id++)->basic->worldPos = {x * 2, 0, z * 2};
    // The index is built after the tiles are added, as the neighbourhood finds its tiles through
    // it.
    LandDetailIndexer::BuildTileGridIndex(*detail_);
    GridCellNeighbourhood n;
    int changes = 0;
    n.Changed.Add([&](GridCellNeighbourhood&) { ++changes; });
    n.Update({1.0f, 0, 1.0f});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(n.Cell, (GridCell3{1, 0, 1}));
    n.Update({5.0f, 0, 2.0f});  // same cell
    EXPECT_EQ(changes, 1);
    n.Update({-1.0f, 0, 1.0f});
    EXPECT_EQ(changes, 2);
    // Tiles at x, z in {-9, -3, 3, 9}: cells -2, -1, 1, 2. Around (-1, 1) every neighbour has a tile.
    for (int32_t tile : n.NeighbourTiles) EXPECT_NE(tile, 0);
    EXPECT_EQ(n.NeighbourTiles[0], MapGrid::TileIdOfKey("-1_0_1"));
    // Cell numbers skip 0, so the neighbour of -1 on the positive side is 1.
    EXPECT_EQ(n.NeighbourTiles[2], MapGrid::TileIdOfKey("1_0_1"));
}

TEST_F(SmallPiecesTest, InitOnceAndDeinitOnce) {
    struct Counted : InitializableBase {
        int inits = 0;
        void Initialization() override {
            ++inits;
            InitializableBase::Initialization();
        }
    } c;
    int before = 0;
    c.Init([&] { ++before; });
    // The second Init does nothing, not even run its callback.
    c.Init([&] { ++before; });
    EXPECT_EQ(before, 1);
    EXPECT_EQ(c.inits, 1);
    c.Deinit();
    EXPECT_FALSE(c.IsInitialized);
    // Already released, so this callback must not run either.
    c.Deinit([&] { ++before; });
    EXPECT_EQ(before, 1);
}

TEST_F(SmallPiecesTest, ItemChangeObserverReportsChangesUntilReleased) {
    ItemChangeObserver observer;
    int calls = 0;
    observer.Init(1, [&] { ++calls; });
    Give(201, 3);
    EXPECT_EQ(calls, 1);
    observer.Release();
    Give(201, 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SmallPiecesTest, AccountLevelFromExperience) {
    ConfigTables::Account = std::make_shared<::Core::Model::Account::AccountCfgBundle>();
    // The list is optional and has to exist before levels are added to it.
    ConfigTables::Account->accountLevelCfg.emplace();
    for (auto [lv, start, end] : {std::tuple{1, 0, 100}, std::tuple{2, 100, 300}}) {
        auto cfg = std::make_shared<::Core::Model::Account::AccountLevelCfg>();
        cfg->lv = lv;
        cfg->start = start;
        cfg->end = end;
        ConfigTables::Account->accountLevelCfg->push_back(cfg);
    }
    Give(AccountLevelLookup::ExpItemKey, 150);
    // 150 lies between 100 and 300, the range of level 2.
    EXPECT_EQ(AccountLevelLookup::CurrentLevel(), 2);
    // Experience past the last range gives null, not the highest level.
    EXPECT_EQ(AccountLevelLookup::FindLevel(5000), nullptr);
}

}  // namespace
}  // namespace homeland_test
