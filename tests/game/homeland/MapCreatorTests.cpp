// The map creator over a small land of its own, and the packaged scene over land 1001.
#include <tuple>

#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/OperationsLandDetailBuilder.h"
#include "game/app/GameData.h"
#include "foundation/kit/TimeKit.h"
#include "model/Operations.h"
#include "model/UserData.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/homeland/VisualOnlyEntity.h"
#include "game/survival/IslandEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "model/Activity.h"
#include "proto/game/request.pb.h"

namespace homeland_views_test {
namespace {

using engine::Vector3;

class MapCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::Template::Register("t_island", [](engine::GameObject& r) { r.AddComponent<IslandEntity>(); });
        engine::Template::Register("t_ground", [](engine::GameObject& r) { r.AddComponent<TileEntity>(); });
        engine::Template::Register("t_deco", [](engine::GameObject& r) { r.AddComponent<VisualOnlyEntity>(); });
        engine::Template::Register("t_group5", [](engine::GameObject& r) { r.AddComponent<ElementGroupEntity>(); });
        map = engine::GameObject::Create("Map")->AddComponent<MapEntity>();
        creator = map->GetGameObject()->AddComponent<MapCreator>();
        creator->map = map;
        creator->assetData.islandEntityPre = engine::Template::Get("t_island");
        creator->assetData.tileEntityPres = {engine::Template::Get("t_ground")};
        creator->assetData.eleEntityPres = {engine::Template::Get("t_deco")};
        creator->assetData.eleGroupEntityPres = {{5, engine::Template::Get("t_group5")}};
        land.Data = std::make_shared<LandDetailData>();
        land.ScaleFactor = 0.5f;
        for (int32_t r : {1, 2, 3}) land.Regions.Set(r, std::make_shared<::Core::Model::WorldV2::LandRegion::RegionInfo>());
        Tile(1, 1, "t_ground");
        Tile(2, 2, "t_ground");
        Tile(4, 1, "t_missing");
    }
    void TearDown() override { engine::Log::SetConsole(true); }
    void Tile(int32_t id, int32_t region, const std::string& model) {
        auto p = std::make_shared<TileInfoProfile>();
        p->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
        p->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
        p->basic->id = id;
        p->basic->regionId = region;
        p->attr->modelId = model;
        land.TileProfiles.Set(id, p);
    }
    std::shared_ptr<ElementInfoProfile> Element(int32_t id, int32_t tile, std::vector<float> pos, int32_t rotate = 0,
                                                int32_t group = 0, const std::string& model = "t_deco") {
        auto p = std::make_shared<ElementInfoProfile>();
        p->basic->id = id;
        p->basic->tileId = tile;
        p->basic->worldPos = std::move(pos);
        p->basic->worldRotate = rotate;
        p->basic->groupId = group;
        p->attr->modelId = model;
        land.ElementProfiles.Set(id, p);
        return p;
    }
    EleEntity* Built(int32_t id) {
        for (auto& [k, v] : creator->LastBuild().elements)
            if (k == id) return v;
        return nullptr;
    }
    IslandEntity* IslandOf(engine::Component* c) { return c->GetComponentInParent<IslandEntity>(); }

    LandDetail land;
    MapEntity* map = nullptr;
    MapCreator* creator = nullptr;
};

TEST_F(MapCreatorTest, PlacesScaledTurnedAndOnTheRightIsland) {
    Element(10, 1, {10, 0, 4}, 90);
    Element(11, 1, {3, 1});  // short: the origin
    Element(12, 1, {2, 0, 2});
    auto moved = std::make_shared<ElementData>();
    moved->id = 12;
    moved->tileId = 2;
    land.Data->elementMap.SetItem(12, moved);
    Element(13, 4, {1, 0, 1});           // its tile has no template: still placed on region 1's island
    Element(14, 1, {1, 0, 1}, 0, 0, "t_none");  // no template: skipped
    Element(15, 0, {1, 0, 1});           // no tile at all: skipped
    MapEntityStore store;
    creator->Build(&store, &land);

    ASSERT_NE(Built(10), nullptr);
    const Vector3 p = Built(10)->GetTransform()->Position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 2, 1e-4);
    EXPECT_NEAR(Built(10)->GetTransform()->EulerAngles().y, 90, 1e-3);
    const Vector3 o = Built(11)->GetTransform()->Position();
    EXPECT_NEAR(o.x * o.x + o.y * o.y + o.z * o.z, 0, 1e-8);
    EXPECT_EQ(IslandOf(Built(12))->id, 2);
    EXPECT_EQ(IslandOf(Built(13))->id, 1);
    EXPECT_EQ(Built(14), nullptr);
    EXPECT_EQ(Built(15), nullptr);
    EXPECT_EQ(Built(10)->id, 10);
    EXPECT_FALSE(Built(10)->IsInitialised());
    EXPECT_EQ(map->eleEntities.size(), 4u);
    // Islands for every region, tiles only with a template.
    ASSERT_EQ(map->islandEntities.size(), 3u);
    EXPECT_EQ(map->islandEntities[2]->GetGameObject()->Name(), "t_island_3");
    EXPECT_EQ(map->tileEntities.size(), 2u);
    EXPECT_EQ(store.MapEntity.Get(), map->GetGameObject());
}

TEST_F(MapCreatorTest, GroupsByGroupTypeAndTheFirstOfTwoTemplates) {
    engine::Template::Register("t_group5b", [](engine::GameObject& r) { r.AddComponent<ElementGroupEntity>(); });
    creator->assetData.eleGroupEntityPres.push_back({5, engine::Template::Get("t_group5b")});
    Element(20, 1, {0, 0, 0}, 0, 305);
    Element(21, 1, {2, 0, 0}, 0, 305);
    Element(22, 1, {4, 0, 0}, 0, 0);
    Element(23, 1, {6, 0, 0}, 0, 306);  // group type 6 has no template
    creator->assetData.eleEntityPres.push_back(engine::Template::Get("t_deco"));  // one name twice
    engine::LogCapture log;
    creator->Build(nullptr, &land);
    // Both doubles are named in a warning; the first of each is used.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "two element templates named t_deco"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "group templates t_group5 and t_group5b share group type 5"));
    ASSERT_EQ(map->eleGroupEntities.size(), 1u);
    ElementGroupEntity* g = map->eleGroupEntities[0];
    EXPECT_EQ(g->groupId, 305);
    EXPECT_EQ(g->GroupType(), 5);
    EXPECT_EQ(g->GetGameObject()->Name(), "t_group5(Clone)");
    EXPECT_EQ(g->entities, (std::vector<EleEntity*>{Built(20), Built(21)}));
    EXPECT_EQ(Built(20)->GetComponentInParent<ElementGroupEntity>(), g);
    EXPECT_EQ(Built(22)->GetComponentInParent<ElementGroupEntity>(), nullptr);
    EXPECT_EQ(Built(23)->GetComponentInParent<ElementGroupEntity>(), nullptr);
    // Placement stays the configured world position inside the group.
    EXPECT_NEAR(Built(21)->GetTransform()->Position().x, 1, 1e-4);
}

TEST_F(HomelandSceneTest, TheHomelandSceneBuildsLand1001AndActivatesItsViews) {
    Enter();
    EXPECT_EQ(Land().LandId, kLand);
    EXPECT_EQ(Land().LandType, 2);
    auto* home = View<BuildingMainHome>(kHome);
    auto* warehouse = View<BuildingWarehouse>(kWarehouse);
    auto* site = View<BuildingEntity>(kSite);
    auto* field = View<FarmGroupEntity>(kField);
    ASSERT_TRUE(home && warehouse && site && field);
    // Configured world position x scale 0.5.
    EXPECT_NEAR(home->GetTransform()->Position().x, 2.5f, 1e-4);
    EXPECT_NEAR(field->GetTransform()->Position().x, 5.0f, 1e-4);
    for (auto* e : std::vector<EleEntity*>{home, warehouse, site, field}) {
        EXPECT_TRUE(e->IsInitialised()) << e->id;
        EXPECT_TRUE(e->GetGameObject()->ActiveSelf()) << e->id;
    }
    // A locked element (tile 3) stays inactive and uninitialised; its group view exists.
    auto* crop = View<EleEntity>(402);
    ASSERT_NE(crop, nullptr);
    EXPECT_FALSE(crop->IsInitialised());
    EXPECT_FALSE(crop->GetGameObject()->ActiveSelf());
    ASSERT_NE(crop->GetComponentInParent<ElementGroupEntity>(), nullptr);
    EXPECT_EQ(crop->GetComponentInParent<ElementGroupEntity>()->groupId, 1201);
    EXPECT_TRUE(View<EleEntity>(kProducer)->IsInitialised());
    EXPECT_EQ(field->farmGroupCells.size(), 16u);
    // The site at level 0 shows its construction site; built ones their model.
    EXPECT_NE(site->UpgradeView, nullptr);
    EXPECT_EQ(home->UpgradeView, nullptr);
    EXPECT_TRUE(home->meshRoot->ActiveSelf());
    EXPECT_TRUE(home->stateSwitcher->meshes[0]->ActiveSelf());
}

TEST_F(HomelandSceneTest, TheSceneOpensThePackagedHomeScreen) {
    Enter();
    auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->GetComponentInChildren<LandEntry>(true));
    ASSERT_EQ(canvas->uiEntities.size(), 21u);  // the edges' entries, the activities' bar and the home modules among them
    for (const auto& e : canvas->uiEntities) EXPECT_TRUE(e && e->Initialized()) << (e ? e->GetGameObject()->Name() : "");
}

TEST_F(HomelandSceneTest, InitTwiceKeepsTheFirstDataAndReleaseAllowsAnother) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    const auto first = home->Data.basic;
    home->Init(ElementDataProfile{}, nullptr);
    EXPECT_EQ(home->Data.basic, first);
    EXPECT_EQ(home->inits, 1);
    EXPECT_EQ(EntityRegistry::Find(kHome), home);
    home->Release();
    EXPECT_EQ(EntityRegistry::Find(kHome), nullptr);
    home->Init(ElementDataProfile{}, nullptr);
    EXPECT_EQ(home->inits, 2);
    EXPECT_EQ(home->Data.basic, nullptr);
    EXPECT_EQ(home->id, kHome);  // identity kept
}

TEST(HomelandGameModes, ActivityLandAndAdventureGuidesOnce) {
    engine::Log::SetConsole(false);
    auto* root = engine::GameObject::Create("Modes");
    auto* activity = root->AddComponent<ActivityGame>();
    GameData::Reset();
    auto factory = activity->CreateLandDataFactory();
    EXPECT_FALSE(activity->builtWithActivityLand);
    EXPECT_EQ(static_cast<LandDetailBuilder*>(factory.get())->Args().LandId, 0);
    EXPECT_EQ(static_cast<LandDetailBuilder*>(factory.get())->Args().LandType, 3);
    // The land running now: its first island is loaded and its detail carries its record.
    auto& lands = GameData::User().operationsLand;
    lands = std::make_shared<::Core::Model::WorldOperations::OperationsLandDataBundle>();
    auto running = std::make_shared<::Core::Model::WorldOperations::OperationsLandData>();
    running->startTime = TimeKit::GetServerTime() - 100;
    running->endTime = -1;
    running->islandId = {3001, 3002};
    lands->activityLands.SetItem(7, running);
    factory = activity->CreateLandDataFactory();
    EXPECT_TRUE(activity->builtWithActivityLand);
    EXPECT_EQ(static_cast<LandDetailBuilder*>(factory.get())->Args().LandId, 3001);
    auto detail = std::dynamic_pointer_cast<OperationsLandDetail>(factory->BuildLandDetail());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->LandType, 3);
    EXPECT_EQ(detail->OperationsLand, running);
    GameData::Reset();

    // The claim of a bound claimer is not repeated; a room claim id of 0 sends nothing.
    std::vector<int32_t> claimed;
    const auto sender = ActivityMsgHandler::Sender;
    ActivityMsgHandler::Sender = [&claimed](ws_proto::Req r) {
        request::ActivityClaimParamReq q;
        if (r.sendmsgreq().event() == "activity.claim" && q.ParseFromString(r.sendmsgreq().data())) claimed.push_back(q.pid());
    };
    ActivityMgr::BindData(nullptr);
    for (const auto& [actId, type, claimPid] : {std::tuple{"island12", 12, 4}, std::tuple{"bp13", 13, 0}}) {
        auto record = std::make_shared<Core::Model::Activity::LocalActivityData>();
        record->BasicData->ActId = actId;
        record->BasicData->TemplateType = type;
        record->RoomData = std::make_shared<Core::Model::Activity::LocalActivityRoomData>();
        record->RoomData->RoomClaimPid.SetValue(claimPid);
        ActivityMgr::Data().ActDataDict.Set(actId, record);
    }
    ActivityRoomRewardClaim claimer;
    claimer.TryClaim();
    claimer.TryClaim();
    EXPECT_EQ(claimed, std::vector<int32_t>{4});
    ActivityRoomRewardClaim zero(13);
    zero.TryClaim();
    EXPECT_EQ(claimed.size(), 1u);
    ActivityMsgHandler::Sender = sender;
    ActivityMgr::BindData(nullptr);

    AdventureGuides guides;
    guides.Start();
    guides.Start();
    EXPECT_EQ(guides.triggered, (std::vector<int>{1001, 8}));
    EXPECT_EQ(guides.watchers, (std::vector<int>{9, 17, 21}));
    engine::Log::SetConsole(true);
}

}  // namespace
}  // namespace homeland_views_test

namespace homeland_views_test {
namespace {

TEST_F(HomelandSceneTest, AReplacedLandRecordEntersTheLandAgainOverIt) {
    Enter();
    auto* before = View<BuildingMainHome>(kHome);
    game->OnUserDataSyncAll();  // the same record: nothing happens
    EXPECT_EQ(View<BuildingMainHome>(kHome), before);

    auto fresh = std::make_shared<::Core::Model::Base::UserData>();
    SeedHomeland(*fresh);
    user->landPool->detailMap.SetItem(kLand, fresh->landPool->detailMap.Item(kLand));
    game->OnUserDataSyncAll();
    ASSERT_TRUE(game->Live());
    EXPECT_EQ(Land().Data, user->landPool->detailMap.Item(kLand));
    auto* after = View<BuildingMainHome>(kHome);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Data.basic, Land().Data->elementMap.Item(kHome));
    // One set of views: the first build's objects are gone.
    EXPECT_EQ(game->mapEntity->islandEntities.size(), 2u);
    EXPECT_EQ(game->mapEntity->eleEntities.size(), static_cast<size_t>(Land().ElementProfiles.Count() - 1));  // the player has no template
}

// The objects under `go`, one line each: name, whether it is active and, for an active one, its
// component types. An object left inactive may have had its first frame during a build over frames
// (a locked pond's tip adds its trigger then), so its components are not listed.
std::string Structure(engine::GameObject* go, int depth = 0) {
    std::string out = std::string(size_t(depth) * 2, ' ') + go->Name() + " [";
    if (go->ActiveInHierarchy())
        for (auto* c : go->GetComponents<engine::Component>()) out += c->TypeName() + " ";
    out += go->ActiveSelf() ? "]\n" : "] off\n";
    for (int i = 0; i < go->GetTransform()->ChildCount(); ++i) out += Structure(go->GetTransform()->GetChild(i)->GetGameObject(), depth + 1);
    return out;
}

// Built over frames, the home is the one a single call builds, and it is entered only at its
// Enter: until then the mode is not live and no entry of its screen is set up, while the map's
// objects come a few a frame.
TEST_F(HomelandSceneTest, TheHomeBuiltOverFramesIsTheOneCallsAndEnteredOnlyAtItsEnter) {
    auto structure = [](HomelandGame* g) { return Structure(g->GetGameObject()) + Structure(g->mapEntity->GetGameObject()); };
    // The one-call build with a frame before its entry, as a scene load runs it.
    game = HomelandScene::Create(player);
    ASSERT_NE(game, nullptr);
    Frames(1);
    game->Enter();
    Frames(2);  // what the views set up at their first frames
    const std::string once = structure(game);
    const size_t objects = game->mapEntity->islandEntities.size() + game->mapEntity->tileEntities.size() + game->mapEntity->eleEntities.size();
    game->Exit();
    engine::DestroyImmediate(game->mapEntity->GetGameObject());
    engine::DestroyImmediate(game->GetGameObject());
    game = nullptr;

    auto build = HomelandScene::Build(player, true);
    int frames = 0;
    for (; !build.IsCompleted() && frames < 50; ++frames) Frames(1);
    ASSERT_TRUE(build.IsCompleted());
    game = build.GetResult();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(frames, 4);  // the templates, the mode, the screen's template, the screen, the rest
    auto* canvas = dynamic_cast<CoreGameCanvas*>(game->gameCanvas);
    ASSERT_NE(canvas, nullptr);
    auto prepare = game->PrepareOverFrames();
    for (frames = 0; !prepare.IsCompleted() && frames < 500; ++frames) {
        ASSERT_FALSE(game->Live());
        for (const auto& e : canvas->uiEntities) ASSERT_FALSE(e && e->Initialized()) << frames;
        Frames(1);
    }
    prepare.GetResult();
    EXPECT_GE(size_t(frames), objects / CoreGame::kMapObjectsPerFrame);
    EXPECT_FALSE(game->Live());
    game->Enter();
    ASSERT_TRUE(game->Live());
    for (const auto& e : canvas->uiEntities) EXPECT_TRUE(e && e->Initialized()) << (e ? e->GetGameObject()->Name() : "");
    Frames(2);
    EXPECT_EQ(structure(game), once);
    EXPECT_NE(View<BuildingMainHome>(kHome), nullptr);

    // A start cut short mid-load (the game's object destroyed, as when the world ends) takes
    // the services it set so far with it.
    game->Exit();
    engine::DestroyImmediate(game->mapEntity->GetGameObject());
    engine::DestroyImmediate(game->GetGameObject());
    auto again = HomelandScene::Build(player, true);
    for (frames = 0; !again.IsCompleted() && frames < 50; ++frames) Frames(1);
    game = again.GetResult();
    ASSERT_NE(game, nullptr);
    auto cut = game->PrepareOverFrames();
    for (frames = 0; !HomelandContext::Logic && frames < 50; ++frames) Frames(1);
    ASSERT_NE(HomelandContext::Logic, nullptr);
    ASSERT_FALSE(cut.IsCompleted());
    engine::DestroyImmediate(game->mapEntity->GetGameObject());
    engine::DestroyImmediate(game->GetGameObject());
    game = nullptr;
    EXPECT_EQ(HomelandContext::Game, nullptr);
    EXPECT_EQ(HomelandContext::Logic, nullptr);
    EXPECT_EQ(HomelandContext::Dispatcher, nullptr);
}

}  // namespace
}  // namespace homeland_views_test
