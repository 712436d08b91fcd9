// The game connection against the sandbox game server over WebSocket and KCP: handshake, launch
// pushes, acknowledged requests, player data following the server's changes, fallback and close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "engine/base/Base64.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/LaunchChecks.h"
#include "game/app/ServerClock.h"
#include "game/app/ServerUrl.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/app/WsGameConnection.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "network/kcp/ThreadMediator.h"
#include "network/reliable/ReliableMsg.h"
#include "tests/game/app/AnalyticsObserver.h"
#include "platform/PlatformAPI.h"
#include "platform/account/LoginHelper.h"
#include "protocol/envelope/IdentifierConst.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/kcp/KcpPeer.h"
#include "sandbox/ws/WsServer.h"
#include "tests/game/SandboxGameLink.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;
using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

namespace {

using Core::Model::Base::UserData;
using ItemRecord = Core::Model::Component::Item::Item;

// MessagePack bytes held in a std::string, so the same helper yields the value of a change item
// and something that == can compare.
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

// The pattern is a dotted path into the player's record, such as "baseData.items.101", and the
// value is the packed new content of that place.
protocol::DataChangeItem SetItem(const std::string& pattern, std::string value) {
    protocol::DataChangeItem item;
    item.set_pattern(pattern);
    item.set_value(std::move(value));
    return item;
}

protocol::DataChangeItem DeleteItem(const std::string& pattern) {
    protocol::DataChangeItem item;
    item.set_pattern(pattern);
    item.set_value(std::string("\xC0", 1));  // the server's deletes carry a nil value
    item.set_is_delete(true);
    return item;
}

// Runs each test once per transport, with the parameter "ws" or "kcp" picking the URL in SetUp.
// Requests go from the sender through the channel to the in-process server; answers come back
// through onResponse and pushes through onPush to the router. Channel and router are process-wide
// instances, so what a test leaves in them would reach the next one.
class GameConnectionTest : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        // The resolver must be in place before Pack or a data change serialises a model type; once
        // per suite is enough.
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        sandbox_link::StartNetwork();
        sandbox_link::SignIn(server, login, 123, GetParam() == "kcp" ? server.KcpUrl() : server.WsUrl());
        GameData::Reset();
        // Events are kept as "name" or "name=parameter", which is the form Has() looks up:
        // "connect_server=123", for instance.
        SetAnalyticsObserver([this](const std::string& name, const std::optional<std::string>& p, const auto&) {
            analytics.push_back(name + (p ? "=" + *p : std::string()));
        });
        router.Init();
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
        channel.onResponse = [this](const ws_proto::Resp& r) { sender.OnResponse(r); };
        channel.onConnectResult = [this](bool ok) { results.push_back(ok); };
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) {
            // Counted here, where the sender hands bytes over, so re-sends count too. Tests
            // compare this with what the server acted on.
            ++onSends;
            channel.Send(bytes).Forget();
        };
        options.OnFail = [this] { ++failures; };
        sender.SetOptions(options);
        router.Subscribe("UserDataSyncAll", [this](const auto&) { ++syncAll; });
    }
    // The order matters: the sender stops first so that it re-sends nothing, then the link closes,
    // then about 50 ms of frames work off what is still queued. The channel outlives the fixture,
    // so its callbacks, which capture this, are cleared before the members go.
    void TearDown() override {
        sender.Reset();
        channel.Close();
        Pump([] { return false; }, 0.05);
        channel.onPush = nullptr;
        channel.onResponse = nullptr;
        channel.onConnectResult = nullptr;
        SetAnalyticsObserver(nullptr);
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
        GameData::Reset();
    }
    // Frames of `dt` with the per-frame dispatch until `done`, at most `seconds` of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 10, float dt = 0.002f, bool nearWallTime = true) {
        // The limit is wall time, while dt is engine time. A caller that passes a condition that
        // is never true gets a plain delay of that many seconds and ignores the false it returns.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        // Tested before each frame, so a condition that already holds returns true without
        // advancing the clock or dispatching anything.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(dt);
            // Received messages reach the callbacks from here, on the test's own thread, so
            // counters such as syncAll need no locking.
            channel.DispatchMessageQueue();
            // Virtual time kept near wall time: the server answers in wall time, the KCP engines
            // and the request time-outs count engine time.
            if (nearWallTime) std::this_thread::sleep_for(std::chrono::microseconds(int(dt * 1e6)));
        }
        return true;
    }
    // Maps compare by content: after removals a map's enumeration order depends on its history
    // (freed slots are reused), which a full replacement does not carry.
    template <class Dict>
    static std::map<int32_t, std::string> Entries(const Dict& dict) {
        std::map<int32_t, std::string> out;
        for (const auto& [key, value] : dict) out[key] = Pack(value);
        return out;
    }
    // The 16 synchronised sections: the two the changes remove from by content, the others by
    // their encoded bytes.
    static bool Same(const UserData& a, const UserData& b) {
        return Entries(a.baseData->items) == Entries(b.baseData->items) &&
               Pack(a.baseData->tempItems) == Pack(b.baseData->tempItems) &&
               Entries(a.exposureData->exposureNextTsMap) == Entries(b.exposureData->exposureNextTsMap) &&
               Pack(*a.buff) == Pack(*b.buff) && Pack(*a.effect) == Pack(*b.effect) &&
               Pack(*a.outputData) == Pack(*b.outputData) && Pack(*a.moduleGuide) == Pack(*b.moduleGuide) &&
               Pack(*a.home) == Pack(*b.home) && Pack(*a.advertise) == Pack(*b.advertise) &&
               Pack(*a.animal) == Pack(*b.animal) && Pack(*a.prosperityData) == Pack(*b.prosperityData) &&
               Pack(*a.guildData) == Pack(*b.guildData) && Pack(*a.socialData) == Pack(*b.socialData) &&
               Pack(*a.arena) == Pack(*b.arena) && Pack(*a.landPool) == Pack(*b.landPool) &&
               Pack(*a.rewardCounter) == Pack(*b.rewardCounter) && Pack(*a.operationsLand) == Pack(*b.operationsLand);
    }
    // Reads the server's record directly in memory; only the client's side of the comparison has
    // travelled over the transport.
    bool SameAsServer() { return Same(GameData::User(), *server.User(123)); }
    bool Has(const std::string& event) const { return std::find(analytics.begin(), analytics.end(), event) != analytics.end(); }

    // With a manual clock, engine time moves only through Tick. Declared ahead of the server and
    // the sender, the player is also destroyed after them.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::GameServer server;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    // References to the shared instances, not objects of this fixture: destroying the fixture does
    // not reset them, TearDown has to.
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender sender;
    std::vector<std::string> analytics;
    std::vector<bool> results;
    int failures = 0;
    int syncAll = 0;
    int onSends = 0;
};

TEST_P(GameConnectionTest, HandshakeLaunchPushesAndAcknowledgedRequests) {
    server.SetServerTime(1'700'000'000);
    // Changed before the login and with no change items, so the value 2 can reach the client only
    // with the full record sent at launch.
    server.Change(123, [](UserData& u) { u.landPool->currentLandType = 2; }, {});
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ServerClock::IsSynced(); }));
    // Exactly one result: a failed first attempt followed by a successful one would give {false,
    // true} and fail here.
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(GameData::User().landPool->currentLandType, 2);
    // The server's clock is set to a fixed second, and the synced clock may run on from it; 100
    // seconds leaves room for the time the test itself takes.
    EXPECT_GE(ServerClock::Now(), 1'700'000'000);
    EXPECT_LT(ServerClock::Now(), 1'700'000'100);

    auto handshakes = server.Handshakes();
    ASSERT_EQ(handshakes.size(), 1u);
    const auto& h = handshakes[0];
    EXPECT_TRUE(h.accepted);
    EXPECT_EQ(h.transport, GetParam());
    EXPECT_EQ(h.token, "tok-123");
    const std::string appId = Com::Vantor::Platform::PlatformAPI::API().GetAppId();
    EXPECT_EQ(h.appId, appId);
    const std::string info = engine::Base64::Decode(h.basicInfo);
    // The id stands without quotes and as the last field, so the decoded text has to end in
    // exactly this.
    const std::string tail = "\"appid\":" + appId + "}";
    // Stops the test when the text is too short. Otherwise the unsigned subtraction in the next
    // line would wrap round and substr would throw.
    ASSERT_GE(info.size(), tail.size());
    EXPECT_EQ(info.substr(info.size() - tail.size()), tail);
    if (GetParam() == "ws") {
        EXPECT_EQ(h.platformId, "1");
        EXPECT_EQ(h.asv, "0");
    }
    EXPECT_TRUE(Has("connect_server=123"));
    EXPECT_TRUE(Has("connect_server_success"));

    // Taken after the launch, so the frames of the handshake don't count towards the limit of 6
    // below, which is five requests and one sync frame.
    const size_t before = server.FramesReceived();
    for (int i = 0; i < 5; ++i) sender.Enqueue(EventRequestFactory::Create("guide.save"));
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }));
    auto acted = server.Acted();
    ASSERT_EQ(acted.size(), 5u);
    // rfind with position 0 matches only at the start, so this asks for the player's id as the
    // prefix of the request's id.
    EXPECT_EQ(acted[0].rfind("123_", 0), 0u);
    // One request frame per request, no re-send without a lost ack (the reliable layer's own
    // sync may add a frame).
    EXPECT_EQ(onSends, 5);
    EXPECT_LE(server.FramesReceived() - before, 6u);
    EXPECT_EQ(failures, 0);
}

TEST_P(GameConnectionTest, TokenCheckerAdmitsTheAccountServicesUsersWithTheirSeededRecord) {
    std::vector<std::string> asked;
    // The checker answers with the user's id for a token it knows, and with 0 to refuse.
    server.SetTokenChecker([&](const std::string& token) {
        asked.push_back(token);
        return token == "tk-issued" ? 321 : 0;
    });
    // Applies to records made from now on: user 321 gets land type 2, while 123, created when
    // SetUp signed in, keeps 0.
    server.SetUserSetup([](UserData& u) { u.landPool->currentLandType = 2; });
    // A token the checker does not know is refused.
    login->userId = 321;
    login->token = "tk-unknown";
    channel.Connect(login);
    // Waits for the handshake to be recorded and not for syncAll, since a refused login brings no
    // player data.
    ASSERT_TRUE(Pump([&] { return !server.Handshakes().empty(); }));
    EXPECT_FALSE(server.Handshakes()[0].accepted);
    channel.Close();

    login->token = "tk-issued";
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    // The refused handshake stays in the list, so the accepted one is read from its end.
    const auto last = server.Handshakes().back();
    EXPECT_TRUE(last.accepted);
    EXPECT_EQ(last.userId, 321);
    EXPECT_EQ(GameData::User().landPool->currentLandType, 2);  // the new user's seeded record
    EXPECT_EQ(server.User(321)->landPool->currentLandType, 2);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "tok-123"), 0);  // accepted tokens need no check
    EXPECT_EQ(server.User(123)->landPool->currentLandType, 0);        // made before the setup
}

TEST_P(GameConnectionTest, PlayerDataFollowsTheServersChanges) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    // The address is compared again at the end: changes and even a full replacement must update
    // this object in place, as holders of a reference would otherwise go on reading old data.
    auto* bound = &GameData::User();
    // No frame is pumped inside the loop, so the client has to work through the changes as a
    // backlog, in the order they were made.
    for (int i = 0; i < 200; ++i) {
        // Gives 37 keys of the form id * 100 + type: i = 0 makes 101, i = 36 makes 3701, and i =
        // 37 is back at 101. Later rounds thus overwrite or remove what earlier ones set.
        const int key = 100 + (i % 37) * 100 + 1;
        // Every tenth step removes. Step 9 names key 1001, which the loop has not set before, and
        // step 39 removes key 301, set in step 2, so both a missing and a present entry are
        // covered.
        if (i % 10 == 9) {
            // Each change is stated twice: the function alters the server's own record, and the
            // items tell the client. Both must describe the same edit, or the final comparison
            // fails.
            server.Change(123, [key](UserData& u) { u.baseData->items.Remove(key); },
                          {DeleteItem("baseData.items." + std::to_string(key))});
        } else if (i % 7 == 3) {
            const int64_t ts = 1'000 + i;
            // Only five slots, 0 to 4, so the same entry is written again and again and the latest
            // timestamp has to win.
            server.Change(123, [ts, i](UserData& u) { u.exposureData->exposureNextTsMap.SetItem(i % 5, ts); },
                          {SetItem("exposureContent.exposureNextTsMap." + std::to_string(i % 5), Pack(ts))});
        } else if (i % 13 == 0) {
            server.Change(123, [i](UserData& u) { u.landPool->currentLandType = i % 4; },
                          {SetItem("landPool.currentLandType", Pack(int32_t(i % 4)))});
        } else {
            ItemRecord item;
            // Splits the key again: 3701 becomes id 37 and type 1.
            item.id = key / 100;
            item.type = key % 100;
            item.count = i;
            server.Change(123, [key, item](UserData& u) { u.baseData->items.SetItem(key, std::make_shared<ItemRecord>(item)); },
                          {SetItem("baseData.items." + std::to_string(key), Pack(item))});
        }
        // A full record in the middle of the stream: the changes of steps 121 to 199 must be
        // applied on top of it. With the one at launch it makes the two syncs expected below.
        if (i == 120) server.PushUserDataSyncAll(123);
    }
    const bool same = Pump([&] { return SameAsServer(); }, 15);
    EXPECT_TRUE(same);
    // SameAsServer gives only yes or no. On failure these comparisons print the entries that
    // differ in two of the changed sections.
    if (!same) {
        auto theirs = server.User(123);
        auto& mine = GameData::User();
        EXPECT_EQ(Entries(mine.baseData->items), Entries(theirs->baseData->items));
        EXPECT_EQ(Pack(*mine.landPool), Pack(*theirs->landPool));
    }
    EXPECT_EQ(&GameData::User(), bound);
    EXPECT_EQ(syncAll, 2);
}

// Logging in again in the same process builds a new connection and push layer: it continues
// the player's counters, so the pushes the first one handed over are not handed over again
// (neither re-sent copies nor pulls of them), and the ones it missed still come.
TEST_P(GameConnectionTest, ALoginAgainInTheSameProcessHandsNoNumberedPushOverTwice) {
    std::vector<uint32_t> handed;
    channel.onPush = [&](const ws_proto::GeneralMsgData& m) {
        router.OnMessage(m);
        // Pushes without a number carry 0 and are left out, so the list holds only what push()
        // sent. The router still gets every message, which keeps syncAll counting.
        if (m.seqid() > 0) handed.push_back(m.seqid());
    };
    auto push = [&] {
        ws_proto::GeneralMsgData m;
        m.set_event("test.numbered");
        // Returns the number the server gave the push. The first three get 1 to 3, as the wait for
        // seen(3) relies on.
        return server.PushSequenced(123, m);
    };
    auto seen = [&](uint32_t seq) { return std::find(handed.begin(), handed.end(), seq) != handed.end(); };
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    for (int i = 0; i < 3; ++i) push();
    ASSERT_TRUE(Pump([&] { return seen(3); }));

    channel.Close();
    // Nobody is connected, so the push takes its number and has to be delivered after the next
    // login.
    const uint32_t missed = push();  // while logged out
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return channel.IsConnected(); }));
    // Number 2 was handed over by the first connection. The new one knows that only if it took
    // over the player's counters, otherwise 2 would appear a second time.
    ASSERT_TRUE(server.Resend(123, 2));
    const uint32_t next = push();
    ASSERT_TRUE(Pump([&] { return seen(next); }));
    // Half a second more for a late duplicate to turn up. Checking as soon as the last number
    // arrives could miss it.
    Pump([] { return false; }, 0.5);
    EXPECT_EQ(handed, (std::vector<uint32_t>{1, 2, 3, missed, next}));
}

// Three odd frames in a row: bytes that don't parse, a well-formed response with an unknown
// identifier, and a push with error code 2. Only the first counts as a bad frame; the push is
// reported to analytics with its event and code. The answered request afterwards shows that the
// link still carries traffic.
TEST_P(GameConnectionTest, UnknownFramesAreDroppedAndTheConnectionGoesOn) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    engine::LogCapture capture;
    // The length is passed explicitly, so the string takes exactly these 10 bytes.
    server.SendRaw(123, std::string("\xff\xfe\x01garbage", 10));
    ws_proto::Resp unknown;
    unknown.set_identifier(7777);
    server.SendRaw(123, unknown.SerializeAsString());
    server.Push(123, "x.bad", "", 2);
    sender.Enqueue(EventRequestFactory::Create("after.bad"));
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }));
    EXPECT_EQ(channel.connection()->BadFrameCount(), 1u);
    EXPECT_TRUE(Has("ws_error_news=exception@x.bad@2@"));
    EXPECT_TRUE(channel.IsConnected());
}

TEST_P(GameConnectionTest, LateAcksAreWaitedForAndDroppedRequestsSentAgain) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    // An ack late by a second, inside the 3 s wait: one frame, acted on once.
    sandbox::GameServer::Faults faults;
    faults.ackDelayMs = 1000;
    faults.pushDelayMs = 200;
    server.SetFaults(faults);
    sender.Enqueue(EventRequestFactory::Create("guide.save"));
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }));
    EXPECT_EQ(server.EventRequests().size(), 1u);
    EXPECT_EQ(onSends, 1);
    server.Push(123, "late.push", "x");
    // The wait is registered after the push was requested. The 200 ms delay and the fact that
    // messages are dispatched only inside Pump let it be in place before the message is handed
    // out.
    auto late = channel.connection()->AwaitEvent("late.push", {}, 5);
    ASSERT_TRUE(Pump([&] { return late.IsCompleted(); }));
    EXPECT_NE(late.GetResult(), nullptr);

    // Requests the server drops are sent again until one gets through, acted on once.
    faults = {};
    faults.dropRequests = true;
    server.SetFaults(faults);
    sender.Enqueue(EventRequestFactory::Create("guide.save"));
    // onSends stood at 1 after the first part, so 2 is this request's first sending and 3 its
    // first repeat.
    ASSERT_TRUE(Pump([&] { return onSends >= 2; }));
    EXPECT_TRUE(Pump([&] { return onSends >= 3; }, 5));  // the first resend, 3 s later
    EXPECT_EQ(server.EventRequests().size(), 1u);     // neither seen nor answered
    server.SetFaults({});
    // Both copies sent so far were dropped, so the queue can empty only after a further re-send,
    // now that the faults are lifted.
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }));
    // One for each of the two requests, however many times the second was sent.
    EXPECT_EQ(server.Acted().size(), 2u);
    EXPECT_EQ(failures, 0);
}

// A later session of the same player starts its request counter at 1 again; the server's clock
// has not moved, so its requests are new only if the time it is told is past the first's stamps.
TEST_P(GameConnectionTest, LaterSessionsRequestsAreNotTakenAsRepeats) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ServerClock::IsSynced(); }));
    for (int i = 0; i < 3; ++i) sender.Enqueue(EventRequestFactory::Create("guide.save"));
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }));
    const auto first = server.Acted();
    ASSERT_EQ(first.size(), 3u);

    // Ends the first session completely. Resetting the clock makes the later wait for IsSynced
    // depend on the new connection, not on the time learned by the old one.
    sender.Reset();
    channel.Close();
    ServerClock::Instance().Reset();
    // A new sender plays the later session, with a request counter of its own.
    RequestSender later;
    MessageSendOptions options;
    options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
    later.SetOptions(options);
    channel.onResponse = [&](const ws_proto::Resp& r) { later.OnResponse(r); };
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 2 && ServerClock::IsSynced(); }));
    for (int i = 0; i < 3; ++i) later.Enqueue(EventRequestFactory::Create("guide.save"));
    ASSERT_TRUE(Pump([&] { return later.QueueLength() == 0; }));
    const auto all = server.Acted();
    // Three from each session; requests taken for repeats would not be acted on and would leave
    // the list shorter.
    ASSERT_EQ(all.size(), 6u);
    for (size_t i = 3; i < all.size(); ++i)
        EXPECT_EQ(std::find(first.begin(), first.end(), all[i]), first.end()) << all[i];
    later.Reset();
    // The callback refers to the local sender, and TearDown still pumps frames after that has gone
    // out of scope, so it is detached here.
    channel.onResponse = nullptr;
}

TEST_P(GameConnectionTest, CloseEndsWaitsAndReconnectsNothing) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    auto connection = channel.connection();
    // Two waits for one event: a single push must complete both, and the pointer comparison below
    // shows that they share one message object and not two copies.
    auto first = connection->AwaitEvent("reply.x", {}, 0);
    auto second = connection->AwaitEvent("reply.x", {}, 0);
    server.Push(123, "reply.x", "one");
    ASSERT_TRUE(Pump([&] { return first.IsCompleted() && second.IsCompleted(); }));
    ASSERT_TRUE(first.GetResult());
    EXPECT_EQ(first.GetResult().get(), second.GetResult().get());
    EXPECT_EQ(first.GetResult()->data(), "one");

    auto pending = connection->AwaitEvent("never", {}, 0);
    channel.Close();
    // No frame runs between Close and this check, so Close itself has to complete the wait, with
    // null as the result.
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_EQ(pending.GetResult(), nullptr);
    // Asked after Close, it must answer false at once, since nothing is left that could ever
    // complete it.
    auto wait = connection->WaitConnect();
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_FALSE(wait.GetResult());
    const size_t handshakes = server.Handshakes().size();
    // About ten frames of 0.1 s, enough engine time for a reconnect timer of under a second to
    // show itself as another handshake.
    Pump([] { return false; }, 1.0, 0.1f);
    EXPECT_EQ(server.Handshakes().size(), handshakes);
    EXPECT_FALSE(channel.IsConnected());
}

TEST_P(GameConnectionTest, LaunchChecksPassWhenAllThreeArrive) {
    std::vector<int32_t> errors;
    LaunchCheckRunner runner([&](int32_t code) { errors.push_back(code); });
    // Started before connecting, so the runner is already listening when the launch pushes arrive.
    auto run = runner.RunChecksAsync(10000);
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return run.IsCompleted(); }));
    EXPECT_TRUE(run.GetResult());
    EXPECT_TRUE(errors.empty());
    // A second run starts from Checking and, without new pushes, times out without a dialog.
    auto again = runner.RunChecksAsync(10000);
    // The 10000 ms pass in engine time: 40 frames of 0.25 s with no sleeping, so the time-out
    // takes very little wall time.
    ASSERT_TRUE(Pump([&] { return again.IsCompleted(); }, 10, 0.25f, false));
    EXPECT_FALSE(again.GetResult());
    EXPECT_TRUE(errors.empty());
}

TEST_P(GameConnectionTest, LaunchCheckFailuresAndTimeOuts) {
    // A login check code for the server to send, the pushes it holds back, and the codes expected
    // in the error callback. Codes 334 and 333 fail with a dialog; with code 1 it is the withheld
    // push that makes the run time out, without one.
    struct Case {
        int32_t code;
        std::set<std::string> withhold;
        std::vector<int32_t> dialogs;
    };
    const std::vector<Case> cases = {
        {334, {}, {334}},
        {333, {}, {333}},
        {1, {"UserDataSyncAll"}, {}},
        {1, {"game.config.sync"}, {}},
    };
    for (const auto& c : cases) {
        sandbox::GameServer::Faults faults;
        faults.withhold = c.withhold;
        server.SetFaults(faults);
        server.SetLoginCheckCode(c.code);
        std::vector<int32_t> errors;
        LaunchCheckRunner runner([&](int32_t code) { errors.push_back(code); });
        // The 10 s start here, before the connection and the 0.3 s pump below. That leaves about
        // 9.7 s when start is taken, and the tolerance of 0.6 absorbs the 0.25 s steps and uneven
        // sleeps.
        auto run = runner.RunChecksAsync(10000);
        channel.Connect(login);
        // Used as a fixed delay near wall time; the ack count is only a condition that isn't meant
        // to be met, so the result is ignored.
        Pump([&] { return server.AcksSent() > 1000; }, 0.3);  // the launch pushes arrive
        const double start = engine::Time::RealtimeSinceStartup();
        ASSERT_TRUE(Pump([&] { return run.IsCompleted(); }, 10, 0.25f, false));
        EXPECT_FALSE(run.GetResult()) << c.code;
        EXPECT_EQ(errors, c.dialogs) << c.code;
        const double took = engine::Time::RealtimeSinceStartup() - start;
        if (c.withhold.empty())
            EXPECT_LT(took, 1.0) << c.code;  // the other checks passed: no waiting
        else
            EXPECT_NEAR(took, 9.7, 0.6) << *c.withhold.begin();
        // Each case needs a new login, because that is what makes the server send the launch
        // pushes again.
        channel.Close();
    }
}

TEST_P(GameConnectionTest, HeldSendsLeaveInOrderAfterOnConnectedAndAwaitsUseRealTime) {
    WsGameConnection connection;
    std::vector<std::string> order;
    // Notes how many requests the server has at the moment of connecting. "connected:0" therefore
    // proves that the callback ran before any held send left.
    connection.onConnected = [&] { order.push_back("connected:" + std::to_string(server.EventRequests().size())); };
    // Only the endpoint under test is listed, so with "kcp" there is no WebSocket address to go
    // to, whatever kind is named as preferred.
    connection.Init("123", "tok-123", ServerUrl::MakeEndpoints({GetParam() == "kcp" ? server.KcpUrl() : server.WsUrl()}),
                    TransportKind::WebSocket);
    for (const char* name : {"one", "two", "three"})
        connection.SendBytes(EventRequestFactory::Create(name).SerializeAsString());
    // No frame has run since Init, so the connection can't be open yet and all three sends must be
    // held.
    EXPECT_EQ(connection.pendingSends().size(), 3u);
    // The fixture's Pump dispatches the shared channel; this connection stands alone and needs its
    // own queue dispatched.
    auto pump = [&](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            player.Tick(0.002f);
            connection.DispatchMessageQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return server.EventRequests().size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"connected:0"}));
    auto events = server.EventRequests();
    EXPECT_EQ(events[0].sendmsgreq().event(), "one");
    EXPECT_EQ(events[2].sendmsgreq().event(), "three");
    EXPECT_TRUE(connection.pendingSends().empty());

    // Game time stopped: a 2 s wait still ends after 2 s of real time, with nothing.
    engine::Time::SetTimeScale(0);
    auto wait = connection.AwaitEvent("never", {}, 2.0f);
    // 19 steps of 0.1 s make 1.9 s, just short of the limit. Up to three more reach 2.2 s, which
    // leaves room for rounding in the float steps.
    for (int i = 0; i < 19; ++i) player.Tick(0.1f);
    EXPECT_FALSE(wait.IsCompleted());
    for (int i = 0; i < 3 && !wait.IsCompleted(); ++i) player.Tick(0.1f);
    // Restored before the assertion, because a failed ASSERT returns at once and the time scale
    // would stay 0 for the tests that follow.
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.GetResult(), nullptr);
    connection.Close();
}

// A handed-out message shares its envelope's decoding: kept past later frames, small or larger
// than the envelope's first block, it still reads what it was sent.
TEST(GameConnectionReceiveTest, KeptMessagesOutliveLaterFramesWhateverTheirSize) {
    WsGameConnection connection;
    // Sets up the receiving side alone; frames are passed straight to OnMessage, so no server,
    // player or network is involved.
    connection.SetUpReliableLayer();
    std::vector<std::shared_ptr<const ws_proto::GeneralMsgData>> kept;
    connection.reliableMsg()->callbackMsg = [&](const std::shared_ptr<const ws_proto::GeneralMsgData>& message) {
        // Keeps the pointer and copies nothing, so a message whose storage was reused would show
        // wrong content in the second loop.
        kept.push_back(message);
    };
    // The small frame after the one of 70000 bytes matters too: it would overwrite the start of
    // any storage that was used again.
    const std::vector<size_t> sizes = {0, 100, 4000, 5000, 70000, 12};
    for (size_t i = 0; i < sizes.size(); ++i) {
        ws_proto::Resp frame;
        frame.set_identifier(Vantor::server_message_process::Core::IdentifierConst::PushMsg);
        frame.mutable_pushdata()->set_event("game.test.push." + std::to_string(i));
        // Each frame is filled with its own letter, so frame 1 is 100 times 'b' and mixed-up or
        // overwritten content is noticed.
        frame.mutable_pushdata()->set_data(std::string(sizes[i], char('a' + i)));
        connection.OnMessage(frame.SerializeAsString(), TransportKind::WebSocket);
    }
    ASSERT_EQ(kept.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(kept[i]->event(), "game.test.push." + std::to_string(i));
        EXPECT_EQ(kept[i]->data(), std::string(sizes[i], char('a' + i))) << sizes[i];
    }
    EXPECT_EQ(connection.BadFrameCount(), 0u);
}

TEST(GameConnectionFallbackTest, ClosedKcpFallsBackToWebSocket) {
    // This test doesn't use the fixture, so it repeats the set-up that the suite and SetUp do
    // there.
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    engine::Player player{std::make_shared<engine::ManualClock>()};
    ThreadMediator::RunPending();
    ThreadMediator::Setup();
    sandbox::GameServer server;
    server.AcceptToken("tok-123", 123);
    server.Kcp().SetAnswerSessions(false);  // the KCP session never opens and times out
    WsGameConnection connection;
    // Both endpoints are known and KCP is chosen to start with; the WebSocket one is there to fall
    // back on.
    connection.Init("123", "tok-123", ServerUrl::MakeEndpoints({server.KcpUrl(), server.WsUrl()}), TransportKind::KCP);
    EXPECT_EQ(connection.CurrentEndpoint().kind, TransportKind::KCP);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!connection.IsConnected() && std::chrono::steady_clock::now() < deadline) {
        // Each frame adds 20 ms of engine time but sleeps about 1 ms, so the KCP time-out passes
        // much faster than on the wall clock.
        player.Tick(0.02f);
        connection.DispatchMessageQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(connection.IsConnected());
    EXPECT_EQ(connection.CurrentEndpoint().kind, TransportKind::WebSocket);
    EXPECT_NE(connection.WsClient(), nullptr);
    // The switch must drop the KCP client entirely, leaving one transport in use.
    EXPECT_EQ(connection.GetKcpClient(), nullptr);
    connection.Close();
    const size_t handshakes = server.Handshakes().size();
    // Asked to make sure of the link after Close (a send, a return from the background): no.
    auto again = connection.InsureConnect();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_FALSE(again.GetResult());
    // Five seconds of engine time without sleeping, to let any timer left over from before Close
    // fire.
    for (int i = 0; i < 50; ++i) {
        player.Tick(0.1f);
        connection.DispatchMessageQueue();
    }
    EXPECT_EQ(server.Handshakes().size(), handshakes);  // nothing reconnects after Close
}

// The parameter becomes the last part of each test's name, as in "/ws", so a failure tells its
// transport. GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Transports, GameConnectionTest, ::testing::Values("ws", "kcp"),
                         [](const auto& info) { return info.param; });

}  // namespace
