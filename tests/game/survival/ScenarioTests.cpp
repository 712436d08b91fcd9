/*
 * Enters the fixture land without a server and checks how the scene reacts to the land's data and
 * to operation answers. SetUp hands the same built map to the game and its map creator and
 * installs the callback that fills the land's details, all before a test calls Enter. Tests then
 * change tile states in the shared HomelandContext, pass serialized answers to HandleOperateResp
 * and look at tiles, edge walls and the nav mesh. The nav mesh is global, so TearDown clears it
 * for the next test.
 */
#include <gtest/gtest.h>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/SurvivalScenario.h"

using namespace survivaltest;
using sandbox::SurvivalScenario;

namespace {

class SurvivalScenarioTest : public SceneTest {
protected:
    void SetUp() override {
        fixture = SurvivalScenario::Build();
        game->mapEntity = fixture;
        game->mapCreator->map = fixture;
        game->fill = [](LandDetail& l) { SurvivalScenario::FillLand(l); };
    }
    void TearDown() override { engine::NavMesh::Clear(); }
    TileEntity* TileById(int32_t id) {
        // Find gives a null pointer for an id that is not in the map, which becomes a null tile
        // here.
        const engine::Ref<TileEntity>* found = HomelandContext::MapData->Tiles().Find(id);
        return found ? found->Get() : nullptr;
    }
    MapEntity* fixture = nullptr;
};

TEST_F(SurvivalScenarioTest, TheFixtureLandEntersWithSixUnlockedTilesAndItsGroups) {
    game->Enter();
    ASSERT_EQ(HomelandContext::MapData->Tiles().Count(), 12);
    int initialised = 0;
    // Each true adds 1, so the sum is the number of tiles that are initialised; the other six of
    // the 12 are present but locked.
    for (auto& [id, t] : HomelandContext::MapData->Tiles()) initialised += t.Get()->IsInitialised();
    EXPECT_EQ(initialised, 6);
    EXPECT_EQ(HomelandContext::MapData->Elements().Count(), 4 + 10 + 2 + 1);  // plain, plots, nodes, warehouse
    EXPECT_TRUE(HomelandContext::MapData->ElementGroups().At(1).Get()->IsInitialised());
    EXPECT_TRUE(HomelandContext::MapData->ElementGroups().At(2).Get()->IsInitialised());
    EXPECT_TRUE(HomelandContext::MapData->Elements().At(100).Get()->IsInitialised());
    EXPECT_FALSE(HomelandContext::MapData->Elements().At(101).Get()->GetGameObject()->ActiveSelf());
    // The turned tile (cell 2, 2): open below (tile 2) and on both sides, a wall above the map edge.
    TileEntity* turned = TileById(5);
    EXPECT_TRUE(turned->EdgeWallEnabled(TileDirection::Up));
    EXPECT_FALSE(turned->EdgeWallEnabled(TileDirection::Down));
    EXPECT_FALSE(turned->EdgeWallEnabled(TileDirection::Left));
    EXPECT_FALSE(turned->EdgeWallEnabled(TileDirection::Right));
    EXPECT_TRUE(turned->edgeWalls[3]->GetGameObject()->ActiveSelf());  // its local Left faces the world's Up
    EXPECT_FALSE(engine::NavMesh::Empty());
    auto sent = SentEvents("report.");
    ASSERT_EQ(sent.size(), 1u);
    request::ReportEnterMainSceneReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].body));
    EXPECT_EQ(req.landtype(), 1);
    EXPECT_EQ(req.landid(), SurvivalScenario::kLandId);
    game->Exit();
    EXPECT_EQ(SentEvents("report.").back().route, "report.leave.main.scene");
}

TEST_F(SurvivalScenarioTest, TheServersUnlockAnswerOpensTheNeighboursWallAfterARebuild) {
    game->Enter();
    engine::NavMeshPath path;
    const engine::Vector3 from{39, 0, 3}, to{33, 0, 3};  // tile 9 (locked, shown) to tile 8 (locked)
    ASSERT_TRUE(engine::NavMesh::CalculatePath(from, to, 1, &path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);
    // The land's data is changed before the answers arrive; the answers then bring the scene's
    // tiles in line with it.
    sandbox::SurvivalScenario::SetTileState(*HomelandContext::LandDetail, 8, 1);
    sandbox::SurvivalScenario::SetTileState(*HomelandContext::LandDetail, 9, 1);
    response::ElementOperateResp resp;
    ASSERT_TRUE(resp.ParseFromString(SurvivalScenario::AnswerUnlockTile(8)));
    game->HandleOperateResp(resp);
    ASSERT_TRUE(resp.ParseFromString(SurvivalScenario::AnswerUnlockTile(9)));
    game->HandleOperateResp(resp);
    EXPECT_TRUE(TileById(8)->IsInitialised());
    EXPECT_FALSE(TileById(9)->EdgeWallEnabled(TileDirection::Left));
    // The wall is already open here, but the path query reads the baked mesh, so frames must pass
    // for the rebuild before the path can be complete.
    Frames(20);
    ASSERT_TRUE(engine::NavMesh::CalculatePath(from, to, 1, &path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    // Another land's answer is skipped.
    ASSERT_TRUE(resp.ParseFromString(SurvivalScenario::AnswerUnlockTile(10, 99)));
    // Tile 10 gets the same state as 8 and 9 did, so the land id 99 in the answer is what keeps it
    // uninitialised.
    sandbox::SurvivalScenario::SetTileState(*HomelandContext::LandDetail, 10, 1);
    game->HandleOperateResp(resp);
    EXPECT_FALSE(TileById(10)->IsInitialised());
}

}  // namespace

namespace {

// What the fuzz target does, briefly, on every test run: mutated answers never crash the scene.
TEST_F(SurvivalScenarioTest, MutatedAnswersAreHandledOrSkipped) {
    game->Enter();
    std::string seed = SurvivalScenario::AnswerUnlockTile(8);
    uint32_t x = 2463534242u;
    // A xorshift generator with a fixed start, so every run tries the same mutations. The start
    // must not be 0, since shifts and xors of 0 would give 0 forever. The comma operator runs the
    // three steps in order and returns the last value.
    auto next = [&] { return x ^= x << 13, x ^= x >> 17, x ^= x << 5; };
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = seed;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // One number picks both the kind of edit and its place: remainder 0 overwrites a byte,
            // 1 appends one, 2 erases one. With 20 bytes, 9 overwrites byte 9, 7 appends and 8
            // erases byte 8. The empty checks prevent a modulo by zero, so an empty string can
            // only grow.
            const uint32_t r = next();
            if (r % 3 == 0 && !bytes.empty()) bytes[r % bytes.size()] = static_cast<char>(next());
            else if (r % 3 == 1) bytes.push_back(static_cast<char>(next()));
            else if (!bytes.empty()) bytes.erase(r % bytes.size(), 1);
        }
        response::ElementOperateResp resp;
        // Mutations that no longer parse are dropped; the rest reach the handler with odd but
        // well-formed contents.
        if (!resp.ParseFromString(bytes)) continue;
        game->HandleOperateResp(resp);
        if (i % 100 == 0) Frames(1, 0.5f);
    }
    Frames(2, 0.5f);
    EXPECT_EQ(HomelandContext::MapData->Tiles().Count(), 12);
    game->Exit();
}

}  // namespace
