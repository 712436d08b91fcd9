// The survival land's warehouse against the sandbox game server on 127.0.0.1, on the manual
// clock: walking in sends the idle claim, the server grants from its own stock (the client's
// count is never read), its "game.item.change" sets the bag, the claimed items fly to their
// counter; a claim with nothing stored flies nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "data/datasync/DataSyncStartup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/Reachability.h"
#include "engine/ui/DumpTree.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/classes1/elementops/ElementOperateBatcher.h"
#include "game/classes1/elementops/ElementOperateDispatcher.h"
#include "game/classes1/land/LandRegistry.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes3/ConfigTables.h"
#include "game/classes3/connection/GameChannel.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/connection/ServerClock.h"
#include "game/classes3/services/GameData.h"
#include "game/classes3/services/LocalStorage.h"
#include "game/classes3/services/RequestSender.h"
#include "game/classes3/settings/GameSettings.h"
#include "game/features/farm/FarmEnterDialog.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/CoreGame.h"
#include "game/survivalworld/CropResProgressEntity.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/SurvivalRoad.h"
#include "sandbox/game/SurvivalScenario.h"
#include "sandbox/game/WarehouseRoad.h"
#include "game/survivalworld/BuildingStorage.h"
#include "game/survivalworld/StorageStateSwitcher.h"

using sandbox::SurvivalRoad;
using sandbox::SurvivalScenario;
using sandbox::WarehouseRoad;
using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

namespace {

class WarehouseRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ThreadMediator::RunPending();
        ThreadMediator::Setup();
        server.AcceptToken("tok-5", 5);
        server.SetServerTime(1'700'000'000);
        GameSettingsConfig settings = GameSettings::Config();
        settings.UrlWs = server.WsUrl();
        GameSettings::Override(settings);
        login->userId = 5;
        login->token = "tok-5";
        LoginHelper::SaveUserInfo(login);
        LandRegistry::Reset();
        RequestSender::Instance().Reset();
        LocalUserDataStore::ClearHandlers();
        GameData::Reset();
        // The player's id is a player role: its crop updates go to the server.
        ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        ConfigTables::Roles->playerRoleCfg.Set(SurvivalRoad::kPlayerId, std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>());
        TimeKit::SetupServerTimeGetter([] { return ServerClock::Now(); });
        router.Init();
        router.Subscribe("UserDataSyncAll", [this](const auto&) { ++syncAll; });
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
        channel.onResponse = [this](const ws_proto::Resp& r) { sender.OnResponse(r); };
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
        sender.SetOptions(options);
        scenario.Serve(server, 5);
        road = std::make_unique<SurvivalRoad>([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        road.reset();
        server.SetEventHandler(nullptr);
        sender.Reset();
        channel.Close();
        Settle(0.05);
        channel.onPush = nullptr;
        channel.onResponse = nullptr;
        router.Init();
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
        GameData::Reset();
        ConfigTables::Roles.reset();
        engine::NavMesh::Clear();
        player.reset();
        HomelandContext::Clear();
        engine::Log::SetConsole(true);
    }
    void Frame() {
        player->Tick(1.0f / 60.0f);
        channel.DispatchMessageQueue();
    }
    // Frames on the manual clock while the network catches up, until done (false on time-out).
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player->Tick(0.002f);
            channel.DispatchMessageQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void Settle(double seconds) {
        Pump([] { return false; }, seconds);
    }
    std::string Lines() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
    sandbox::GameServer server;
    SurvivalScenario scenario;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    std::unique_ptr<SurvivalRoad> road;
    std::vector<std::string> lines;
    int syncAll = 0;
};

TEST_F(WarehouseRoadTest, WalkingInClaimsTheServersStockOnce) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ASSERT_TRUE(road->EnterSurvival());
    WarehouseRoad warehouse(*road, [this](const std::string& l) { lines.push_back(l); });
    BuildingStorage* building = warehouse.Building();
    ASSERT_NE(building, nullptr);
    ASSERT_NE(building->HeadInfo(), nullptr);
    // The panel: the bag's revenue and the level's capacity; the client counts no stock of its own.
    EXPECT_EQ(building->HeadInfo()->careerRevenue, "60/h");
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
    EXPECT_FALSE(building->stateSwitcher->upgradeReady);  // the last level
    struct Case {
        bool upgradeMark, workerMark, offered;
    };
    for (const Case c : {Case{true, false, true}, {false, true, true}, {true, true, false}, {false, false, false}}) {
        building->stateSwitcher->ShowUpgradeReady(c.upgradeMark);
        building->stateSwitcher->ShowWorkerHint(c.workerMark);
        building->OnPlayerEnter(road->Player());
        EXPECT_EQ(building->PendingOpen(), c.offered) << c.upgradeMark << c.workerMark;
        building->OnPlayerLeave(road->Player());
        EXPECT_FALSE(building->PendingOpen());
    }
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
