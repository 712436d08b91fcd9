// The battle pass over the real connection: the sandbox game server's activity sync after login
// reaches the records through the push router, a claim from code goes through the request queue,
// and the grant comes back as the player's bag record, the claim reply and the pass change.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/net/Reachability.h"
#include "foundation/kit/TimeKit.h"
#include "game/classes2/services/RedDotService.h"
#include "game/classes3/connection/GameChannel.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/connection/ServerClock.h"
#include "game/classes3/services/GameData.h"
#include "game/classes3/services/RequestSender.h"
#include "game/classes3/settings/GameSettings.h"
#include "game/views/activity/ActivityBpUtils.h"
#include "game/views/activity/ActivityConfigHandler.h"
#include "game/views/activity/ActivityMgr.h"
#include "game/views/activity/ActivityMsgHandler.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/GameServer.h"

namespace {

using sandbox::game::ActivityScenario;
using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

constexpr int32_t kCoinKey = 101;

class ActivityServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ThreadMediator::RunPending();
        ThreadMediator::Setup();
        // The packaged activity table, read through the game's configuration.
        previousLoader = ConfigLoader::AssetFileLoader;
        const std::string table = engine::File::ReadAllText(
            engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_common_activity_config.json"));
        ConfigLoader::ClearCache();
        ConfigLoader::AssetFileLoader = [table](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name != std::string(ConfigLoader::FilePrefix) + ActivityConfigHandler::kActivityModel) return std::nullopt;
            return std::vector<uint8_t>(table.begin(), table.end());
        };
        ActivityConfigHandler::SetTables(nullptr, nullptr);
        ActivityMgr::BindData(nullptr);
        server.AcceptToken("tok-123", 123);
        GameSettingsConfig settings = GameSettings::Config();
        settings.UrlWs = server.WsUrl();
        GameSettings::Override(settings);
        login->userId = 123;
        login->token = "tok-123";
        LoginHelper::SaveUserInfo(login);
        GameData::Reset();
        RedDotService::Instance().Reset();
        TimeKit::SetupServerTimeGetter([] { return ServerClock::Now(); });
        router.Init();
        router.Subscribe("UserDataSyncAll", [this](const auto&) { ++syncAll; });
        router.Subscribe("game.activity.claim", [this](const ws_proto::GeneralMsgData& m) { replies.push_back(m); });
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
        channel.onResponse = [this](const ws_proto::Resp& r) { sender.OnResponse(r); };
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
        sender.SetOptions(options);
        ActivityMsgHandler::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        activities.Serve(server, 123);
    }
    void TearDown() override {
        server.SetEventHandler(nullptr);
        ActivityMsgHandler::Sender = nullptr;
        sender.Reset();
        channel.Close();
        Pump([] { return false; }, 0.05);
        channel.onPush = nullptr;
        channel.onResponse = nullptr;
        router.Init();
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
        ConfigLoader::AssetFileLoader = previousLoader;
        ConfigLoader::ClearCache();
        GameData::Reset();
        ActivityMgr::BindData(nullptr);
    }
    // Frames of `dt` engine seconds, each after about 2 ms of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 10, float dt = 0.002f) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(dt);
            channel.DispatchMessageQueue();
            std::this_thread::sleep_for(std::chrono::microseconds(2000));
        }
        return true;
    }
    int64_t Coins() {
        auto* held = GameData::User().baseData->items.Find(kCoinKey);
        return held && *held ? (*held)->count : 0;
    }
    int32_t FreeStatus(int tier) {
        auto pay = ActivityBpUtils::GetLocalPayTaskData(ActivityScenario::kPassId);
        return pay ? pay->freeDetail.stageinfo(tier - 1).status() : -1;
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::GameServer server;
    ActivityScenario activities;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    ConfigLoader::FileLoader previousLoader;
    std::vector<ws_proto::GeneralMsgData> replies;
    int syncAll = 0;
};

TEST_F(ActivityServerTest, PassClaimFromCodeIsGrantedIntoTheBagRecordOnce) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ActivityMgr::Data().ActDataDict.Count() == 4; }));
    EXPECT_EQ(ActivityBpUtils::GetBpLevel(ActivityScenario::kPassId), 0);
    EXPECT_FALSE(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId));  // nothing reached

    server.PushSequenced(123, activities.AddPassExp(250));
    ASSERT_TRUE(Pump([&] { return ActivityBpUtils::GetBpLevel(ActivityScenario::kPassId) == 2; }));

    const auto claimed = ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->first, 1);
    EXPECT_EQ(claimed->second, BpRewardTrack::Normal);
    ASSERT_TRUE(Pump([&] { return replies.size() == 1 && Coins() == 10 && FreeStatus(1) == 2; }))
        << replies.size() << " replies, " << Coins() << " coins, status " << FreeStatus(1);
    response::ActivityClaimResp resp;
    ASSERT_TRUE(resp.ParseFromString(replies[0].data()));
    ASSERT_EQ(resp.rewards_size(), 1);
    EXPECT_EQ(resp.rewards(0).count(), 10);
    auto* held = server.User(123)->baseData->items.Find(kCoinKey);
    ASSERT_TRUE(held && *held);
    EXPECT_EQ((*held)->count, 10);  // the server's record

    // The next claim is tier 2; a claim of tier 1 again is refused and grants nothing.
    ASSERT_EQ(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId)->first, 2);
    ASSERT_TRUE(Pump([&] { return replies.size() == 2 && Coins() == 30; }));
    ActivityBpUtils::ArenaBpClaimReq(ActivityScenario::kPassId, 1, BpRewardTrack::Normal, 1);
    ASSERT_TRUE(Pump([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies[2].errcode(), ActivityScenario::kErrNotClaimable);
    EXPECT_FALSE(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId));
    Pump([] { return false; }, 0.1);
    EXPECT_EQ(Coins(), 30);
    EXPECT_EQ(activities.GrantCount(), 2);
}

// The connection drops after the server applied the claim, before its acknowledgement: the
// request is re-sent with the same operation, the grant happens once and the kept pushes are
// pulled, so the tier reads Claimed and the bag holds the server's count.
TEST_F(ActivityServerTest, ClaimLostWithTheConnectionIsGrantedOnce) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ActivityMgr::Data().ActDataDict.Count() == 4; }));
    server.PushSequenced(123, activities.AddPassExp(150));
    ASSERT_TRUE(Pump([&] { return ActivityBpUtils::GetBpLevel(ActivityScenario::kPassId) == 1; }));

    sandbox::GameServer::Faults faults;
    faults.dropBeforeAck = "activity.claim";
    server.SetFaults(faults);
    ASSERT_TRUE(ActivityBpUtils::ClaimFirstClaimable(ActivityScenario::kPassId));
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }, 20, 0.05f));
    server.PushSequenced(123, activities.AddPassExp(0));  // a later push makes the client pull the kept ones
    ASSERT_TRUE(Pump([&] { return replies.size() == 1 && Coins() == 10 && FreeStatus(1) == 2; }, 10, 0.05f))
        << replies.size() << " replies, " << Coins() << " coins, status " << FreeStatus(1);
    Pump([] { return false; }, 0.3, 0.05f);

    std::map<std::string, int> sends;
    for (const auto& req : server.EventRequests()) ++sends[req.operation()];
    ASSERT_EQ(server.Acted().size(), 1u);
    EXPECT_GE(sends[server.Acted()[0]], 2);  // re-sent with the same operation
    EXPECT_EQ(activities.GrantCount(), 1);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(Coins(), 10);
}

}  // namespace
