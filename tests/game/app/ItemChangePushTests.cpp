// Item changes pushed by the sandbox over a real connection (WebSocket and KCP): the bag follows
// the server's balances, each change is presented and announced once, duplicated and re-sent
// pushes included; a push that does not decode applies nothing and the next one still does.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "data/datasync/DataSyncStartup.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "model/Shop.h"
#include "data/configurator/ConfigLoader.h"
#include "game/app/AdvertService.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/items/ItemChangeHandler.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/AdvertScenario.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/ItemChangePusher.h"
#include "tests/game/SandboxGameLink.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using sandbox::game::ItemChangePusher;
using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;
constexpr int32_t kUser = 12;
constexpr int32_t kCoin = 101;
constexpr int32_t kExp = 401;

// Joins the client's channel, router and bag to a sandbox server. The parameter picks the
// transport; everything below is written once for both.
class ItemChangePushTest : public shop_test::ShopTest, public ::testing::WithParamInterface<std::string> {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        ShopTest::SetUp();
        sandbox_link::StartNetwork();
        // Any parameter other than "kcp" takes the WebSocket address.
        sandbox_link::SignIn(server, login, kUser, GetParam() == "kcp" ? server.KcpUrl() : server.WsUrl());
        router.Init();
        // The push is counted after the router returns, so a test that sees the count rise knows
        // the push has already been handled.
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) {
            router.OnMessage(m);
            ++pushes[m.event()];
        };
        // The bag's counts are read inside the handler, because reading them later could not show
        // whether the balances were set before the event or after it.
        bus.Subscribe<ItemChangeEvent>(EventHandler<ItemChangeEvent>([this](const ItemChangeEvent& e) {
            events.push_back(e.info);
            countsAtEvent.push_back({ItemStorageAccess::GetCount(kCoin), ItemStorageAccess::GetCount(kExp)});
        }));
        Connect();
        // Runs after Connect so that the bag works on the base data the first full sync left in
        // the user record.
        ItemStorageSet::Player().Base = GameData::User().baseData;
    }
    // The channel and the router are singletons that outlive the fixture, while onPush captures
    // this. The channel is closed and pumped for 50 ms before the handler is removed, so late
    // messages still find a living fixture.
    void TearDown() override {
        channel.Close();
        Pump([] { return false; }, 0.05);
        channel.onPush = nullptr;
        LoginHelper::DeleteUserInfo();
        router.Init();
        ShopTest::TearDown();
    }
    void Connect() {
        // Counts from the present value instead of zero, so the wait asks for a new sync even when
        // earlier ones were counted.
        const int before = pushes["UserDataSyncAll"];
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return pushes["UserDataSyncAll"] > before; }));
    }
    // Drives the client on the test's thread: each turn ticks 5 ms of engine time, delivers queued
    // messages and sleeps 2 ms of real time for the network threads. The deadline is wall time.
    // With a condition that stays false it is a plain fixed wait, and its false result is ignored.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player_->Tick(0.005f);
            channel.DispatchMessageQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Waits for `n` item changes in all, then a little longer for any stray repeat.
    bool WaitChanges(int n) {
        // Counts pushes, not events: a push that fails to decode counts too, which is how a test
        // can wait for 2 and still expect one event.
        const bool reached = Pump([&] { return pushes["game.item.change"] >= n; });
        Pump([] { return false; }, 0.2);
        return reached;
    }

    // Declared before the pusher, whose initialiser takes the server; members are built in the
    // order of their declaration.
    sandbox::GameServer server;
    ItemChangePusher pusher{server};
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    std::map<std::string, int> pushes;
    std::vector<response::ItemChangeInfo> events;
    // Coins first, then experience, one pair for each event in the same order as the events list.
    std::vector<std::pair<int64_t, int64_t>> countsAtEvent;
};

TEST_P(ItemChangePushTest, TheBagFollowsTheServersBalancesBeforeTheEvent) {
    // Adding would end at 507 (7 + 480 + 20); taking the server's balance ends at 500.
    Hold(kCoin, 7);  // the client's own idea of its coins is overwritten, not added to
    pusher.Grant(kUser, {{kCoin, 480}}, response::Show, "login");
    pusher.Grant(kUser, {{kCoin, 20}, {kExp, 120}}, response::Show, "shop");
    ASSERT_TRUE(WaitChanges(2));
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 500);
    EXPECT_EQ(ItemStorageAccess::GetCount(kExp), 120);
    EXPECT_EQ(pusher.Count(kUser, kCoin), 500);
    ASSERT_EQ(countsAtEvent.size(), 2u);
    // The second event already sees both new balances, so the bag is updated before the event is
    // announced.
    EXPECT_EQ(countsAtEvent[1], (std::pair<int64_t, int64_t>{500, 120}));
    ASSERT_EQ(presented.size(), 1u);  // only the shop's change is presented
    ASSERT_EQ(presented[0].items.size(), 2u);
    // The presented item carries the amount gained, 20, while the bag holds the balance, 500.
    EXPECT_EQ(presented[0].items[0].count(), 20);
}

TEST_P(ItemChangePushTest, HiddenChangesSetBalancesAndAnnounceWithoutPresenting) {
    pusher.Grant(kUser, {{kCoin, 30}}, response::NoShow, "shop");
    pusher.Grant(kUser, {{kCoin, 40}}, response::DelayShow, "shop");
    ASSERT_TRUE(WaitChanges(2));
    // Both ways of not showing still move the balance, 30 + 40, and still raise an event each;
    // just the presentation is left out.
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 70);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(presented.empty());
}

TEST_P(ItemChangePushTest, DuplicatedAndResentPushesAreTakenOnce) {
    pusher.SetDuplicate(true);
    pusher.Grant(kUser, {{kCoin, 500}}, response::Show, "shop");
    // The extra 0.2 s inside WaitChanges matters here: it gives the second copy time to arrive
    // before the counts are checked.
    ASSERT_TRUE(WaitChanges(1));
    pusher.SetDuplicate(false);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(presented.size(), 1u);

    // The connection drops; after the reconnect the server sends the same numbered push again.
    const int launches = pushes["UserDataSyncAll"];
    // The wait for another full sync proves that the client came back by itself; the test does not
    // call Connect again.
    server.DropAll();
    ASSERT_TRUE(Pump([&] { return pushes["UserDataSyncAll"] > launches; }, 20));
    ASSERT_TRUE(pusher.RepushLast(kUser));
    // A fresh change follows the repeated one. Once it has come through, two events in all mean
    // that the repeat added none, and the coins staying at 500 mean that it changed no balance.
    pusher.Grant(kUser, {{kExp, 120}}, response::Show, "shop");
    ASSERT_TRUE(WaitChanges(2));
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(presented.size(), 2u);
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 500);
    EXPECT_EQ(ItemStorageAccess::GetCount(kExp), 120);
}

TEST_P(ItemChangePushTest, AnUndecodablePushAppliesNothingAndTheNextDoes) {
    ws_proto::GeneralMsgData bad;
    bad.set_event("game.item.change");
    response::ItemChangeInfo info;
    *info.add_balance() = ItemKeys::MakeProtoItem(kCoin, 999);
    const std::string bytes = info.SerializeAsString();
    // Two bytes short, the length stated for the nested balance runs past the end of the data, so
    // parsing has to fail. Had it been applied, the bag would show 999 coins.
    bad.set_data(bytes.substr(0, bytes.size() - 2));  // cut inside the balance
    server.PushSequenced(kUser, bad);
    pusher.Grant(kUser, {{kCoin, 5}}, response::Show, "shop");
    // Two pushes are awaited but one event is expected: the broken push is counted after the
    // router returns and yields no event.
    ASSERT_TRUE(WaitChanges(2));
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 5);
    EXPECT_EQ(events.size(), 1u);
}

TEST_P(ItemChangePushTest, AdvertsGrantWhileTheServersCountIsBelowTheDailyCount) {
    // Three views a day with no interval between them, so the loop below can record its watches
    // back to back.
    const std::string table = R"({"advertiseMap": {"4": {"adViewType": 4, "dailyCnt": 3, "intervalTime": 0, "rewards": []}}})";
    auto previous = ConfigLoader::AssetFileLoader;
    ConfigLoader::ClearCache();
    // Serves just the advert table; other names get nullopt. The table is captured by value
    // because the loader is stored in a static that knows nothing of this scope.
    ConfigLoader::AssetFileLoader = [table](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (name.find("advertise_config") == std::string::npos) return std::nullopt;
        return std::vector<uint8_t>(table.begin(), table.end());
    };
    // The request sender learns of the server's answers through this hook. The test itself sets it
    // back to null at the end.
    channel.onResponse = [](const ws_proto::Resp& r) { RequestSender::Instance().OnResponse(r); };
    MessageSendOptions options;
    // Sends through the live channel and drops the returned task. The lambda captures this, so the
    // options are replaced before the fixture goes away.
    options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
    RequestSender::Instance().SetOptions(options);
    sandbox::game::AdvertScenario adverts;
    adverts.Serve(server, kUser, {{4, {3, {{kCoin, 50}}}}});
    // The scenario is installed after the sync made at connection, so a second full sync is asked
    // for and awaited before any advert is watched.
    const int synced = pushes["UserDataSyncAll"];
    server.PushUserDataSyncAll(kUser);
    ASSERT_TRUE(Pump([&] { return pushes["UserDataSyncAll"] > synced; }));

    for (int i = 0; i < 4; ++i) AdvertService::RecordWatched(4);  // the fourth is not offered
    // Three grants of 50 coins give 150; a fourth would show as 200.
    ASSERT_TRUE(WaitChanges(3));
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 150);
    EXPECT_FALSE(AdvertService::CanWatch(4));
    // Asked anyway, the server refuses by its own count.
    AdvertService::SendAdvertViewed(4);
    ASSERT_TRUE(Pump([&] { return adverts.Refusals() == 1; }));
    // Leaves time for a wrong fourth grant to arrive before the totals are compared.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(adverts.Grants(), 3u);
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 150);
    EXPECT_EQ(pusher.Count(kUser, kCoin), 150);

    // The sender, channel hook, server handler and config loader are put back by hand, since they
    // hold references to this test's objects or would feed its table to later tests.
    RequestSender::Instance().Reset();
    RequestSender::Instance().SetOptions(MessageSendOptions{});
    channel.onResponse = nullptr;
    server.SetEventHandler(nullptr);
    ConfigLoader::AssetFileLoader = previous;
    ConfigLoader::ClearCache();
}

// The packaged advert row of the prop strip (placement 5: three a day, one long-lasting prop
// each): every watch sends one "advertise.view", granted while the server's count is below three.
TEST_P(ItemChangePushTest, ThePackagedAdvertRowGrantsItsPropWhileTheDailyCountLasts) {
    constexpr int32_t kPlacement = 5, kLongProp = 90205;
    auto previous = ConfigLoader::AssetFileLoader;
    ConfigLoader::ClearCache();
    ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        // Tries the plain file name first and then the prefixed one; the first that exists wins,
        // and nullopt is returned when neither does.
        for (const std::string& file : {name + ".json", std::string(ConfigLoader::FilePrefix) + name + ".json"}) {
            const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), file);
            if (engine::File::Exists(path)) return engine::File::ReadAllBytes(path);
        }
        return std::nullopt;
    };
    const auto table = AdvertService::GetAdvertConfig();
    // The table is dereferenced below to build the server's scenario, so a missing one must end
    // the test here.
    ASSERT_NE(table, nullptr);
    std::shared_ptr<Core::Model::Advertise::AdvertiseCfg> row;
    ASSERT_TRUE(AdvertService::TryGetAdvertConfig(kPlacement, row));
    EXPECT_EQ(row->dailyCnt, 3);
    channel.onResponse = [](const ws_proto::Resp& r) { RequestSender::Instance().OnResponse(r); };
    MessageSendOptions options;
    options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
    RequestSender::Instance().SetOptions(options);
    sandbox::game::AdvertScenario adverts;
    // The server's limits and rewards are built from the same table the client reads, so both
    // sides count to the same three.
    adverts.Serve(server, kUser, sandbox::game::AdvertScenario::FromTable(*table));
    const int synced = pushes["UserDataSyncAll"];
    server.PushUserDataSyncAll(kUser);
    ASSERT_TRUE(Pump([&] { return pushes["UserDataSyncAll"] > synced; }));
    ASSERT_TRUE(AdvertService::CanWatch(kPlacement));
    // Counts the view requests that reached the server. This tells a fourth watch stopped in the
    // client from one the server turned down, together with the zero refusals checked below.
    const auto views = [this] {
        size_t n = 0;
        for (const auto& req : server.EventRequests()) n += req.sendmsgreq().event() == "advertise.view";
        return n;
    };

    for (int i = 0; i < 4; ++i) AdvertService::RecordWatched(kPlacement);  // the fourth is not offered
    ASSERT_TRUE(WaitChanges(3));
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(views(), 3u);
    EXPECT_EQ(adverts.Grants(), 3u);
    EXPECT_EQ(adverts.Refusals(), 0u);
    // One prop for each of the three grants.
    EXPECT_EQ(ItemStorageAccess::GetCount(kLongProp), 3);
    EXPECT_FALSE(AdvertService::CanWatch(kPlacement));

    RequestSender::Instance().Reset();
    RequestSender::Instance().SetOptions(MessageSendOptions{});
    channel.onResponse = nullptr;
    server.SetEventHandler(nullptr);
    ConfigLoader::AssetFileLoader = previous;
    ConfigLoader::ClearCache();
}

// Each test runs once per value, so the count of runs is twice the count of tests.
INSTANTIATE_TEST_SUITE_P(Transports, ItemChangePushTest, ::testing::Values("ws", "kcp"));

}  // namespace
