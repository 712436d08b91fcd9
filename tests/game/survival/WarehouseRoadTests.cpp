// The survival land's warehouse against the sandbox game server on 127.0.0.1, on the manual
// clock: walking in sends the idle claim, the server grants from its own stock (the client's
// count is never read), its "game.item.change" sets the bag, the claimed items fly to their
// counter; a claim with nothing stored flies nothing.

#include <algorithm>

#include "tests/game/survival/SurvivalServerTest.h"

#include "sandbox/game/WarehouseRoad.h"
#include "game/survival/ui/BuildingStorage.h"
#include "engine/ui/Text.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/homeland/HomelandContext.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/survival/StorageStateSwitcher.h"

using sandbox::WarehouseRoad;

namespace {

class WarehouseRoadTest : public SurvivalServerTest {};

TEST_F(WarehouseRoadTest, WalkingInClaimsTheServersStockOnce) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    WarehouseRoad warehouse(*road, [this](const std::string& l) { lines.push_back(l); });
    BuildingStorage* building = warehouse.Building();
    ASSERT_NE(building, nullptr);
    ASSERT_NE(building->HeadInfo(), nullptr);
    // The panel: the bag's revenue and the level's capacity; the client counts no stock of its own.
    ASSERT_NE(building->HeadInfo()->careerRevenue, nullptr);
    EXPECT_EQ(building->HeadInfo()->careerRevenue->text, "60/h");
    EXPECT_EQ(building->HeadInfo()->model.capacity, 100);
    EXPECT_EQ(building->HeadInfo()->items.count(WarehouseRoad::kItem), 1u);

    const auto first = warehouse.Visit();
    ASSERT_TRUE(first.ok) << first.error << "\n" << Lines();
    EXPECT_EQ(first.claimed, 30);
    EXPECT_EQ(first.icons, 5);  // the rounded square root of 30
    EXPECT_EQ(first.bag, 30);
    EXPECT_EQ(first.counter, 30);
    EXPECT_EQ(server.User(5)->baseData->items.Find(WarehouseRoad::kItem)->get()->count, 30);
    EXPECT_NE(Lines().find("batch sent: [op 15 from 106 500@0]"), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("push game.item.change: 2101=30 (no show)"), std::string::npos) << Lines();

    // Again at once: the server holds nothing more; no flight, the bag unchanged.
    warehouse.Leave();
    const auto again = warehouse.Visit();
    ASSERT_TRUE(again.ok) << again.error << "\n" << Lines();
    EXPECT_EQ(again.claimed, 0);
    EXPECT_EQ(again.icons, 0);
    EXPECT_EQ(again.bag, 30);

    // Two server hours later: 120 earned, the level's capacity of 100 granted.
    scenario.SetNow(scenario.Now() + 7200);
    warehouse.Leave();
    const auto later = warehouse.Visit();
    ASSERT_TRUE(later.ok) << later.error << "\n" << Lines();
    EXPECT_EQ(later.claimed, 100);
    EXPECT_EQ(later.icons, 10);
    EXPECT_EQ(later.bag, 130);
    EXPECT_EQ(later.counter, 130);
    road->ExitSurvival();
    if (std::getenv("SURVIVAL_ROAD_PRINT")) std::printf("%s", Lines().c_str());
}

// Walking in offers the upgrade dialog when only the upgrade mark shows, the slot preview when
// only the worker hint does, neither with both; the offer waits for the stick and leaving drops it.
TEST_F(WarehouseRoadTest, WalkingInOffersOneDialogUntilLeaving) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    WarehouseRoad warehouse(*road, nullptr);
    BuildingStorage* building = warehouse.Building();
    ASSERT_NE(building, nullptr);
    ASSERT_NE(building->stateSwitcher, nullptr);
    EXPECT_FALSE(building->stateSwitcher->upgradeShown);  // the last level
    struct Case {
        bool upgradeMark, workerMark, offered;
    };
    for (const Case c : {Case{true, false, true}, {false, true, true}, {true, true, false}, {false, false, false}}) {
        building->stateSwitcher->SetUpgradeDot(c.upgradeMark);
        building->stateSwitcher->SetQuickAssignDot(c.workerMark);
        building->OnPlayerEnter(road->Player());
        EXPECT_EQ(building->PendingOpen(), c.offered) << c.upgradeMark << c.workerMark;
        building->OnPlayerLeave(road->Player());
        EXPECT_FALSE(building->PendingOpen());
    }
    road->ExitSurvival();
}

// The slot preview hides the game canvas and the warehouse's panels until it is closed.
TEST_F(WarehouseRoadTest, TheSlotPreviewHidesTheCanvasAndPanelsUntilClosed) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    WarehouseRoad warehouse(*road, nullptr);
    BuildingStorage* building = warehouse.Building();
    ASSERT_NE(building, nullptr);
    auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>();
    ASSERT_NE(canvas, nullptr);
    canvas->calls.clear();
    building->OpenSlotPreview();
    EXPECT_EQ(std::count(canvas->calls.begin(), canvas->calls.end(), "SetHidden(true)"), 1);
    EXPECT_FALSE(building->HeadInfo()->GetGameObject()->ActiveSelf());
    DialogUtil::CloseAll();
    EXPECT_EQ(std::count(canvas->calls.begin(), canvas->calls.end(), "SetHidden(false)"), 1);
    EXPECT_TRUE(building->HeadInfo()->GetGameObject()->ActiveSelf());
    road->ExitSurvival();
}

// The server's answer to claims it is sent directly: its own stock, whatever the request says.
TEST(WarehouseClaimTest, TheServerGrantsItsOwnStock) {
    struct Case {
        const char* name;
        int32_t element;
        int64_t advance;  // server seconds before the claim
        int64_t clientCount;
        int64_t granted;
        int32_t errCode;
    };
    const Case cases[] = {
        {"stored only", SurvivalScenario::kWarehouse, 0, 0, 30, 1},
        {"an inflated client count is not read", SurvivalScenario::kWarehouse, 0, 9999, 30, 1},
        {"an hour's revenue on top", SurvivalScenario::kWarehouse, 3600, 0, 90, 1},
        {"at most the capacity", SurvivalScenario::kWarehouse, 36000, 0, 100, 1},
        {"not a warehouse", SurvivalScenario::kTree, 0, 0, 0, SurvivalScenario::kErrRefused},
    };
    for (const Case& c : cases) {
        SurvivalScenario scenario;
        scenario.SetNow(c.advance);
        request::ElementOperateBatchReq batch;
        auto* req = batch.add_batchlist();
        req->set_behavior(public_::ElementOperateClaimIdleRwd);
        req->set_landid(SurvivalScenario::kLandId);
        req->set_operatefromid(SurvivalRoad::kPlayerId);
        auto& info = (*req->mutable_operatemap())[c.element];
        info.set_eleid(c.element);
        if (c.clientCount) (*info.mutable_investmap())[WarehouseRoad::kItem] = c.clientCount;
        const auto answer = scenario.AnswerBatch(batch.SerializeAsString());
        EXPECT_EQ(answer.errCode, c.errCode) << c.name;
        const int64_t granted = answer.claimed.count(WarehouseRoad::kItem) ? answer.claimed.at(WarehouseRoad::kItem) : 0;
        EXPECT_EQ(granted, c.granted) << c.name;
        EXPECT_TRUE(answer.granted.empty()) << c.name;
        EXPECT_EQ(scenario.StockOf(SurvivalScenario::kWarehouse), c.errCode == 1 ? 0 : 30) << c.name;
    }
}

}  // namespace
