// Address kinds, the basic-info header, the server clock and the message router's dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/ServerUrl.h"
#include "game/app/GameSettings.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "tests/game/app/AnalyticsObserver.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"

using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

namespace {

using Core::Model::Base::UserData;

// The scheme must stand at the very start and be followed by two slashes: a leading space or
// "ws:/h" gives Unknown, as does an empty address. Letter case is ignored.
TEST(ServerUrlTest, ClassifiesBySchemeInAnyCase) {
    struct Case {
        std::string url;
        TransportKind kind;
    };
    const std::vector<Case> cases = {
        {"ws://h/ws", TransportKind::WebSocket}, {"WSS://H/ws", TransportKind::WebSocket},
        {"http://h", TransportKind::HTTP},       {"HttPs://h", TransportKind::HTTP},
        {"kcp://h:1", TransportKind::KCP},       {"ftp://h", TransportKind::Unknown},
        {"", TransportKind::Unknown},            {" ws://h", TransportKind::Unknown},
        {"ws:/h", TransportKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(ServerUrl::Classify(c.url), c.kind) << c.url;
    // Endpoints keep the order of the given list and the address as written, with the kind worked
    // out for each.
    auto endpoints = ServerUrl::MakeEndpoints({"kcp://a:1", "ws://b/ws"});
    ASSERT_EQ(endpoints.size(), 2u);
    EXPECT_EQ(endpoints[0].kind, TransportKind::KCP);
    EXPECT_EQ(endpoints[1].address, "ws://b/ws");
}

// Input and output are Base64 around JSON text. The member goes in as text before the last closing
// brace, so spacing further in survives, while blanks around that brace are dropped. An empty
// object gets no comma, and the id is written as a number: " 0071 " becomes 71.
TEST(GameSettingsTest, AppendAppIdAddsALastNumberMember) {
    struct Case {
        std::string json, appId, expected;
    };
    const std::vector<Case> cases = {
        {R"({"os":"linux","v":2})", "71", R"({"os":"linux","v":2,"appid":71})"},
        {"{}", "71", R"({"appid":71})"},
        {R"({ "a":{"b":1}} )", " 0071 ", R"({ "a":{"b":1},"appid":71})"},
        {"{\n \"a\": 1\n}\n", "-5", "{\n \"a\": 1,\"appid\":-5}"},
    };
    for (const auto& c : cases) {
        std::string out = engine::Base64::Decode(GameSettings::AppendAppId(engine::Base64::Encode(c.json), c.appId));
        EXPECT_EQ(out, c.expected) << c.json;
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
    // Three separate causes give the same exception: text that is not Base64, an id that is not
    // wholly a number, and JSON that is not an object.
    EXPECT_THROW(GameSettings::AppendAppId("not base64!", "71"), engine::FormatException);
    EXPECT_THROW(GameSettings::AppendAppId(engine::Base64::Encode("{}"), "7x"), engine::FormatException);
    EXPECT_THROW(GameSettings::AppendAppId(engine::Base64::Encode("[1]"), "7"), engine::FormatException);
}

TEST(GameSettingsTest, ReleaseAssetHasEveryAddress) {
    const auto& config = GameSettings::Config();
    // Repeated calls return the same object, so a reference to it can be kept.
    EXPECT_EQ(&config, &GameSettings::Config());
    EXPECT_FALSE(config.UrlWs.empty());
    EXPECT_FALSE(config.UrlLogin.empty());
    EXPECT_TRUE(GameSettings::GameNacosGroup().empty());
}

class ClockTest : public ::testing::Test {
protected:
    // The clock is a single shared instance; without the reset, a time set here would still count
    // as synced in later tests.
    void TearDown() override { ServerClock::Instance().Reset(); }
    engine::Player player{std::make_shared<engine::ManualClock>()};
};

// Time is counted from the moment it is set. The 27 ticks add 2.7 seconds, which is cut to 2; had
// the half second before the call counted too, 3.2 would have given 3.
TEST_F(ClockTest, ServerTimeAdvancesWithRealTimeInWholeSeconds) {
    player.Tick(0.5f);
    ServerClock::Instance().SetServerTime(1'700'000'000);
    EXPECT_TRUE(ServerClock::Instance().synced());
    for (int i = 0; i < 27; ++i) player.Tick(0.1f);
    EXPECT_EQ(ServerClock::Now(), 1'700'000'002);
    ServerClock::Instance().Reset();
    EXPECT_FALSE(ServerClock::IsSynced());
    EXPECT_EQ(ServerClock::Instance().serverTime(), 0);
}

// Both replies carry the same identifier, so it is the presence of the time member that decides
// whether the clock is set. Reading the absent member would give its default of 0 and throw the
// clock back.
TEST_F(ClockTest, TimeReplyWithoutTimeLeavesTheClockAlone) {
    ServerClock::Instance().SetServerTime(1'600'000'000);
    engine::LogCapture capture;
    ws_proto::Resp empty;
    empty.set_identifier(1004);
    GameChannel::Instance().OnResponse(empty);
    EXPECT_EQ(ServerClock::Instance().serverTime(), 1'600'000'000);
    ws_proto::Resp time;
    time.set_identifier(1004);
    time.mutable_syncservertimeresp()->set_timestamp(1'800'000'000);
    GameChannel::Instance().OnResponse(time);
    EXPECT_EQ(ServerClock::Instance().serverTime(), 1'800'000'000);
}

// Error code 1 is passed on without a report, while 2 is reported as event, code and text joined
// by @ and is delivered all the same. A null push does neither.
TEST(GameChannelTest, ErrorPushesAreReportedAndDelivered) {
    std::vector<std::string> analytics;
    SetAnalyticsObserver([&](const std::string& name, const std::optional<std::string>& p, const auto&) {
        analytics.push_back(name + ":" + p.value_or(""));
    });
    std::vector<std::string> delivered;
    auto& channel = GameChannel::Instance();
    channel.onPush = [&](const ws_proto::GeneralMsgData& m) { delivered.push_back(m.event()); };
    ws_proto::GeneralMsgData ok, bad;
    ok.set_event("a.ok");
    ok.set_errcode(1);
    bad.set_event("a.bad");
    bad.set_errcode(2);
    bad.set_errmsg("oops");
    channel.OnPush(&ok);
    channel.OnPush(&bad);
    channel.OnPush(nullptr);
    EXPECT_EQ(delivered, (std::vector<std::string>{"a.ok", "a.bad"}));
    EXPECT_EQ(analytics, (std::vector<std::string>{"ws_error_news:exception@a.bad@2@oops"}));
    // The channel and the analytics hook outlive this test, and both callbacks refer to its local
    // vectors, so they have to be removed before it returns.
    channel.onPush = nullptr;
    SetAnalyticsObserver(nullptr);
    EXPECT_TRUE(channel.InsureConnect().IsCompleted());
}

// Works on a router of its own instead of the shared instance, writing into a fresh UserData, so
// subscriptions and player data do not carry over between tests.
class RouterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        router.Init();
        router.SetTarget(user);
    }
    // Packs the items, in the order given, into the serialized list that a message carries as its
    // data change. Values are raw MessagePack bytes, in which a small number is a single byte:
    // "\x02" is 2.
    static std::string Changes(const std::vector<std::tuple<std::string, std::string, bool>>& items) {
        protocol::UserDataSync sync;
        for (const auto& [pattern, value, del] : items) {
            auto* item = sync.add_data_change_list();
            item->set_pattern(pattern);
            item->set_value(value);
            item->set_is_delete(del);
        }
        return sync.SerializeAsString();
    }
    GameMessageRouter router;
    std::shared_ptr<UserData> user = std::make_shared<UserData>();
};

// One message carries both a change that sets the land type to 2 and a full record that holds 7.
// The handler sees 7, so the changes are applied first, the record replaces them and handlers run
// last. It reads through the test's own pointer, which means the record is written into the
// existing object.
TEST_F(RouterTest, ChangesThenReplacementThenHandlers) {
    UserData server;
    server.landPool->currentLandType = 7;
    auto record = engine::MessagePackSerializer::Serialize(server);
    ws_proto::GeneralMsgData message;
    message.set_event("UserDataSyncAll");
    message.set_datachange(Changes({{"landPool.currentLandType", std::string("\x02", 1), false}}));
    message.set_data(std::string(record.begin(), record.end()));
    std::vector<int> seen;
    router.Subscribe("UserDataSyncAll", [&](const ws_proto::GeneralMsgData&) { seen.push_back(user->landPool->currentLandType); });
    const auto* before = user.get();
    router.OnMessage(message);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_EQ(user.get(), before);

    message.set_event("userdatasyncall");  // letter case matters: changes only
    router.Subscribe("userdatasyncall", [&](const ws_proto::GeneralMsgData&) { seen.push_back(user->landPool->currentLandType); });
    // The full record is still in the message, but under this name it is ignored: the change alone
    // moves the value from 7 to 2.
    router.OnMessage(message);
    EXPECT_EQ(seen, (std::vector<int>{7, 2}));
}

TEST_F(RouterTest, HandlersRunInOrderAndFailuresStayAlone) {
    std::vector<std::string> calls;
    uint64_t self = 0;
    router.Subscribe("e", [&](const auto&) { calls.push_back("a"); });
    // The handler needs its own id to unsubscribe, and that id exists only once Subscribe has
    // returned; hence the variable declared beforehand and captured by reference.
    self = router.Subscribe("e", [&](const auto&) {
        calls.push_back("self");
        router.Unsubscribe("e", self);
    });
    router.Subscribe("e", [&](const auto&) {
        calls.push_back("throws");
        throw engine::InvalidOperationException("handler fault");
    });
    // Subscribing the same callable twice makes two subscriptions, and both run.
    auto twice = [&](const auto&) { calls.push_back("twice"); };
    router.Subscribe("e", twice);
    router.Subscribe("e", twice);
    ws_proto::GeneralMsgData message;
    message.set_event("e");
    engine::LogCapture capture;
    router.OnMessage(message);
    router.OnMessage(message);
    // In the second round "self" is missing because it removed itself, while "throws" is still
    // there: a handler that fails keeps its subscription and does not stop those after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "self", "throws", "twice", "twice", "a", "throws", "twice", "twice"}));
}

// Subscriptions changed by a running handler (removing a later one, adding one, a new routing
// table, a message routed from inside) take effect from the next message; what started runs.
TEST_F(RouterTest, HandlersChangedWhileRunningTakeEffectFromTheNextMessage) {
    std::vector<std::string> calls;
    uint64_t later = 0;
    bool nested = false;
    ws_proto::GeneralMsgData message;
    message.set_event("e");
    router.Subscribe("e", [&](const auto&) {
        calls.push_back("first");
        // The exchange clears the id, so the removal happens once although this handler runs
        // several times.
        if (later) router.Unsubscribe("e", std::exchange(later, 0));
        router.Subscribe("e", [&](const auto&) { calls.push_back("added"); });
        // Lets the first run alone route the message again; without this guard the handler would
        // call itself without end.
        if (!std::exchange(nested, true)) {
            router.OnMessage(message);
            calls.push_back("back");
        }
    });
    later = router.Subscribe("e", [&](const auto&) { calls.push_back("later"); });
    router.OnMessage(message);
    // The outer message starts with "first" and "later". The nested one starts after the change,
    // with "first" and "added", and ends before "back". Then the outer one goes on to "later",
    // although that has been removed by now.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added", "back", "later"}));

    // A new routing table from inside a handler: the handlers started with still run, and after
    // it, none.
    calls.clear();
    router.Subscribe("e", [&](const auto&) {
        calls.push_back("re-init");
        router.Init();
    });
    router.Subscribe("e", [&](const auto&) { calls.push_back("after"); });
    router.OnMessage(message);
    router.OnMessage(message);
    // Two "added" handlers are left from the part above, one for each run of "first". This run
    // subscribes a third, which is not called for the current message, and Init then drops them
    // all, so the second message adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added", "added", "re-init", "after"}));
}

// Tells two kinds of failure apart: a change list or full record that cannot be read keeps the
// handlers from being called, while a single bad item within a readable list costs only that item.
TEST_F(RouterTest, BadDataIsLoggedAndSkipped) {
    std::vector<std::string> calls;
    router.Subscribe("x", [&](const auto&) { calls.push_back("x"); });
    router.Subscribe("UserDataSyncAll", [&](const auto&) { calls.push_back("all"); });
    engine::LogCapture capture;
    ws_proto::GeneralMsgData bad;
    bad.set_event("x");
    // These bytes begin a number that never ends, so the list cannot be parsed as a protobuf
    // message.
    bad.set_datachange("\xff\xff\xff");
    router.OnMessage(bad);
    ws_proto::GeneralMsgData truncated;
    truncated.set_event("UserDataSyncAll");
    UserData server;
    auto record = engine::MessagePackSerializer::Serialize(server);
    // Half of a valid record starts out well and fails partway through.
    truncated.set_data(std::string(record.begin(), record.begin() + long(record.size() / 2)));
    router.OnMessage(truncated);
    EXPECT_TRUE(calls.empty());

    // One bad item: logged, the rest applied, later messages delivered.
    ws_proto::GeneralMsgData mixed;
    mixed.set_event("x");
    mixed.set_datachange(Changes({{"landPool.noSuchMember", "\x01", false},
                                  {"landPool.currentLandType", std::string("\x03", 1), false}}));
    router.OnMessage(mixed);
    EXPECT_EQ(user->landPool->currentLandType, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"x"}));
}

// Listeners are told once per message, after however many changes to their observable. The first
// message touches items three times and tempItems once, and each counter goes up by 1.
TEST_F(RouterTest, EachChangedObservableAnnouncesOncePerMessage) {
    int items = 0, temp = 0;
    user->baseData->items.Register(decltype(user->baseData->items)::SimpleListener([&] { ++items; }));
    user->baseData->tempItems.Register(decltype(user->baseData->tempItems)::SimpleListener([&] { ++temp; }));
    auto pack = [](int32_t id) {
        Core::Model::Component::Item::Item item;
        item.id = id;
        item.type = 1;
        item.count = 5;
        auto bytes = engine::MessagePackSerializer::Serialize(item);
        return std::string(bytes.begin(), bytes.end());
    };
    ws_proto::GeneralMsgData message;
    message.set_event("game.item.change");
    message.set_datachange(Changes({{"baseData.items.101", pack(1), false},
                                    {"baseData.items.201", pack(2), false},
                                    {"baseData.tempItems.301", std::string("\x07", 1), false},
                                    {"baseData.items.101", std::string("\xC0", 1), true}}));
    router.OnMessage(message);
    EXPECT_EQ(items, 1);
    EXPECT_EQ(temp, 1);
    // Items 101 and 201 are added and 101 is deleted again by the last entry, so the changes take
    // effect in list order and one item is left.
    EXPECT_EQ(user->baseData->items.Count(), 1);
    ASSERT_NE(user->baseData->tempItems.Find(301), nullptr);
    EXPECT_EQ(*user->baseData->tempItems.Find(301), 7);

    message.set_datachange(Changes({{"baseData.items.401", pack(4), false}}));
    router.OnMessage(message);
    EXPECT_EQ(items, 2);
    // The second message changes items alone, so the tempItems listener stays silent and its count
    // remains 1.
    EXPECT_EQ(temp, 1);
}

}  // namespace
