/*
 * Tests the path from world positions to grid cells and keys, the lookup tables built from a
 * land's profiles, and the shared context through which code reaches the current land. The table
 * builders read the profiles of a detail and write their tables into the same detail, so the tests
 * add profiles first, then build, then look up. Cells on either side of the origin are numbered
 * from 1 and -1, with 0 left for the origin itself. The grid origin is static and is shared by all
 * the cell functions.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "game/homeland/TileGrid.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/homeland/MapGrid.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Effect.h"
#include "model/Land.h"
#include "model/LandConfig.h"

namespace homeland_test {
namespace {

// Cells are 6 wide and the quotient is rounded away from zero: 6.0 / 6 gives 1, 6.1 / 6 gives 2,
// and -12.5 / 6 gives -3. A border therefore belongs to the cell nearer the origin, and 0 comes
// out for exactly 0.
TEST(GridTest, CellOfCoordinate) {
    struct Case {
        float x;
        int32_t cell;
    } cases[] = {{0.1f, 1}, {6.0f, 1}, {6.1f, 2}, {-0.1f, -1}, {-6.0f, -1}, {0.0f, 0}, {12.0f, 2}, {-12.5f, -3}};
    for (const auto& c : cases) EXPECT_EQ(MapGrid::CellCoordinate(c.x), c.cell) << c.x;
}

// The origin is subtracted before the division. With the origin at (6, -3), x 12.5 becomes 6.5 and
// lands in cell 2, and z -9 becomes -6 and lands in cell -1.
TEST(GridTest, GridCellCountsFromTheGridOrigin) {
    struct Case {
        engine::Vector3 origin, position;
        GridCellXZ cell;
    } cases[] = {
        {{0, 0, 0}, {0.1f, 5, -6.0f}, {1, -1}},  // y is ignored
        {{0, 0, 0}, {0, 0, 12.5f}, {0, 3}},
        {{6, 0, -3}, {6, 0, -3}, {0, 0}},         // on the origin
        {{6, 0, -3}, {12.5f, 0, -9}, {2, -1}},
        {{6, 0, -3}, {0, 0, 0}, {-1, 1}},
    };
    for (const auto& c : cases) {
        // Both the extension and the map functions read this static value, so it must be set
        // before either is called.
        TileGrid::Origin = c.origin;
        EXPECT_EQ(LandDetailExtensions::GridCell(c.position), c.cell) << c.position.x << " " << c.position.z;
        // The map's own cells and keys count from the same origin.
        EXPECT_EQ(MapGrid::CellOf(c.position), c.cell) << c.position.x << " " << c.position.z;
        // A key made from a position and one made from its cell must match, because tables filled
        // with one are searched with the other.
        EXPECT_EQ(MapGrid::CellKey(c.position), MapGrid::CellKey(c.cell));
    }
    // Puts the origin back, since the tests after this one count from zero.
    TileGrid::Origin = {0, 0, 0};
}

// No tile lies in cell 0, so a step to the right from -1 arrives at 1. Each axis skips it on its
// own, as the diagonal steps show.
TEST(GridTest, NeighboursStepOverCellZero) {
    const GridCellXZ minus{-1, -1};
    EXPECT_EQ(MapGrid::NeighbourCell(minus, GridDirection::Right), (GridCellXZ{1, -1}));
    EXPECT_EQ(MapGrid::NeighbourCell(minus, GridDirection::UpRight), (GridCellXZ{1, 1}));
    EXPECT_EQ(MapGrid::NeighbourCell({1, 1}, GridDirection::DownLeft), (GridCellXZ{-1, -1}));
    EXPECT_EQ(MapGrid::NeighbourCell({2, 3}, GridDirection::Left), (GridCellXZ{1, 3}));
    // -0.5 lies in cell -1 and 7 in cell 2; direction 2 is a step to the right, which skips 0 and
    // gives x 1. The middle part of the key stays 0.
    EXPECT_EQ(MapGrid::NeighbourKey({-0.5f, 0, 7}, 2), "1_0_2");
    EXPECT_EQ(MapGrid::NeighbourKey({-0.5f, 0, 7}, 42), "-1_0_2");  // unknown: centre
}

// The first and third parts of a key are x and z. With fewer than three parts the result is cell
// (0, 0), a part that is no number counts as 0, and parts after the third are ignored.
TEST(GridTest, ParseGridKey) {
    struct Case {
        const char* key;
        GridCellXZ cell;
    } cases[] = {{"3_0_-2", {3, -2}}, {"3_-2", {0, 0}}, {"a_0_5", {0, 5}}, {"", {0, 0}}, {"1_0_2_9", {1, 2}}};
    for (const auto& c : cases) EXPECT_EQ(MapGrid::ParseCellKey(c.key), c.cell) << c.key;
}

TEST(GridTest, ScaledWorldPosNeedsThreeValues) {
    // The stored position is multiplied by the scale: 9 * 0.5 = 4.5 and -13 * 0.5 = -6.5. A list
    // of two values gives the zero vector instead of a half-filled one.
    const auto p = MapGrid::ToVector({9, 0, -13}, 0.5f);
    EXPECT_FLOAT_EQ(p.x, 4.5f);
    EXPECT_FLOAT_EQ(p.z, -6.5f);
    const auto zero = MapGrid::ToVector({9, 0}, 0.5f);
    EXPECT_EQ(zero.x, 0.0f);
}

class LandDetailTest : public HomelandFixture {};

// After a reset the land detail and the map are present but empty, so they can be read without a
// null check. Logic and dispatcher are null and do need one.
TEST_F(LandDetailTest, BeforeAnyLandDetailAndMapAreEmptyObjects) {
    HomelandContext::Reset();
    ASSERT_TRUE(HomelandContext::LandDetail);
    ASSERT_TRUE(HomelandContext::MapData);
    EXPECT_FALSE(HomelandContext::Logic);
    EXPECT_FALSE(HomelandContext::Dispatcher);
    EXPECT_EQ(HomelandContext::LandDetail->LandId, 0);
    EXPECT_FLOAT_EQ(HomelandContext::LandDetail->ScaleFactor, 0.5f);
    EXPECT_TRUE(HomelandContext::LandDetail->ShowResourceClusters);
    EXPECT_TRUE(HomelandContext::LandDetail->Data);
    EXPECT_EQ(HomelandContext::MapData->Elements().Count(), 0);
}

// A detail made from stored parts holds exactly those it was given and new ones for the rest;
// with no environment of its own every detail reads the one default.
TEST(LandDetailPartsTest, GivenPartsAreKeptAndMissingOnesMadeNew) {
    LandDetail::Parts given;
    given.Data = std::make_shared<homeland_model::LandDetailData>();
    given.Buffs = std::make_shared<homeland_model::BuffDataBundle>();
    // The pointers are copied out before given is moved from, as it no longer holds them
    // afterwards.
    const auto data = given.Data;
    const auto buffs = given.Buffs;
    const LandDetail fromParts(std::move(given));
    const LandDetail plain;
    EXPECT_EQ(fromParts.Data, data);
    EXPECT_EQ(fromParts.Buffs, buffs);
    for (const LandDetail* d : {&fromParts, &plain}) {
        EXPECT_TRUE(d->LocalData && d->ActivityOutputs && d->Effects && d->Summoned && d->OperationRule);
        ASSERT_TRUE(d->Buffs && d->Buffs->sale);
        // The environment is the exception to the rule of fresh parts: both details point to one
        // shared default object, so a change made through one would show in the other.
        EXPECT_EQ(d->Environment, LandDetail::DefaultEnvironment());
    }
    EXPECT_NE(plain.Data, data);
    EXPECT_NE(plain.LocalData, fromParts.LocalData);
    EXPECT_NE(plain.OperationRule, fromParts.OperationRule);  // callers change a land's rule in place
    ASSERT_TRUE(plain.Environment->lightColor);
    EXPECT_EQ(plain.Environment->lightColor->hexValue, "#FFF8F2");
}

// Three outcomes for both accessors: a matching object is returned, a missing one gives null, and
// an object of another type throws. A null result therefore means that nothing is set, not that
// the type was wrong.
TEST_F(LandDetailTest, TypedAccessorsCastOrThrow) {
    EXPECT_FALSE(HomelandContext::LandDetailAs<LandDetail>() == nullptr);
    EXPECT_THROW(HomelandContext::LandDetailAs<ArenaLandData>(), engine::InvalidCastException);
    HomelandContext::LandDetail = std::make_shared<ArenaLandData>();
    EXPECT_TRUE(HomelandContext::LandDetailAs<ArenaLandData>());
    HomelandContext::LandDetail.reset();
    EXPECT_EQ(HomelandContext::LandDetailAs<ArenaLandData>(), nullptr);
    struct Game : IHomelandGame {};
    struct Other : IHomelandGame {};
    EXPECT_EQ(HomelandContext::GameAs<Game>(), nullptr);
    Other other;
    HomelandContext::Game = &other;
    EXPECT_THROW(HomelandContext::GameAs<Game>(), engine::InvalidCastException);
    EXPECT_EQ(HomelandContext::GameAs<Other>(), &other);
}

// Element 501 fills all the tables, and the other two each miss one condition: 502 names a group
// the land does not have, and 303 stands on a tile without a profile.
TEST_F(LandDetailTest, ElementIndices) {
    detail_->ElementGroups.Set(7, std::make_shared<ElementGroupInfo>());
    AddTileProfile(10, 1);
    auto a = AddProfile(501, 5, 10);
    a->basic->groupId = 7;
    a->basic->unlock->ids = {10, 11};
    a->basic->unlock->eleIds = {301};
    auto unknownGroup = AddProfile(502, 5, 10);
    unknownGroup->basic->groupId = 99;
    AddProfile(303, 3, 12);  // tile 12 has no profile
    LandDetailIndexer::BuildElementIndices(*detail_);

    // Tile 11 is a requirement of 501 and not the tile it stands on, which is 10. The two
    // relations have separate tables.
    EXPECT_TRUE(detail_->ElementsByRequiredTile[11].Contains(501));
    EXPECT_TRUE(detail_->ElementsByRequiredElement[301].Contains(501));
    EXPECT_TRUE(detail_->ElementsByGroup[7].Contains(501));
    // The unknown group gets no row at all, not even an empty one.
    EXPECT_FALSE(detail_->ElementsByGroup.ContainsKey(99));
    EXPECT_TRUE(detail_->ElementsByTile[10].Contains(502));
    EXPECT_TRUE(detail_->ElementsByTile[12].Contains(303));
    // The region comes from the profile of the element's tile. Tile 10 supplies region 1, while
    // 303 has no region to be filed under, although the table by tile still lists it.
    EXPECT_EQ(detail_->ElementsByRegionAndType[1][5], (std::vector<int32_t>{501, 502}));
    for (const auto& [region, byType] : detail_->ElementsByRegionAndType)
        for (const auto& [type, ids] : byType)
            for (int32_t id : ids) EXPECT_NE(id, 303);
}

using SetTable = std::vector<std::pair<int32_t, std::vector<int32_t>>>;
// Flattens a table into rows in its own iteration order. Comparing the rows then checks the order
// of keys and ids, not just that the same ones are present.
SetTable InOrder(const engine::Dictionary<int32_t, engine::HashSet<int32_t>>& table) {
    SetTable rows;
    for (const auto& [key, ids] : table) rows.emplace_back(key, ids.ToVector());
    return rows;
}

// Many profiles, with holes of every kind and entries reused after removals (the table's order
// is then not its insertion order): every table holds its keys and ids in profile table order.
TEST_F(LandDetailTest, ElementIndicesFollowProfileOrderOverALargeLand) {
    for (int32_t g = 0; g < 6; ++g) detail_->ElementGroups.Set(g, std::make_shared<ElementGroupInfo>());
    for (int32_t t = 0; t < 40; ++t) AddTileProfile(1000 + t, t % 5);
    // Adds two kinds of hole, a null profile and one without a basic record. Tiles 1042 to 1044
    // are used below but never added, which makes a third.
    detail_->TileProfiles.Set(1040, nullptr);
    detail_->TileProfiles.Set(1041, std::make_shared<TileInfoProfile>());  // no basic record
    for (int32_t i = 0; i < 600; ++i) {
        // Spreads the elements over 7 types and 45 tiles, of which 40 have a region.
        auto p = AddProfile(5000 + i, i % 7, 1000 + (i * 7) % 45);  // tiles 1040..1044: no region
        p->basic->groupId = i % 8;                                   // groups 6 and 7: none
        if (i % 3 == 0) p->basic->unlock->ids = {1000 + i % 11, 1000 + (i + 5) % 11};
        if (i % 5 == 0) p->basic->unlock->eleIds = {5000 + (i + 1) % 600};
        // Runs after the requirements were written and discards them for some elements. 5039 is
        // divisible by both 3 and 13, so it first gets required tiles and then loses the whole
        // record.
        if (i % 13 == 0) p->basic->unlock.reset();
        if (i % 17 == 0) p->attr.reset();
    }
    detail_->ElementProfiles.Set(5003, nullptr);
    detail_->ElementProfiles.At(5004)->basic.reset();
    // Frees places in the table before new profiles arrive, so iteration order and insertion order
    // drift apart.
    for (int32_t id : {5010, 5200, 5333}) detail_->ElementProfiles.Remove(id);
    AddProfile(7001, 2, 1001)->basic->unlock->eleIds = {5001};  // takes a removed entry's place
    AddProfile(7002, 3, 1002);

    // Serves as a plain holder for the expected tables. They are filled in one simple pass over
    // the profiles, so their order is by construction the order of the profile table.
    LandDetail expected;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> regionRows;  // (region, type, id)
    for (const auto& [id, profile] : detail_->ElementProfiles) {
        // A null profile or one without a basic record appears in no table.
        if (!profile || !profile->basic) continue;
        const auto& basic = *profile->basic;
        if (basic.unlock) {
            for (int32_t tile : basic.unlock->ids) expected.ElementsByRequiredTile[tile].Add(id);
            for (int32_t ele : basic.unlock->eleIds) expected.ElementsByRequiredElement[ele].Add(id);
        }
        // This check guards the group row alone; an element of an unknown group still goes into
        // the other tables.
        if (detail_->ElementGroups.ContainsKey(basic.groupId)) expected.ElementsByGroup[basic.groupId].Add(id);
        expected.ElementsByTile[basic.tileId].Add(id);
        const auto* tile = detail_->TileProfiles.Find(basic.tileId);
        // The table by region asks the most: attributes for the type, and a tile with a basic
        // record for the region. A missing piece leaves the element out of this table only.
        if (profile->attr && tile && *tile && (*tile)->basic)
            expected.ElementsByRegionAndType[(*tile)->basic->regionId][profile->attr->eleType].push_back(id);
    }
    LandDetailIndexer::BuildElementIndices(*detail_);

    EXPECT_EQ(InOrder(detail_->ElementsByRequiredTile), InOrder(expected.ElementsByRequiredTile));
    EXPECT_EQ(InOrder(detail_->ElementsByRequiredElement), InOrder(expected.ElementsByRequiredElement));
    EXPECT_EQ(InOrder(detail_->ElementsByGroup), InOrder(expected.ElementsByGroup));
    EXPECT_EQ(InOrder(detail_->ElementsByTile), InOrder(expected.ElementsByTile));
    // The innermost values are vectors here and the keys are nested, so InOrder does not fit and
    // the rows are flattened by hand.
    std::vector<std::tuple<int32_t, int32_t, std::vector<int32_t>>> byRegion, expectedByRegion;
    for (const auto& [region, byType] : detail_->ElementsByRegionAndType)
        for (const auto& [type, ids] : byType) byRegion.emplace_back(region, type, ids);
    for (const auto& [region, byType] : expected.ElementsByRegionAndType)
        for (const auto& [type, ids] : byType) expectedByRegion.emplace_back(region, type, ids);
    EXPECT_EQ(byRegion, expectedByRegion);
}

TEST_F(LandDetailTest, TileGridIndexFirstTileKeepsASharedCell) {
    // Positions are scaled by 0.5 first: (9, -13) becomes (4.5, -6.5) and (10, -14) becomes (5,
    // -7). Both pairs fall into cell 1, -2.
    AddTileProfile(1)->basic->worldPos = {9, 0, -13};
    AddTileProfile(2)->basic->worldPos = {10, 0, -14};  // same cell
    AddTileProfile(3)->basic->worldPos = {1};           // too short: the origin
    // Has to exist before the index is built, or the warning about the shared cell would not be
    // caught.
    engine::LogCapture log;
    LandDetailIndexer::BuildTileGridIndex(*detail_);
    EXPECT_EQ(detail_->TileByGridKey.GetValueOrDefault("1_0_-2", 0), 1);
    EXPECT_EQ(detail_->TileByGridKey.GetValueOrDefault("0_0_0", 0), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Tiles 1 and 2"));
    // The map finds the tile through the table just built in the current land detail, and gives 0
    // for a key without a tile.
    EXPECT_EQ(MapGrid::TileIdOfKey("1_0_-2"), 1);
    EXPECT_EQ(MapGrid::TileIdOfKey("5_0_5"), 0);
}

// The three questions draw on different data: the unlocked state on the land's tile map, the
// region id on the tile's profile, and the region record on the land's region map. Each has to be
// filled separately.
TEST_F(LandDetailTest, TileLookups) {
    AddTileProfile(10, 4);
    auto tile = std::make_shared<TileData>();
    tile->id = 10;
    tile->state = 1;
    detail_->Data->tileMap.SetItem(10, tile);
    detail_->Data->regionMap.SetItem(4, std::make_shared<RegionData>());
    // Starts at a value that neither lookup yields, so both the 4 on success and the 0 on failure
    // must have been written by the call.
    int32_t region = -1;
    EXPECT_TRUE(LandDetailExtensions::IsTileUnlocked(10));
    EXPECT_FALSE(LandDetailExtensions::IsTileUnlocked(11));
    EXPECT_TRUE(LandDetailExtensions::TryGetRegionId(10, region));
    EXPECT_EQ(region, 4);
    EXPECT_FALSE(LandDetailExtensions::TryGetRegionId(11, region));
    EXPECT_EQ(region, 0);
    std::shared_ptr<RegionData> r;
    EXPECT_TRUE(LandDetailExtensions::TryGetRegion(4, r));
    EXPECT_FALSE(LandDetailExtensions::TryGetRegion(5, r));
}

}  // namespace
}  // namespace homeland_test
