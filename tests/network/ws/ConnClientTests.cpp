/*
 * Checks the WebSocket client against a sandbox server: handshake, message dispatch, close codes,
 * awaited replies, manual and automatic reconnection, and resending of unacknowledged messages.
 * The client's callbacks append short strings to `events`, so a test can compare both which
 * callbacks ran and their order. Two clocks are in play: sockets need real time, which the wait
 * loops bound with deadlines, while time-outs and reconnect waits follow the game clock, which
 * moves only by the amount passed to `player.Tick`. Tests fill in `config` before calling
 * `Connect`, then pump frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "proto/general_proto_msg.pb.h"
#include "network/ws/ConnClient.h"
#include "network/ws/ConnExtension.h"
#include "sandbox/ws/WsServer.h"

using namespace Vantor::Framework::Network::Ws;
using Vantor::Framework::Network::Client::AutoReconnectConfig;

namespace {

ParamMap Params(std::initializer_list<std::pair<const std::string, std::string>> items) {
    ParamMap map;
    for (const auto& [k, v] : items) map.Set(k, v);
    return map;
}

// Shares one server, one configuration and one frame loop among the steps of a test. `client` is
// the connection that the pump functions dispatch; a test that needs an earlier one must keep its
// own pointer.
class ConnClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        config->URL = server.Url("/ws");
        config->AppId = "app-7";
        config->BasicInfo = "dev=1";
    }
    void TearDown() override {
        // The callbacks write into members of this fixture, so the client is let go while those
        // still exist.
        client.reset();
        // Reachability is set through a static function and outlasts the fixture; a test that
        // switched the network off must not affect the next one.
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Starts an attempt and returns without waiting for it; `WaitOpen` or `WaitCloseEvent`
    // follows. Callbacks may run before `client` is assigned, as they do when there is no network.
    // A second call replaces the previous client.
    std::shared_ptr<ConnClient> Connect() {
        client = ConnClient::Conn(
            config,
            [this](const std::string& bytes) {
                events.push_back("message");
                messages.push_back(bytes);
                if (onMessage) onMessage(bytes);
            },
            [this] { events.push_back("open"); }, [this](int code) { events.push_back("close:" + std::to_string(code)); },
            [this](const std::string& error) { events.push_back("error:" + error); });
        return client;
    }
    // Frames of `dt` seconds with the per-frame dispatch, until `done` (5 s of real time at most).
    bool PumpUntil(const std::function<bool()>& done, float dt = 0) {
        // With the default `dt` of 0 game time stands still, so no time-out or reconnect wait can
        // run out while the sockets are being served.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(dt);
            if (client) client->DispatchMessageQueue();
        }
        return true;
    }
    // Until the close callback has come (the error before it may arrive a frame earlier).
    bool WaitCloseEvent() {
        // rfind with position 0 is a starts-with test. It looks at the last event alone, so a
        // close left over from an earlier step would end the wait at once; tests that reconnect
        // clear `events` first.
        return PumpUntil([this] { return !events.empty() && events.back().rfind("close:", 0) == 0; });
    }
    bool WaitOpen() {
        return PumpUntil([this] { return client->State() == ConnStates::Open; });
    }
    // Runs `seconds` of game time in frames of 50 ms; attempts in flight finish without time passing.
    void RunFor(double seconds) {
        // The small allowance absorbs rounding in the summed frame times, which could otherwise
        // cost one frame too many.
        double end = engine::Time::GameTime() + seconds - 1e-6;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::Time::GameTime() < end && std::chrono::steady_clock::now() < deadline) {
            // How long a socket attempt takes in real time varies. Holding the game clock
            // meanwhile keeps those frames out of the intervals that the tests measure.
            bool inFlight = client && client->Reconnecting();
            player.Tick(inFlight ? 0.0f : 0.05f);
            if (client) client->DispatchMessageQueue();
        }
    }

    // Members are destroyed in reverse order, so the player outlives both the server and the
    // client.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::WsServer server;
    std::shared_ptr<ConnConfig> config = std::make_shared<ConnConfig>();
    std::shared_ptr<ConnClient> client;
    std::vector<std::string> events, messages;
    std::function<void(const std::string&)> onMessage;
};

// The temporary server takes a port and gives it up when the function returns, which leaves an
// address where a connection attempt is refused.
uint16_t ClosedPort() {
    sandbox::WsServer gone;
    return gone.Port();
}

}  // namespace

TEST(ConnExtensionTest, ParametersMergeIntoTheUrlQuery) {
    struct Case {
        std::string url;
        ParamMap params;
        std::string expected;
    };
    // New keys go to the end and existing keys get their value replaced in place, so {y=3, x=2} on
    // "x=1&y=2" gives "x=2&y=3". The query is decoded and encoded again: a space becomes "+", "&"
    // becomes "%26" and UTF-8 bytes become lower-case hex. A fragment stays behind the query and a
    // missing path becomes "/". In the last case "flag" has no "=" and is dropped, and "e=f=g"
    // keeps only "f".
    std::vector<Case> cases = {
        {"ws://h:1/p?x=1", Params({{"k", "v"}}), "ws://h:1/p?x=1&k=v"},
        {"ws://h:1/p?x=1", Params({{"k", "v"}, {"reconnect", "1"}}), "ws://h:1/p?x=1&k=v&reconnect=1"},
        {"ws://h:1/p?x=1&y=2", Params({{"y", "3"}, {"x", "2"}}), "ws://h:1/p?x=2&y=3"},
        {"ws://h:1/p?x=1#frag", Params({{"v", "a b&c"}}), "ws://h:1/p?x=1&v=a+b%26c#frag"},
        {"ws://h:1", Params({{"n", "\xc3\xa9"}}), "ws://h:1/?n=%c3%a9"},
        {"ws://h:1/p?a%2bb=c+d&flag&e=f=g", Params({}), "ws://h:1/p?a%2bb=c+d&e=f"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConnExtension::AddParams(c.url, c.params), c.expected) << c.url;
    EXPECT_EQ(ConnExtension::AddParams("ws://h:1/p?x=1", std::nullopt), "ws://h:1/p?x=1");
    // A key that occurs twice in the URL itself is refused, even with no parameters to add.
    EXPECT_THROW(ConnExtension::AddParams("ws://h:1/p?x=1&x=2", Params({})), engine::ArgumentException);
    EXPECT_THROW(ConnExtension::AddParams(std::nullopt, Params({})), engine::ArgumentNullException);
    // Leading question marks are skipped, however many there are here, and "+" reads as a space.
    EXPECT_EQ(ConnExtension::ParseQueryString("??a=1&b=x+y").Get("b"), "x y");
}

TEST_F(ConnClientTest, HandshakeCarriesQueryHeadersAndTheReconnectTag) {
    config->URL = server.Url("/ws?x=1");
    config->Param = Params({{"k", "a b&c"}});
    // The server turns down a handshake without this header value, so reaching the open state
    // already shows that `AppId` was sent.
    server.RequireHeader("appId", "app-7");
    Connect();
    // No frame has run since `Connect`, so the attempt cannot have finished yet.
    EXPECT_EQ(client->State(), ConnStates::Connecting);
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(events, (std::vector<std::string>{"open"}));
    auto first = server.Connections().at(0);
    EXPECT_EQ(first.target, "/ws?x=1&k=a+b%26c");
    EXPECT_EQ(first.Header("appid"), "app-7");
    EXPECT_EQ(first.Header("cookie"), "Basic-Info=dev=1");
    EXPECT_FALSE(client->HasReconnectedTag());

    // The connection ends without a close frame. 1006 is the code WebSocket reserves for that
    // case; it is reported locally and not sent by the peer.
    server.DropAll();
    ASSERT_TRUE(WaitCloseEvent());
    EXPECT_EQ(events, (std::vector<std::string>{"open", "error:Abnormal", "close:1006"}));
    auto reconnect = client->Reconnect(1, false);
    EXPECT_EQ(client->State(), ConnStates::Reconnecting);
    ASSERT_TRUE(PumpUntil([&] { return reconnect.IsCompleted(); }));
    EXPECT_TRUE(reconnect.GetResult());
    EXPECT_TRUE(client->HasReconnectedTag());
    // The tag is added after the configured parameters for this attempt.
    EXPECT_EQ(server.Connections().at(1).target, "/ws?x=1&k=a+b%26c&reconnect=1");
    EXPECT_EQ(config->Param->Count(), 1);  // Param itself is not changed
}

TEST_F(ConnClientTest, RefusedHandshakeAndUnreachableNetworkReportFailures) {
    // The client sends "app-7", so the server refuses the handshake.
    server.RequireHeader("appId", "other");
    Connect();
    ASSERT_TRUE(WaitCloseEvent());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].rfind("error:", 0), 0u);
    EXPECT_EQ(events[1], "close:1006");

    events.clear();
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    Connect();  // fails inside Conn
    // Without a network the attempt ends before `Connect` returns. It reports one error and no
    // close event, unlike the refused handshake above.
    EXPECT_EQ(events, (std::vector<std::string>{"error:no internet connection"}));
    EXPECT_EQ(client->State(), ConnStates::Closed);
}

// The sanitizer run's leak check sees an attempt left waiting (its coroutine frame and source).
TEST_F(ConnClientTest, AClientDroppedWhileOpeningEndsItsAttemptAndReportsNothing) {
    for (const bool opened : {false, true}) {
        events.clear();
        Connect();
        if (opened) ASSERT_TRUE(WaitOpen());
        // Counted after the optional wait, so the "open" event of the second round is not mistaken
        // for a late callback.
        const size_t before = events.size();
        client.reset();
        for (int i = 0; i < 3; ++i) player.Tick(0.05f);
        EXPECT_EQ(events.size(), before) << (opened ? "open" : "opening");
    }
}

TEST_F(ConnClientTest, MessagesAreDeliveredOnlyInsideTheDispatch) {
    Connect();
    ASSERT_TRUE(WaitOpen());
    for (const char* text : {"one", "two", "three"}) server.SendRaw(text);
    // `PumpUntil` would dispatch the queue on every frame, so this loop ticks the player alone and
    // watches the queue length instead.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client->Websocket()->QueuedMessageCount() < 3 && std::chrono::steady_clock::now() < deadline) player.Tick(0.01f);
    EXPECT_TRUE(messages.empty());  // frames ran, but nobody dispatched
    client->DispatchMessageQueue();
    EXPECT_EQ(messages, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(ConnClientTest, CloseCodesFromTheServer) {
    struct Case {
        uint16_t code;
        std::vector<std::string> events;
    };
    // 1011 is passed on with an error, 1000 is a normal end and brings no error, and 4000, a code
    // unknown to the client, is reported as Undefined with 1004.
    for (const Case& c : {Case{1011, {"error:ServerError", "close:1011"}}, Case{1000, {"close:1000"}},
                          Case{4000, {"error:Undefined", "close:1004"}}}) {
        events.clear();
        Connect();
        ASSERT_TRUE(WaitOpen());
        // Drops the "open" event so that the comparison below sees the closing alone.
        events.clear();
        server.CloseAll(c.code);
        ASSERT_TRUE(WaitCloseEvent());
        EXPECT_EQ(events, c.events) << c.code;
    }
    engine::LogCapture log;
    client->Send("late");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "You are trying to send message when connection is not open, state: Closed"));
}

TEST_F(ConnClientTest, AwaitSendPairsRepliesByEventAndTimesOut) {
    // Replies are not matched by the client itself: the message callback has to pass them to
    // `PushAwait` under the event name that `AwaitSend` was given.
    onMessage = [this](const std::string& bytes) {
        ws_proto::Resp resp;
        if (resp.ParseFromString(bytes) && resp.has_pushdata()) client->PushAwait(resp.pushdata().event(), bytes);
    };
    Connect();
    ASSERT_TRUE(WaitOpen());
    ws_proto::Req req;
    req.set_identifier(1003);
    req.mutable_sendmsgreq()->set_event("shop.order.create");
    req.mutable_sendmsgreq()->set_data("payload");
    auto reply = client->AwaitSend("shop.order.create", req.SerializeAsString());
    // Frames of zero length keep the time-out from running, so the wait can end only with the
    // reply.
    ASSERT_TRUE(PumpUntil([&] { return reply.IsCompleted(); }));
    auto bytes = reply.GetResult();
    ASSERT_TRUE(bytes.has_value());
    ws_proto::Resp resp;
    ASSERT_TRUE(resp.ParseFromString(*bytes));
    EXPECT_EQ(resp.pushdata().data(), "payload");

    // Unanswered: none once the time-out has passed on the game clock.
    server.SetAnswerEvents(false);
    double start = engine::Time::GameTime();
    auto lost = client->AwaitSend("quiet", req.SerializeAsString(), 1.0f);
    ASSERT_TRUE(PumpUntil([&] { return lost.IsCompleted(); }, 0.05f));
    EXPECT_FALSE(lost.GetResult().has_value());
    // The tolerance leaves room for two frames of 0.05 s: the time-out is noticed on a frame, not
    // at the exact moment.
    EXPECT_NEAR(engine::Time::GameTime() - start, 1.0, 0.11);

    // A second waiter on the same event outlives the first one's time-out.
    auto first = client->AwaitSend("dup", "a", 1.0f);
    // Both calls wait on "dup". After 1 s the first ends without a value and must remove only
    // itself, leaving one waiter for the answer pushed below.
    auto second = client->AwaitSend("dup", "b", 3.0f);
    ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted(); }, 0.05f));
    EXPECT_FALSE(first.GetResult().has_value());
    EXPECT_EQ(client->PendingAwaitCount(), 1u);
    client->PushAwait("dup", "answer");
    // `PushAwait` completes the waiter directly; no frame runs in between.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.GetResult(), "answer");
    client->PushAwait("nobody", "x");  // no waiter: nothing happens

    client->Close();
    // On a closed client the call completes at once without a value rather than waiting for its
    // time-out.
    auto closed = client->AwaitSend("shop.order.create", "x");
    EXPECT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(closed.GetResult().has_value());
}

TEST_F(ConnClientTest, ReconnectLoopWaitsOnTheGameClock) {
    config->URL = "ws://127.0.0.1:" + std::to_string(ClosedPort()) + "/ws";
    std::vector<double> attempts;
    // The loop offers no callback per attempt, so its log line is used to note the game time of
    // each one.
    int sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
        if (e.text.rfind("Reconnect......", 0) == 0) attempts.push_back(engine::Time::GameTime());
    });
    Connect();
    ASSERT_TRUE(WaitCloseEvent());
    auto one = client->Reconnect(1, false);
    ASSERT_TRUE(PumpUntil([&] { return one.IsCompleted(); }));
    EXPECT_FALSE(one.GetResult());
    EXPECT_EQ(attempts.size(), 1u);

    attempts.clear();
    auto loop = client->Reconnect(5, false);
    // The four waits between five attempts are 3 + 3 + 8 + 18 = 32 s, so 40 s cover the whole
    // loop.
    RunFor(40);
    ASSERT_TRUE(loop.IsCompleted());
    EXPECT_FALSE(loop.GetResult());
    ASSERT_EQ(attempts.size(), 5u);
    std::vector<double> waits = {3, 3, 8, 18};
    for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(attempts[i + 1] - attempts[i], waits[i], 0.06) << i;

    // Close during a wait ends it at once: no further attempt.
    attempts.clear();
    auto stopped = client->Reconnect(5, false);
    // One second falls after the first attempt and inside the 3 s wait that follows it.
    RunFor(1);
    client->Close();
    PumpUntil([&] { return stopped.IsCompleted(); }, 0.05f);
    ASSERT_TRUE(stopped.IsCompleted());
    EXPECT_FALSE(stopped.GetResult());
    EXPECT_EQ(attempts.size(), 1u);
    // The sink refers to the local `attempts`, so it has to be removed before the function
    // returns.
    engine::Log::RemoveSink(sink);
}

TEST_F(ConnClientTest, AutomaticReconnectionAfterADroppedConnection) {
    auto shared = std::make_shared<AutoReconnectConfig>();
    int starts = 0;
    double started = 0;
    shared->StartReconnectAction = [&] {
        ++starts;
        started = engine::Time::GameTime();
    };
    config->AutoReconnectConfig = shared;
    Connect();
    ASSERT_TRUE(WaitOpen());
    double dropped = 0;
    server.DropAll();
    ASSERT_TRUE(PumpUntil([&] { return client->State() == ConnStates::Closed; }));
    dropped = engine::Time::GameTime();
    // The first automatic attempt is due 1.5 s after the drop: at 1.4 s nothing has started, and
    // at 1.4 + 0.2 = 1.6 s it has.
    RunFor(1.4);
    EXPECT_EQ(starts, 0);
    RunFor(0.2);
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(PumpUntil([&] { return client->State() == ConnStates::Open; }));
    EXPECT_NEAR(started - dropped, 1.5, 0.06);
    EXPECT_EQ(server.Connections().back().Query(), "reconnect=1");
    EXPECT_FALSE(client->IsAutoReconnecting());  // cleared by the open

    // A manual close switches off this client only: a second client on the same settings
    // still reconnects by itself.
    auto first = client;
    first->Close();
    EXPECT_TRUE(shared->isEnable);
    Connect();
    ASSERT_TRUE(WaitOpen());
    server.DropAll();
    ASSERT_TRUE(PumpUntil([&] { return client->State() == ConnStates::Closed; }));
    RunFor(1.6);
    // Both clients share this counter. It was 1 before the second drop, so the closed client has
    // added nothing.
    EXPECT_EQ(starts, 2);
    ASSERT_TRUE(PumpUntil([&] { return client->State() == ConnStates::Open; }));
    EXPECT_EQ(first->State(), ConnStates::Closing);
}

TEST_F(ConnClientTest, AutomaticReconnectionKeepsTryingUntilTheServerIsBack) {
    auto shared = std::make_shared<AutoReconnectConfig>();
    std::vector<double> starts;
    int fails = 0;
    shared->StartReconnectAction = [&] { starts.push_back(engine::Time::GameTime()); };
    shared->ReconnectFailAction = [&] { ++fails; };
    config->AutoReconnectConfig = shared;
    Connect();
    ASSERT_TRUE(WaitOpen());
    // Unlike `DropAll`, this also takes the listener away, so attempts are refused until
    // `Restart`.
    server.Stop();
    ASSERT_TRUE(WaitCloseEvent());
    double down = engine::Time::GameTime();
    RunFor(5.0);  // attempts 1.5 s after the drop and 3 s after the first failure: both refused
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(client->State(), ConnStates::Closed);
    EXPECT_FALSE(client->IsAutoReconnecting());  // the failure was reported; the next wait runs
    // Each wait is 1.5 s longer than the one before. The attempts fall 1.5, 4.5 and 9.0 s after
    // the drop, so the server returns at 5.0 s, between the second and the third, and the next run
    // lasts until 9.6 s.
    server.Restart();
    RunFor(4.6);  // the third attempt, 4.5 s after the second failure, finds the server back
    ASSERT_TRUE(PumpUntil([&] { return client->State() == ConnStates::Open; }));
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0] - down, 1.5, 0.06);
    EXPECT_NEAR(starts[1] - starts[0], 3.0, 0.06);
    EXPECT_NEAR(starts[2] - starts[1], 4.5, 0.06);
    // A single refused attempt does not call the fail action; it is kept for giving up altogether.
    EXPECT_EQ(fails, 0);
    EXPECT_FALSE(client->IsAutoReconnecting());
    // A successful open sets the count back, so a later drop starts again with the shortest wait.
    EXPECT_EQ(client->GetAutoReconnect()->ReconnectAttempts(), 0);
    EXPECT_EQ(server.Connections().back().Query(), "reconnect=1");
    // Muted attempts tell the owner nothing but their close.
    EXPECT_EQ(events, (std::vector<std::string>{"open", "error:Abnormal", "close:1006", "close:1006", "close:1006", "open"}));
}

TEST_F(ConnClientTest, AutomaticReconnectionGivesUpOnceAfterTheConfiguredAttempts) {
    auto shared = std::make_shared<AutoReconnectConfig>();
    shared->maxReconnectAttempts = 4;
    // Wait number n lasts n times this value, so four attempts need 10 s and the 15 s below are
    // enough.
    shared->waitTime = 1.0f;
    std::vector<double> starts, fails;
    shared->StartReconnectAction = [&] { starts.push_back(engine::Time::GameTime()); };
    shared->ReconnectFailAction = [&] { fails.push_back(engine::Time::GameTime()); };
    config->AutoReconnectConfig = shared;
    Connect();
    ASSERT_TRUE(WaitOpen());
    server.Stop();
    ASSERT_TRUE(WaitCloseEvent());
    double previous = engine::Time::GameTime();
    RunFor(15);  // 1 + 2 + 3 + 4 s of waits
    ASSERT_EQ(starts.size(), 4u);
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - previous, double(i + 1), 0.06) << i;
        // Attempts take no game time under `RunFor`, so the next wait can be measured from this
        // start.
        previous = starts[i];
    }
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_NEAR(fails[0], starts.back(), 0.06);  // when the last attempt failed
    // A further 30 s without a start or a second failure call shows that giving up is final.
    RunFor(30);
    EXPECT_EQ(starts.size(), 4u);
    EXPECT_EQ(fails.size(), 1u);
    EXPECT_EQ(client->State(), ConnStates::Closed);
}

TEST_F(ConnClientTest, AFullReceiveBacklogClosesWithAnErrorAndReconnects) {
    config->AutoReconnectConfig = std::make_shared<AutoReconnectConfig>();
    // Ten messages of 1000 bytes reach the bound exactly and are still accepted; the eleventh
    // makes 11000.
    config->MaxReceiveBacklogBytes = 10000;
    Connect();
    ASSERT_TRUE(WaitOpen());
    for (int i = 0; i < 40; ++i) {
        std::string message = std::to_string(i);
        // The number followed by dots fills 1000 bytes; the text before the first dot later gives
        // the order back.
        message.resize(1000, '.');
        server.SendRaw(message);
    }
    // Frames run but nobody dispatches: the eleventh message takes the backlog over the bound.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // `PumpUntil` would empty the backlog, so the player is ticked alone. Zero-length frames also
    // keep the automatic reconnect from starting before the closed state is checked.
    while ((events.empty() || events.back().rfind("close:", 0) != 0) && std::chrono::steady_clock::now() < deadline)
        player.Tick(0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], "error:receive backlog over 10000 bytes: messages are not being dispatched, connection closed");
    EXPECT_EQ(events[2], "close:1008");
    EXPECT_EQ(client->State(), ConnStates::Closed);
    // What was queued is still delivered, in order.
    client->DispatchMessageQueue();
    // The message that broke the bound is still in the queue, hence eleven and not ten.
    ASSERT_EQ(messages.size(), 11u);
    for (size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i].substr(0, messages[i].find('.')), std::to_string(i));
    // The reconnect path takes over.
    RunFor(1.6);
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(server.Connections().back().Query(), "reconnect=1");
}

TEST_F(ConnClientTest, ReliableSenderKeepsUnacknowledgedMessagesInOrder) {
    Connect();
    ASSERT_TRUE(WaitOpen());
    auto frame = [](int i) {
        ws_proto::Req req;
        req.set_identifier(5000 + i);
        return req.SerializeAsString();
    };
    ReliableSender sender;
    sender.Client = client;
    sender.Resend();  // nothing queued: nothing sent
    // Id 0 marks a message that is sent without being kept for resending, so it is missing from
    // the count of 2 below.
    sender.Send(0, frame(0));
    int a = sender.IncrId(), b = sender.IncrId();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    sender.Send(a, frame(1));
    sender.Send(b, frame(2));
    EXPECT_EQ(sender.PendingCount(), 2u);
    // Acknowledgements count only for the oldest kept message. Here that is `a`, so `b` stays
    // queued and can be acknowledged only after it.
    sender.OnAck(b);  // not the head: ignored
    EXPECT_EQ(sender.PendingCount(), 2u);
    sender.OnAck(a);
    // Only `b` is left, so it goes out a second time and stays queued until its own
    // acknowledgement.
    sender.Resend();
    EXPECT_EQ(sender.PendingCount(), 1u);
    // Three sends and one resend make four frames; the identifiers below show the repeated 5002 at
    // the end.
    ASSERT_TRUE(PumpUntil([&] { return server.ReceivedCount() >= 4; }));
    std::vector<int> ids;
    for (const auto& req : server.Received()) ids.push_back(req.identifier());
    EXPECT_EQ(ids, (std::vector<int>{5000, 5001, 5002, 5002}));
}
