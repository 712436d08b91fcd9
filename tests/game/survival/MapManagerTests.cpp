/*
 * Checks the land's tile map from its arithmetic up to a running scene: cell numbers, tile turns,
 * walls between tiles and the navigation mesh that follows them. A scene test first places tiles,
 * then describes their states as land records, and only then enters the game, which registers the
 * tiles, sets the walls and builds the mesh. Later changes take the same path as in play: the land
 * record is altered, then an operation response is handed to the game. The response opens walls at
 * once, while the mesh is rebuilt some frames later, so these tests count frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/MapGrid.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/SurvivalScenario.h"

using namespace survivaltest;
using engine::Vector3;

namespace {

TEST(MapGridTest, CellsAreSixUnitsWideWithoutACellZero) {
    struct Case {
        // Cells are rounded away from zero: 6.01 / 6 is just over 1 and gives 2, and -6.5 / 6
        // gives -2. A border such as 6.0 belongs to the inner cell. Values that are not finite get
        // 0, a number no real cell has.
        float v;
        int32_t cell;
    } cases[] = {{0.1f, 1}, {5.9f, 1}, {6.0f, 1}, {6.01f, 2}, {12.0f, 2}, {-0.1f, -1},
                 {-6.0f, -1}, {-6.5f, -2}, {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 0}};
    for (const Case& c : cases) EXPECT_EQ(MapGrid::CellCoordinate(c.v), c.cell) << c.v;
    // A step across the axis skips 0, so the neighbour of -1 is 1.
    EXPECT_EQ(MapGrid::StepCoord(-1, 1), 1);
    EXPECT_EQ(MapGrid::StepCoord(1, -1), -1);
    EXPECT_EQ(MapGrid::StepCoord(2, 1), 3);
    EXPECT_EQ(MapGrid::CellKey(-1, 2), "-1_0_2");
}

TEST(TileTurnTest, QuarterTurnsRoundHalfToEvenAndMapWorldSidesToLocalOnes) {
    struct Case {
        // Halves go to the even number: 45 / 90 = 0.5 becomes 0 and 135 / 90 = 1.5 becomes 2.
        // Negative yaws wrap, so -90 gives 3 turns.
        float yaw;
        int turns;
        TileDirection worldUpIsLocal;
    } cases[] = {{0, 0, TileDirection::Up},     {45, 0, TileDirection::Up},    {90, 1, TileDirection::Left},
                 {135, 2, TileDirection::Down}, {180, 2, TileDirection::Down}, {270, 3, TileDirection::Right},
                 {-90, 3, TileDirection::Right}};
    auto player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    for (const Case& c : cases) {
        auto* tile = engine::GameObject::Create("t")->AddComponent<TileEntity>();
        tile->GetTransform()->SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
        EXPECT_EQ(tile->Turns(), c.turns) << c.yaw;
        // The local index is the world index minus the turns, modulo 4. With Up at 0 and one turn
        // that is 3, which is Left; the enum itself counts from 1, hence the - 1.
        EXPECT_EQ(TileEntity::LocalIndex(TileDirection::Up, tile->Turns()),
                  static_cast<int>(c.worldUpIsLocal) - 1)
            << c.yaw;
    }
}

// Builds small lands out of real colliders. Tile notes the cell of each tile it creates, and Land
// later turns those notes into records, so scene and data cannot disagree about where a tile lies.
class MapSceneTest : public SceneTest {
protected:
    // With no cell 0 the two signs need their own formula: cell 1 is centred at 3, cell 2 at 9 and
    // cell -1 at -3.
    static float CellCentre(int n) { return n > 0 ? (n - 0.5f) * 6 : (n + 0.5f) * 6; }
    engine::BoxCollider* BoxUnder(engine::GameObject* parent, Vector3 local, Vector3 size, const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        go->GetTransform()->SetLocalPosition(local);
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->size = size;
        return b;
    }
    // A 6 x 6 tile centred in its cell: ground (top at y 0) and four edge walls.
    TileEntity* Tile(int32_t id, int cx, int cz, float yaw = 0) {
        auto* go = engine::GameObject::Create("Tile" + std::to_string(id));
        go->GetTransform()->SetParent(map->GetTransform());
        go->GetTransform()->SetPosition({CellCentre(cx), 0, CellCentre(cz)});
        go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        auto* t = go->AddComponent<TileEntity>();
        t->id = id;
        BoxUnder(go, {0, -0.5f, 0}, {6, 1, 6}, "ground");
        // Walls are stored in the order Up, Right, Down, Left, matching TileDirection minus 1.
        // Each is 0.2 thick and centred at 2.9, so its outer face lies on the cell's border at 3.
        t->edgeWalls[0] = BoxUnder(go, {0, 1, 2.9f}, {6, 2, 0.2f}, "wallUp");
        t->edgeWalls[1] = BoxUnder(go, {2.9f, 1, 0}, {0.2f, 2, 6}, "wallRight");
        t->edgeWalls[2] = BoxUnder(go, {0, 1, -2.9f}, {6, 2, 0.2f}, "wallDown");
        t->edgeWalls[3] = BoxUnder(go, {-2.9f, 1, 0}, {0.2f, 2, 6}, "wallLeft");
        map->tileEntities.push_back(t);
        cells.push_back({id, cx, cz});
        return t;
    }
    void SetUp() override {
        // The surface has to be on the map before a test calls Enter, which makes the first mesh
        // build.
        surface = map->GetGameObject()->AddComponent<engine::NavSurface>();
        surface->settings.agentRadius = 0.3f;
        map->surface = surface;
    }
    // The mesh is global and would otherwise remain for the next test.
    void TearDown() override { engine::NavMesh::Clear(); }
    // Land records: state per tile id (absent: no record); every tile visible when locked.
    void Land(std::map<int32_t, int32_t> states) {
        // The states are copied now, but the cells are read through `this` when the callback runs,
        // so the fixture must still be alive then.
        game->fill = [this, states](LandDetail& l) {
            for (auto& c : cells) sandbox::SurvivalScenario::SetTileCell(l, c.id, c.x, c.z, true);
            for (auto& [id, st] : states) sandbox::SurvivalScenario::SetTileState(l, id, st);
        };
    }
    // Only the response is built here. The land record stays as it is, so a test that wants the
    // tile to be open must change its state as well.
    static response::ElementOperateResp Unlock(std::vector<int32_t> ids, int32_t landId = 7) {
        response::ElementOperateResp r;
        r.set_behavior(public_::ElementOperateUnlockTile);
        r.set_landid(landId);
        for (int32_t id : ids) r.add_unlockelementlist()->set_id(id);
        return r;
    }
    struct Cell {
        int32_t id, x, z;
    };
    std::vector<Cell> cells;
    engine::NavSurface* surface = nullptr;
};

TEST_F(MapSceneTest, WallsStandWhereTheNeighbourIsNotUnlocked) {
    TileEntity* centre = Tile(1, 1, 1);
    Tile(2, 1, 2);   // Up: unlocked
    Tile(3, 2, 1);   // Right: state 2
    Tile(4, -1, 1);  // Left: unlocked; nothing Down (-1 is across the axis): map edge
    Land({{1, 1}, {2, 1}, {3, 2}, {4, 1}});
    game->Enter();
    struct Case {
        TileDirection side;
        // Right has a neighbour, but its state is 2 rather than 1, and Down has none: both keep
        // the wall. Left is open because cell -1 is next to cell 1.
        bool wall;
    } cases[] = {{TileDirection::Up, false}, {TileDirection::Right, true}, {TileDirection::Down, true},
                 {TileDirection::Left, false}};
    for (const Case& c : cases) EXPECT_EQ(centre->EdgeWallEnabled(c.side), c.wall) << static_cast<int>(c.side);
    EXPECT_TRUE(centre->IsInitialised());
    // The locked tile is registered too; its state only affects the walls.
    EXPECT_EQ(HomelandContext::MapData->Tiles().Count(), 4);
}

TEST_F(MapSceneTest, ATurnedTileRaisesItsLocalLeftWallOnTheWorldsUpSide) {
    TileEntity* t = Tile(1, 1, 1, 90);
    Tile(2, 2, 1);  // Right neighbour unlocked; Up, Down, Left have none
    Land({{1, 1}, {2, 1}});
    game->Enter();
    // World Up -> local Left; world Right -> local Up (open).
    EXPECT_TRUE(t->edgeWalls[3]->GetGameObject()->ActiveSelf());
    // The tile is turned once, so world Right, index 1, becomes local index 0. That is the only
    // open side; world Down and Left fall on local 1 and 2.
    EXPECT_FALSE(t->edgeWalls[0]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(t->edgeWalls[1]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(t->edgeWalls[2]->GetGameObject()->ActiveSelf());
}

TEST_F(MapSceneTest, ANonFiniteTileIsRefusedAndTheRestBuilds) {
    Tile(1, 1, 1);
    TileEntity* bad = Tile(2, 2, 1);
    bad->GetTransform()->SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 3});
    Land({{1, 1}, {2, 1}});
    // Starts listening before Enter, which is where the tile is refused.
    engine::LogCapture logs;
    game->Enter();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "tile 2"));
    // The refused tile is left out of the map altogether, and its neighbour is still registered.
    EXPECT_EQ(HomelandContext::MapData->Tiles().ContainsKey(2), false);
    EXPECT_EQ(HomelandContext::MapData->Tiles().ContainsKey(1), true);
}

// Counts the details that reach it instead of acting on them.
class DetailRecorder : public TileEntity {
public:
    int details = 0;
    void OnOperateResp(const response::ElementOperateResp&, const response::OperateDetailResp&) override { ++details; }
};

TEST_F(MapSceneTest, UnlockingATileOpensTheWallAndRebuildsTheMeshAfterAFraction) {
    Tile(1, 1, 1);
    Tile(2, 2, 1);
    Land({{1, 1}});
    game->Enter();
    auto* mm = static_cast<MapManager*>(game->mapManager);
    EXPECT_EQ(mm->navigationBuilds(), 1);
    engine::NavMeshPath path;
    const Vector3 from{3, 0, 3}, to{9, 0, 3};
    ASSERT_TRUE(engine::NavMesh::CalculatePath(from, to, 1, &path));
    // CalculatePath also succeeds for a path that stops at the wall, so the status has to be
    // checked. Tile 2 has no record yet and counts as closed.
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);

    // Another operation changes no tile; an unlock naming only elements schedules nothing.
    response::ElementOperateResp other = Unlock({2});
    // Names the same tile as a real unlock, so only the behaviour can be the reason for ignoring
    // it.
    other.set_behavior(public_::ElementOperateUpgrade);
    game->HandleOperateResp(other);
    game->HandleOperateResp(Unlock({500}));
    EXPECT_EQ(mm->pendingRebuilds(), 0u);

    // The record is changed before the response is handled, because the walls are set from the
    // land's data.
    sandbox::SurvivalScenario::SetTileState(*HomelandContext::LandDetail, 2, 1);
    game->HandleOperateResp(Unlock({2}));
    Frames(6);  // 0.1 s
    game->HandleOperateResp(Unlock({2}));
    // Each unlock schedules its own rebuild; the second neither replaces nor delays the first.
    EXPECT_EQ(mm->pendingRebuilds(), 2u);
    // The wall is down already, although the mesh still has the old gap.
    EXPECT_FALSE(static_cast<TileEntity*>(map->tileEntities[0])->EdgeWallEnabled(TileDirection::Right));
    // 6 + 11 = 17 frames are 0.283 s, one short of the 18 frames that make 0.3 s, so the next
    // frame builds.
    Frames(11);  // 0.283 s after the first
    EXPECT_EQ(mm->navigationBuilds(), 1);
    Frames(1);
    EXPECT_EQ(mm->navigationBuilds(), 2);
    ASSERT_TRUE(engine::NavMesh::CalculatePath(from, to, 1, &path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    Frames(6);
    // The second request came 6 frames after the first, so its rebuild follows 6 frames later.
    EXPECT_EQ(mm->navigationBuilds(), 3);
    EXPECT_EQ(mm->pendingRebuilds(), 0u);
}

TEST_F(MapSceneTest, DetailsReachRegisteredTilesEvenWithoutATileUnlock) {
    auto* go = engine::GameObject::Create("T");
    go->GetTransform()->SetParent(map->GetTransform());
    go->GetTransform()->SetPosition({3, 0, 3});
    auto* t = go->AddComponent<DetailRecorder>();
    t->id = 1;
    map->tileEntities.push_back(t);
    cells.push_back({1, 1, 1});
    Land({{1, 1}});
    game->Enter();
    // 900 is no tile, so the unlock list has nothing to do, yet the details are still passed on.
    response::ElementOperateResp r = Unlock({900});
    r.add_resplist()->set_id(1);
    r.add_resplist()->set_id(1);
    r.add_resplist()->set_id(42);
    game->HandleOperateResp(r);
    // Two entries for the same id give two calls. The entry for 42, which has no tile, is passed
    // over.
    EXPECT_EQ(t->details, 2);
    EXPECT_EQ(static_cast<MapManager*>(game->mapManager)->pendingRebuilds(), 0u);
    game->Exit();
    // The left scene's tiles read as none; the map's list was emptied.
    EXPECT_TRUE(map->tileEntities.empty());
    EXPECT_FALSE(t->IsInitialised());
}

}  // namespace
