// The survival loop against the sandbox game server on 127.0.0.1, on the manual clock: the
// player walks onto the crop field, confirms the prompt, sows, waters and harvests the ten plots
// with the scripted joystick, then gathers the tree; the server checks every crop update against
// its own stages and the bag ends at the server's counts.

#include "tests/game/survival/SurvivalServerTest.h"

#include "sandbox/game/StormRoad.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapGrid.h"
#include "game/homeland/ModelAliases.h"
#include "game/homeland/SummonedHarvest.h"
#include "game/app/ConfigTables.h"
#include "game/survival/SummonedManager.h"
#include "game/survival/SummonedBaseEntity.h"
#include "model/Element.h"
#include "protocol/model/json/DocumentJson.h"

namespace {

class FarmRoadTest : public SurvivalServerTest {
protected:
    void SetUp() override {
        SurvivalServerTest::SetUp();
        bus->Bus()->Subscribe<EventFarmExit>(EventHandler<EventFarmExit>(this, &FarmRoadTest::OnFarmExit));
    }
    void OnFarmExit(const EventFarmExit& e) { farmExits.push_back(e.GroupId); }
    int StageOn(int32_t id) { return scenario.StageOf(id).stage; }
    bool ServerAll(int stage) {
        for (int32_t id : SurvivalScenario::Plots())
            if (StageOn(id) != stage) return false;
        return true;
    }

    std::vector<int32_t> farmExits;
};

TEST_F(FarmRoadTest, SowWaterHarvestAndGatherAgainstTheServer) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    ASSERT_TRUE(Pump([&] { return !scenario.Reports().empty(); }));
    CharacterPlayer* p = road->Player();

    // Onto the field: the prompt offers sowing (tool 803) with the field's seed.
    road->MoveTo(6.3f, 3);
    ASSERT_NE(road->Prompt(), nullptr) << Lines();
    EXPECT_EQ(road->Prompt()->ToolItemKey(), 803);
    EXPECT_EQ(road->Prompt()->PlantResId(), 1101);
    const std::string dump = engine::ui::DumpTree();
    EXPECT_NE(dump.find("ToolIcon_803"), std::string::npos);
    EXPECT_NE(dump.find("SeedIcon_1101"), std::string::npos);

    // The confirm starts sowing: the seed bag in the left hand, "Seeding" on, the speed bonus.
    ASSERT_TRUE(road->Act());
    EXPECT_EQ(p->ToolHolder()->CurrentTool(), 803);
    ASSERT_NE(p->ToolHolder()->CurrentToolObject(), nullptr);
    EXPECT_EQ(p->ToolHolder()->CurrentToolObject()->Name(), "Tool_803");
    EXPECT_EQ(p->ToolHolder()->CurrentToolObject()->GetTransform()->Parent()->GetGameObject()->Name(), "HandLeft");
    EXPECT_TRUE(p->Anim()->Animator()->GetBool("Seeding"));
    EXPECT_FLOAT_EQ(p->GetBonusValue(BasicAttr::MoveSpeed), 0.5f);

    // Walking along the field sows every plot; the tenth completes the field, the action stops,
    // the batch leaves and the prompt offers watering.
    road->MoveTo(11.5f, 3);
    ASSERT_TRUE(Pump([&] { return ServerAll(2); })) << Lines();
    EXPECT_EQ(road->PlotStages(), "300:2 301:2 302:2 303:2 304:2 305:2 306:2 307:2 308:2 309:2");
    ASSERT_NE(road->Prompt(), nullptr) << Lines();
    EXPECT_EQ(road->Prompt()->ToolItemKey(), 903);
    EXPECT_EQ(p->CurrentAction(), nullptr);

    ASSERT_TRUE(road->Act());
    EXPECT_EQ(p->ToolHolder()->CurrentTool(), 903);
    road->MoveTo(11.8f, 3);  // to the field's end, so the turn faces the last plots
    road->MoveTo(6.3f, 3);
    ASSERT_TRUE(Pump([&] { return ServerAll(3); })) << Lines();
    ASSERT_NE(road->Prompt(), nullptr) << Lines();
    EXPECT_EQ(road->Prompt()->ToolItemKey(), 503);

    // Harvesting: 3 of 1101 per plot on both sides; the bag shows the server's count.
    ASSERT_TRUE(road->Act());
    road->MoveTo(11.5f, 3);
    ASSERT_TRUE(Pump([&] { return ServerAll(1); })) << Lines();
    ASSERT_TRUE(Pump([&] { return road->BagCount(1101) == 30; })) << Lines() << road->Bag();
    // The server's record is read from a copy made in the user's turn: it may come a turn later.
    ASSERT_TRUE(Pump([&] {
        const auto user = server.User(5);
        const auto* item = user->baseData->items.Find(1101);
        return item && *item && (*item)->count == 30;
    })) << Lines();

    // Off the field: the exit event; then to the tree, which the player gathers by itself.
    road->MoveTo(13.6f, 3);
    EXPECT_EQ(farmExits, std::vector<int32_t>{SurvivalScenario::kFieldGroup});
    road->Wait(6);
    ASSERT_TRUE(Pump([&] { return road->BagCount(2101) == 5; })) << Lines() << road->Bag();
    EXPECT_EQ(StageOn(SurvivalScenario::kTree), 2);
    const engine::Ref<EleEntity>* treeEntity = HomelandContext::MapData->Elements().Find(SurvivalScenario::kTree);
    ASSERT_NE(treeEntity, nullptr);
    auto* tree = dynamic_cast<CropResProgressAnimBroken*>(dynamic_cast<CropResProgressEntity*>(treeEntity->Get())->anim);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->remaining, 0);
    EXPECT_TRUE(tree->emptyRoot->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(tree->obsCollider->isTrigger);

    // An inflated amount for the bush is clamped by the server, which says so; the bag follows
    // the server.
    request::ElementOperateReq inflated;
    inflated.set_behavior(public_::ElementOperateCropUpdate);
    inflated.set_landid(SurvivalScenario::kLandId);
    inflated.set_operatefromid(SurvivalRoad::kPlayerId);
    auto& info = (*inflated.mutable_operatemap())[SurvivalScenario::kBush];
    info.set_eleid(SurvivalScenario::kBush);
    info.set_state(1);
    (*info.mutable_influencemap())[0] = 99;
    HomelandContext::Dispatcher->Batcher().Add(inflated, {SurvivalScenario::kBush});
    HomelandContext::Dispatcher->Flush();
    ASSERT_TRUE(Pump([&] { return road->BagCount(2101) == 10; })) << Lines() << road->Bag();
    const auto answers = scenario.Answers();
    EXPECT_EQ(answers.back().errCode, SurvivalScenario::kErrRefused);
    EXPECT_NE(answers.back().errMsg.find("99 clamped to 5"), std::string::npos) << answers.back().errMsg;

    road->ExitSurvival();
    if (std::getenv("SURVIVAL_ROAD_PRINT")) std::printf("%s", Lines().c_str());
    EXPECT_NE(Lines().find("batch sent:"), std::string::npos);
    EXPECT_NE(Lines().find("answer:"), std::string::npos);
}

// The harvest walk starts standing on the first plot, facing away from it (as when the walk back
// from the field's end stops late): the plot under the player is harvested all the same.
TEST_F(FarmRoadTest, AWalkStartedOnAPlotFacingAwayHarvestsIt) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    road->MoveTo(6.3f, 3);
    ASSERT_TRUE(road->Act());
    road->MoveTo(11.5f, 3);
    ASSERT_TRUE(Pump([&] { return ServerAll(2); })) << Lines();
    ASSERT_TRUE(road->Act());
    road->MoveTo(11.8f, 3);
    road->MoveTo(6.6f, 3, 0.05f);  // on plot 300 (x 7.0), which lies behind
    ASSERT_TRUE(Pump([&] { return ServerAll(3); })) << Lines();
    ASSERT_NE(road->Prompt(), nullptr) << Lines();
    ASSERT_TRUE(road->Act());
    road->MoveTo(11.5f, 3);
    ASSERT_TRUE(Pump([&] { return ServerAll(1); })) << Lines() << road->PlotStages();
    ASSERT_TRUE(Pump([&] { return road->BagCount(1101) == 30; })) << Lines() << road->Bag();
}

// The session leaves survival mode again at its stop, after later steps changed the scene: the
// road holds no destroyed game.
// The land is the server's: the adventure mode builds it from the record's land of type 1 and
// the configuration the land configuration names (tiles, elements, their attributes), over the
// record itself, so the plays change what the server's data is compared with.
TEST_F(FarmRoadTest, EnteringBuildsTheLandFromTheServedRecordAndConfiguration) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    EXPECT_NE(dynamic_cast<AdventureGame*>(road->Game()), nullptr);
    const auto& land = *HomelandContext::LandDetail;
    EXPECT_EQ(land.LandType, SurvivalScenario::kLandType);
    EXPECT_EQ(land.LandId, SurvivalScenario::kLandId);
    const auto* record = GameData::User().landPool->detailMap.Find(SurvivalScenario::kLandId);
    ASSERT_TRUE(record && *record);
    EXPECT_EQ(land.Data, *record);
    ASSERT_EQ(land.TileProfiles.Count(), static_cast<int32_t>(SurvivalScenario::Tiles().size()));
    for (const auto& tile : SurvivalScenario::Tiles()) {
        SCOPED_TRACE(tile.id);
        const auto* profile = land.TileProfiles.Find(tile.id);
        ASSERT_TRUE(profile && *profile && (*profile)->attr);
        EXPECT_TRUE((*profile)->attr->tags.Contains(std::string("visible_when_locked")));
        const int32_t* at = land.TileByGridKey.Find(MapGrid::CellKey(tile.cellX, tile.cellZ));
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(*at, tile.id);
        const auto* data = land.Data->tileMap.Find(tile.id);
        EXPECT_EQ(data && *data && (*data)->state == 1, tile.unlocked);
    }
    for (const auto& e : SurvivalScenario::Elements()) {
        SCOPED_TRACE(e.id);
        const auto* profile = land.ElementProfiles.Find(e.id);
        ASSERT_TRUE(profile && *profile && (*profile)->basic);
        EXPECT_EQ((*profile)->basic->groupId, e.group);
        EXPECT_EQ((*profile)->attr != nullptr, e.attr != 0);
        EXPECT_EQ(land.Data->elementMap.Find(e.id) != nullptr, e.data);
    }
    // The warehouse as the server holds it: its level and its bag.
    const auto& w = SurvivalScenario::Warehouses().at(0);
    const auto* bag = land.Data->elementBagMap.Find(w.id);
    ASSERT_TRUE(bag && *bag);
    EXPECT_EQ((*bag)->storedEarn.Value(), w.stored);
    EXPECT_EQ((*bag)->capacity.Value(), w.capacity);
    const auto* house = land.Data->elementMap.Find(w.id);
    ASSERT_TRUE(house && *house);
    EXPECT_EQ((*house)->levelStage->lv.Value(), w.level);
    road->ExitSurvival();
}

TEST_F(FarmRoadTest, LeavingAgainAfterASceneChangeTouchesNoDestroyedGame) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    road->ExitSurvival();
    engine::SceneManager::RegisterScene("FarmRoadElsewhere", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("FarmRoadElsewhere");
    Frame();
    EXPECT_EQ(road->Game(), nullptr);
    road->ExitSurvival();
}

// The summoned storm harvests the ripe field for the player: its crop updates name the player's
// element, the server grants only what its own stages hold (a plot the client inflated is
// clamped) and the bag ends at the server's counts. The storm's attributes come from the
// packaged role configuration.
TEST_F(FarmRoadTest, TheSummonedStormHarvestsTheFieldAsThePlayer) {
    ConfigTables::Roles = protocol::LoadDocument<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>(
        "role_config", engine::File::ReadAllText(engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_role_config.json")));
    ASSERT_NE(ConfigTables::Roles->summonedCreature.Find(1), nullptr);
    EXPECT_EQ(sandbox::StormRoad::Summon(*road, 1, 1), "storm 1: not in survival");
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    road->MoveTo(6.3f, 3);
    ASSERT_TRUE(road->Act());
    road->MoveTo(11.5f, 3);
    ASSERT_TRUE(Pump([&] { return ServerAll(2); })) << Lines();
    ASSERT_TRUE(road->Act());
    road->MoveTo(11.8f, 3);
    road->MoveTo(6.3f, 3);
    ASSERT_TRUE(Pump([&] { return ServerAll(3); })) << Lines();
    road->MoveTo(9.0f, 0.5f);  // off the field, beside it

    // The road's land layout: tiles 1-2-3 over 4-5-6 neighbour by their cells, the plots stand on
    // tile 2, and the player's own element is known.
    auto& land = *HomelandContext::LandDetail;
    const std::map<int32_t, std::vector<int32_t>> near{{1, {2, 4}}, {2, {1, 3, 5}}, {3, {2, 6}},
                                                      {4, {1, 5}},  {5, {2, 4, 6}}, {6, {3, 5}}};
    for (const auto& [tile, ids] : near) EXPECT_EQ(land.TileProfiles[tile]->basic->nearIds, ids) << tile;
    for (int32_t id : SurvivalScenario::Plots()) EXPECT_TRUE(land.ElementsByTile[2].Contains(id)) << id;
    ASSERT_TRUE(land.ElementProfiles.Find(SurvivalRoad::kPlayerId));
    EXPECT_EQ(land.ElementProfiles[SurvivalRoad::kPlayerId]->attr->eleType, static_cast<int32_t>(public_::ElementTypePlayer));
    // A tampered count on the first plot: the client claims 9 units where the server holds one.
    std::shared_ptr<homeland_model::ProductStageData> first;
    ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(SurvivalScenario::Plots()[0], first) && first);
    ASSERT_FALSE(first->productInfoMap.Empty());
    for (auto& [slot, product] : first->productInfoMap) product->allProductCnt.SetValue(product->productCnt.Value() + 9);

    const size_t answered = scenario.Answers().size();
    auto serverHeld = [&] {
        const auto user = server.User(5);
        const auto* item = user->baseData->items.Find(1101);
        return item && *item ? (*item)->count : 0;
    };
    // A creature without configuration summons nothing; the storm works for 10 s, then is
    // dismissed and the requests it made are answered.
    EXPECT_EQ(sandbox::StormRoad::Summon(*road, 2, 10), "storm 2: no configuration");
    const std::string worked = sandbox::StormRoad::Summon(*road, 1, 10);
    EXPECT_EQ(worked.rfind("storm 1: worked 10.0 s; stages ", 0), 0u) << worked;
    EXPECT_TRUE(road->Game()->summonedManager->summonedEntities.empty());
    HomelandContext::Dispatcher->Flush();
    ASSERT_TRUE(Pump([&] { return RequestSender::Instance().QueueLength() == 0; })) << Lines();
    Settle(0.2);
    ASSERT_GT(serverHeld(), 0) << Lines();

    // Each harvest of a plot was granted the server's 3, the tampered plot's included, and the
    // bag ends at the server's count.
    const auto answers = scenario.Answers();
    ASSERT_GT(answers.size(), answered);
    int64_t granted = 0;
    bool clamped = false;
    std::string refusals;
    for (size_t i = answered; i < answers.size(); ++i) {
        response::ElementOperateBatchResp batch;
        ASSERT_TRUE(batch.ParseFromString(answers[i].data));
        for (const auto& r : batch.resplist())
            for (const auto& d : r.resplist())
                for (const auto& p : d.products()) {
                    EXPECT_EQ(p.count(), 3) << "element " << d.id();
                    granted += p.count();
                }
        refusals += answers[i].errMsg + "\n";
        clamped = clamped || answers[i].errMsg.find("element 300 product 0: 9 clamped to 1") != std::string::npos;
    }
    EXPECT_TRUE(clamped) << refusals;
    EXPECT_EQ(granted, serverHeld());
    EXPECT_EQ(road->BagCount(1101), serverHeld()) << Lines();
    // Every crop update went out as the player's.
    const std::string sent = Lines();
    EXPECT_NE(sent.find("from 106 300@3{0:9}"), std::string::npos) << sent;
    for (size_t at = sent.find("[op "); at != std::string::npos; at = sent.find("[op ", at + 1)) {
        const size_t from = sent.find(" from ", at);
        if (from != std::string::npos && from < sent.find(']', at)) { EXPECT_EQ(sent.compare(from, 10, " from 106 "), 0) << sent.substr(at, 40); }
    }

    road->ExitSurvival();
}

}  // namespace
