// The harvest road over the real connection: a seeded battle's one settle goes through the request
// queue to the sandbox game server (beside its activity scenario), whose score comes back through the
// push router and whose coins arrive as the player's bag record.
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
#include "sandbox/game/HarvestScenario.h"
#include "foundation/eventbus/EventBus.h"
#include "game/classes1/harvestbattle/HarvestRoad.h"
#include "game/classes3/services/GameplayRequests.h"
#include "game/features/minigame/HarvestSettlementDialog.h"
#include "game/views/activity/ActivityEvents.h"
#include "sandbox/game/GameServer.h"

namespace {

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

// Key of the coins among the bag's items, as read by Coins().
constexpr int32_t kCoinKey = 101;

// Joins the client's real request queue, channel and router to a sandbox game server in the same
// process. A request goes from GameplayRequests through the sender to the channel; replies come
// back to the sender and pushes to the router. Nothing arrives by itself: a test has to call Pump,
// which ticks the engine and hands on the received messages.
class HarvestServerTest : public ::testing::Test {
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
        // A table cached by an earlier test would be served without asking the loader set next,
        // hence the clearing before the swap and again after the loader is put back.
        ConfigLoader::ClearCache();
        // The table's text is captured by value, so the loader does not depend on this function's
        // locals. Any other file name gets nullopt.
        ConfigLoader::AssetFileLoader = [table](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name != std::string(ConfigLoader::FilePrefix) + ActivityConfigHandler::kActivityModel) return std::nullopt;
            return std::vector<uint8_t>(table.begin(), table.end());
        };
        ActivityConfigHandler::SetTables(nullptr, nullptr);
        ActivityMgr::BindData(nullptr);
        // Token and user id have to match the login saved below and the id both scenarios are
        // served for.
        server.AcceptToken("tok-123", 123);
        // A copy of the current settings with one field changed, so the rest of the configuration
        // stays as it was.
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
        // Counts the full syncs of the user's data; the test waits on this before it reads the
        // bag.
        router.Subscribe("UserDataSyncAll", [this](const auto&) { ++syncAll; });
        router.Subscribe("gameplay.common.settle", [](const ws_proto::GeneralMsgData& m) { HarvestSettlementDialog::OnSettleMessage(m); });
        ActivityEvents::SetBus(&bus);
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
        channel.onResponse = [this](const ws_proto::Resp& r) { sender.OnResponse(r); };
        MessageSendOptions options;
        // The queue hands over serialized bytes and does not wait for the send: Forget drops the
        // task.
        options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
        sender.SetOptions(options);
        GameplayRequests::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        activities.Serve(server, 123);
        // Both scenarios serve the same user on one server, so the harvest scenario is given the
        // activity one along with it.
        harvest.Serve(server, 123, &activities);
    }
    void TearDown() override {
        // The server's handler and the static senders go first, so nothing new starts while the
        // connection closes.
        server.SetEventHandler(nullptr);
        GameplayRequests::Sender = nullptr;
        ActivityEvents::SetBus(nullptr);
        sender.Reset();
        channel.Close();
        // The condition is never true, so this runs frames for the full 50 ms and lets queued
        // messages drain while the callbacks are still set. The false result is expected. The
        // callbacks capture this fixture and the channel is a singleton, so they are cleared right
        // after.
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
        // The limit is wall time, while the engine advances by dt a frame, so a slow machine gets
        // fewer frames before giving up. The condition is tested ahead of the deadline, so one met
        // by the last frame still counts.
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
        // A bag without a coin entry, or with a null one, reads as 0 coins.
        auto* held = GameData::User().baseData->items.Find(kCoinKey);
        return held && *held ? (*held)->count : 0;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::GameServer server;
    sandbox::game::ActivityScenario activities;
    sandbox::game::HarvestScenario harvest;
    EventBus bus;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    ConfigLoader::FileLoader previousLoader;
    std::vector<ws_proto::GeneralMsgData> replies;
    int syncAll = 0;
};

TEST_F(HarvestServerTest, ARoadSettlesOnceAndTheServersScoreAndCoinsArrive) {
    channel.Connect(login);
    // The coins are read after the first sync, since before it the bag would not hold the server's
    // amount.
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    const int64_t before = Coins();
    HarvestRoad::Options options;
    options.seed = 3;
    // 200 is battle time, enough for the battle to end by itself; the 20 passed to Pump below is
    // the limit in wall seconds.
    options.seconds = 200;
    auto task = HarvestRoad::Play(options);
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }, 20));
    const auto r = task.GetResult();
    ASSERT_TRUE(r.ok) << r.error;
    // This seed gives a battle the player wins, so the settle carries a real rank and a score
    // above 0 and the coins visibly change.
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.settleGameType, 2);
    EXPECT_EQ(r.score, sandbox::game::HarvestScenario::ScoreOfRank(r.settleRank));
    EXPECT_GT(r.score, 0);
    // The server's list holds one rank, which shows both that the settle arrived once and that its
    // rank is the one the road reports.
    EXPECT_EQ(harvest.Ranks(), std::vector<int32_t>{r.settleRank});
    // The gain is measured against the amount before the battle, so coins the user already held do
    // not matter. The road's own reading of the bag has to give the same sum.
    ASSERT_TRUE(Pump([&] { return Coins() == before + r.score; }));
    EXPECT_EQ(r.bagCoins, before + r.score);
}

}  // namespace
