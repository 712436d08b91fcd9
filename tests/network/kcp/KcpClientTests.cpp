// Session scenarios against the sandbox KCP peer on 127.0.0.1. The frame loop runs on a manual
// clock (game time: reply time-outs, reconnect delays); the connect and ping time-outs count real
// milliseconds on the run thread, so those tests use short ones and poll with a deadline.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/tasks/Task.h"
#include "network/client/AutoReconnect.h"
#include "network/client/AutoReconnectConfig.h"
#include "network/kcp/KcpClient.h"
#include "network/kcp/KcpNetWorkService.h"
#include "network/kcp/ThreadMediator.h"
#include "proto/protocol/kcp.pb.h"
#include "sandbox/kcp/KcpPeer.h"

using namespace Vantor::Framework::Network::Kcp;
using Vantor::Framework::Network::Client::AutoReconnectConfig;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes LoginCookie() {
    protocol::LoginInfo login;
    login.set_token("token-123");
    (*login.mutable_header())["appId"] = "app";
    (*login.mutable_header())["Basic-Info"] = "info";
    std::string s = login.SerializeAsString();
    return Bytes(s.begin(), s.end());
}

class KcpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ThreadMediator::RunPending();
        ThreadMediator::Setup();
        config = KcpConfig::GameDefaults("127.0.0.1", peer.Port(), LoginCookie());
    }
    void TearDown() override {
        client.reset();
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    void MakeClient() {
        client = std::make_unique<KcpClient>(config);
        client->OnOpen = [this] {
            ++opens;
            openThread = std::this_thread::get_id();
        };
        client->OnError = [this](KcpErrorCode code, const std::string& msg) {
            errors.emplace_back(code, msg);
            errorTimes.push_back(engine::Time::GameTime());
        };
        client->OnClose = [this](KcpConnectErrorCode code, const std::string& msg) { closes.emplace_back(code, msg); };
        client->OnMessage = [this](const Bytes& body) { messages.push_back(body); };
        client->PongCallback = [this](double rtt) { pongs.push_back(rtt); };
    }

    // Ticks 20 ms frames until `done`, for at most `seconds` of real time.
    template <class Done>
    bool Until(Done done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool ConnectAndOpen() {
        MakeClient();
        client->Connect();
        return Until([&] { return opens > 0; });
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::KcpPeer peer;
    std::shared_ptr<KcpConfig> config;
    std::unique_ptr<KcpClient> client;
    int opens = 0;
    std::thread::id openThread;
    std::vector<std::pair<KcpErrorCode, std::string>> errors;
    std::vector<double> errorTimes;
    std::vector<std::pair<KcpConnectErrorCode, std::string>> closes;
    std::vector<Bytes> messages;
    std::vector<double> pongs;
};

}  // namespace

TEST_F(KcpClientTest, ConnectSendsTheSessionPacketAndOpensOnTheMainThread) {
    MakeClient();
    EXPECT_EQ(client->State(), KcpStates::None);
    client->Connect();
    // The acknowledgement is handled on the run thread; OnOpen waits for the mediator's drain.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client->State() != KcpStates::Connected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(client->State(), KcpStates::Connected);
    EXPECT_EQ(opens, 0);
    player.Tick(0.02f);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(openThread, std::this_thread::get_id());
    EXPECT_TRUE(client->IsRunning());
    EXPECT_FALSE(client->HasReconnectedTag());
    EXPECT_EQ(client->ConnectIp().to_string(), "127.0.0.1");

    auto sessions = peer.Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].conv, client->Conv());
    EXPECT_EQ(sessions[0].header, (Bytes{0, 0, 0}));
    EXPECT_EQ(sessions[0].cookie, *config->Cookie);
    protocol::LoginInfo login;
    ASSERT_TRUE(login.ParseFromArray(sessions[0].cookie.data(), int(sessions[0].cookie.size())));
    EXPECT_EQ(login.token(), "token-123");
    EXPECT_EQ(login.header().at("Basic-Info"), "info");
    EXPECT_EQ(client->ConnectProcessCode(), 105);
}

TEST_F(KcpClientTest, DataIsEchoedWithTheHeaderCutOrPaddedToThreeBytes) {
    ASSERT_TRUE(ConnectAndOpen());
    EXPECT_TRUE(client->SendData({1, 2, 3}, {9, 8, 7, 6, 5}));
    EXPECT_TRUE(client->SendData({4}));
    EXPECT_TRUE(client->SendData({}, {1}));
    ASSERT_TRUE(Until([&] { return messages.size() >= 3; }));
    EXPECT_EQ(messages[0], (Bytes{1, 2, 3}));
    EXPECT_EQ(messages[1], (Bytes{4}));
    EXPECT_TRUE(messages[2].empty());
    auto seen = peer.Messages();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].header, (Bytes{9, 8, 7}));
    EXPECT_EQ(seen[1].header, (Bytes{0, 0, 0}));
    EXPECT_EQ(seen[2].header, (Bytes{1, 0, 0}));

    // A large message travels in many segments and arrives whole.
    Bytes big(100000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    EXPECT_TRUE(client->SendData(big));
    ASSERT_TRUE(Until([&] { return messages.size() >= 4; }));
    EXPECT_EQ(messages[3], big);
}

TEST_F(KcpClientTest, PingIsAnsweredWithAPongAndItsRoundTrip) {
    ASSERT_TRUE(ConnectAndOpen());
    // The first cycle after connecting sends a ping at once.
    ASSERT_TRUE(Until([&] { return !pongs.empty(); }, 1.5));
    EXPECT_GE(pongs[0], 0.0);
    EXPECT_LT(pongs[0], 1000.0);
    EXPECT_GE(peer.Pings(), 1);
}

TEST_F(KcpClientTest, ShortMessageEndsTheRunLoopAsARunFailure) {
    ASSERT_TRUE(ConnectAndOpen());
    peer.SendRaw(client->Conv(), {3, 0});  // op and one header byte of three
    ASSERT_TRUE(Until([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].first, KcpErrorCode::RunException);
    EXPECT_EQ(errors[0].second, "no more readable bytes");
    EXPECT_EQ(client->State(), KcpStates::Closed);
    EXPECT_EQ(client->ConnectProcessCode(), 107);
}

TEST_F(KcpClientTest, SendWhileConnectingIsRefusedWithTheWarning) {
    peer.SetAnswerSessions(false);
    MakeClient();
    client->Connect();
    ASSERT_TRUE(Until([&] { return client->State() == KcpStates::Connecting; }));
    engine::LogCapture log;
    EXPECT_FALSE(client->SendData({1, 2}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "You are trying to send message when connection is not open, state: Connecting"));
    auto reply = client->AwaitSend("evt", {1}, {}, 5);
    EXPECT_TRUE(reply.IsCompleted());
    EXPECT_FALSE(reply.GetResult().has_value());
    EXPECT_TRUE(peer.Messages().empty());
}

TEST_F(KcpClientTest, EstablishTimeoutClosesAndALaterConnectStillWorks) {
    config->Timeout = 300;
    peer.SetAnswerSessions(false);
    MakeClient();
    client->Connect();
    ASSERT_TRUE(Until([&] { return !closes.empty(); }));
    EXPECT_EQ(closes[0].first, KcpConnectErrorCode::ConnectTimeout);
    EXPECT_EQ(closes[0].second, "Establish Timeout:");
    EXPECT_EQ(client->State(), KcpStates::Closed);
    EXPECT_EQ(opens, 0);

    // The time-out cancelled that attempt only: the same client connects again.
    peer.SetAnswerSessions(true);
    client->Connect();
    ASSERT_TRUE(Until([&] { return opens == 1; }));
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(KcpClientTest, NoNetworkClosesWithNoNetAndConnectsOnceItIsBack) {
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    MakeClient();
    client->Connect();
    ASSERT_TRUE(Until([&] { return !closes.empty(); }));
    EXPECT_EQ(closes[0].first, KcpConnectErrorCode::NotReachable);
    EXPECT_EQ(closes[0].second, "no_net");
    EXPECT_EQ(client->State(), KcpStates::Closed);
    EXPECT_TRUE(peer.Sessions().empty());

    engine::Reachability::Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    client->Connect();
    ASSERT_TRUE(Until([&] { return opens == 1; }));
}

TEST_F(KcpClientTest, UnresolvedHostClosesWithHostParseError) {
    config->Host = "no-such-host.invalid";
    MakeClient();
    client->Connect();
    ASSERT_TRUE(Until([&] { return !closes.empty(); }));
    EXPECT_EQ(closes[0].first, KcpConnectErrorCode::HostParseError);
    EXPECT_EQ(closes[0].second, "Failed to resolve host no-such-host.invalid");
    EXPECT_EQ(client->ConnectProcessCode(), 102);
}

TEST_F(KcpClientTest, CloseAfterAnErrorClosesTheSocketAndReportsOnce) {
    config->Timeout = 600;
    config->PingSendInterval = 50;
    ASSERT_TRUE(ConnectAndOpen());
    peer.SetSilent(true);
    ASSERT_TRUE(Until([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].first, KcpErrorCode::PingTimeout);
    EXPECT_EQ(errors[0].second, "Ping Timeout");
    EXPECT_EQ(client->State(), KcpStates::Closed);
    EXPECT_TRUE(client->NetWorkService().HasSocket());  // an error alone keeps the socket

    client->Close();
    ASSERT_TRUE(Until([&] { return !closes.empty(); }));
    EXPECT_EQ(closes[0].first, KcpConnectErrorCode::Normal);
    EXPECT_EQ(closes[0].second, "");
    EXPECT_FALSE(client->NetWorkService().HasSocket());
    client->Close();  // closing a closed client reports nothing more
    player.Tick(0.02f);
    player.Tick(0.02f);
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(KcpClientTest, OversizedMessageIsRefusedWithAnError) {
    ASSERT_TRUE(ConnectAndOpen());
    engine::LogCapture log;
    EXPECT_FALSE(client->SendData(Bytes(size_t(client->MaxDataSize()) + 1, 1)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "exceeds the limit"));
    EXPECT_TRUE(client->SendData(Bytes(size_t(client->MaxDataSize()), 1)));
    ASSERT_TRUE(Until([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].size(), size_t(client->MaxDataSize()));
}

TEST_F(KcpClientTest, AwaitSendIsCompletedByPushAwaitOrEndsByItsTimeout) {
    ASSERT_TRUE(ConnectAndOpen());
    client->OnMessage = [this](const Bytes& body) {
        if (!body.empty() && body[0] == 'r') client->PushAwait("shop.buy", body);
    };
    auto reply = client->AwaitSend("shop.buy", {'r', 1}, {}, 5);
    ASSERT_TRUE(Until([&] { return reply.IsCompleted(); }));
    ASSERT_TRUE(reply.GetResult().has_value());
    EXPECT_EQ(*reply.GetResult(), (Bytes{'r', 1}));

    // Twice with one name: the first never completes by reply and ends by its time-out.
    peer.SetDataHandler([](sandbox::KcpPeer&, const sandbox::KcpPeer::DataMessage&) {});
    auto first = client->AwaitSend("same", {'x'}, {}, 2);
    auto second = client->AwaitSend("same", {'x'}, {}, 10);
    client->PushAwait("same", {7});
    ASSERT_TRUE(Until([&] { return second.IsCompleted(); }));
    EXPECT_EQ(*second.GetResult(), (Bytes{7}));
    double start = engine::Time::GameTime();
    ASSERT_TRUE(Until([&] { return first.IsCompleted(); }));
    EXPECT_FALSE(first.GetResult().has_value());
    EXPECT_NEAR(engine::Time::GameTime() - start, 2.0, 0.05);
}

TEST_F(KcpClientTest, PingTimeoutLeadsToMutedReconnectsWithGrowingWaitsThenGivesUp) {
    config->Timeout = 600;
    config->PingSendInterval = 50;
    config->ConnectFunc = [](const Bytes& body) { return body == Bytes{'o', 'k'}; };
    auto reconnect = std::make_shared<AutoReconnectConfig>();
    std::vector<double> starts;
    int gaveUp = 0;
    reconnect->StartReconnectAction = [&] { starts.push_back(engine::Time::GameTime()); };
    reconnect->ReconnectFailAction = [&] { ++gaveUp; };
    config->SetAutoReconnectConfig(reconnect);
    peer.SetAnswerSessions(true, {'o', 'k'});
    ASSERT_TRUE(ConnectAndOpen());
    uint32_t firstConv = client->Conv();

    // The server falls silent: the ping time-out is reported and a muted reconnect follows.
    peer.SetSilent(true);
    ASSERT_TRUE(Until([&] { return errors.size() == 1; }));
    EXPECT_EQ(errors[0].first, KcpErrorCode::PingTimeout);
    // From now on the server rejects every session with an acknowledgement ConnectFunc refuses.
    peer.SetAnswerSessions(true, {'n', 'o'});
    peer.SetSilent(false);

    ASSERT_TRUE(Until([&] { return gaveUp > 0; }, 20));
    ASSERT_EQ(starts.size(), 5u);
    ASSERT_EQ(errors.size(), 6u);  // the ping time-out and five refused acknowledgements
    const double expected[] = {1.5, 3.0, 4.5, 6.0, 7.5};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(starts[i] - errorTimes[i], expected[i], 0.045) << i;
        EXPECT_EQ(errors[i + 1].first, KcpErrorCode::ConnectFailed);
        EXPECT_EQ(errors[i + 1].second, "Connect Ack Error");
    }
    EXPECT_TRUE(client->HasReconnectedTag());
    EXPECT_TRUE(closes.empty());  // muted reconnects after an error report no close

    // Every attempt was a new conversation.
    auto convs = peer.Conversations();
    ASSERT_EQ(convs.size(), 6u);
    EXPECT_EQ(convs[0], firstConv);
    for (size_t i = 1; i < convs.size(); ++i) EXPECT_NE(convs[i], convs[i - 1]);
    EXPECT_EQ(opens, 1);
}

TEST_F(KcpClientTest, MutedReconnectAfterPingTimeoutOpensANewConversation) {
    config->Timeout = 600;
    config->PingSendInterval = 50;
    auto reconnect = std::make_shared<AutoReconnectConfig>();
    config->SetAutoReconnectConfig(reconnect);
    ASSERT_TRUE(ConnectAndOpen());
    uint32_t firstConv = client->Conv();
    peer.SetSilent(true);
    ASSERT_TRUE(Until([&] { return errors.size() == 1; }));
    peer.SetSilent(false);
    ASSERT_TRUE(Until([&] { return opens == 2; }));
    EXPECT_NE(client->Conv(), firstConv);
    EXPECT_EQ(client->State(), KcpStates::Connected);
    EXPECT_FALSE(client->IsAutoReconnecting());
    EXPECT_TRUE(client->HasReconnectedTag());
    auto sessions = peer.Sessions();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[1].conv, client->Conv());
    EXPECT_EQ(sessions[1].cookie, *config->Cookie);
    EXPECT_TRUE(client->SendData({5}));
    ASSERT_TRUE(Until([&] { return !messages.empty(); }));
}

TEST_F(KcpClientTest, ManualReconnectWaitsGrowByTheStep) {
    config->Timeout = 600;
    config->PingSendInterval = 50;
    config->SetDefaultWaitTime(3.0f);
    config->SetNextWaitTimeStep(5.0f);
    ASSERT_TRUE(ConnectAndOpen());
    peer.SetSilent(true);
    ASSERT_TRUE(Until([&] { return errors.size() == 1; }));

    std::vector<std::pair<double, uint32_t>> convs;
    auto watch = [&] {
        if (convs.empty() || convs.back().second != client->Conv())
            convs.emplace_back(engine::Time::GameTime(), client->Conv());
    };
    engine::LogCapture log;
    watch();  // the broken session's conversation; each attempt's connect step makes a new one
    auto result = client->Reconnect(4, false);
    ASSERT_TRUE(Until(
        [&] {
            watch();
            return result.IsCompleted();
        },
        20));
    EXPECT_FALSE(result.GetResult());
    EXPECT_TRUE(log.Contains("Reconnect......1"));
    EXPECT_TRUE(log.Contains("Reconnect......4"));
    ASSERT_EQ(convs.size(), 5u);
    const double waits[] = {3, 3, 8};
    // Each wait starts once the previous connect step has finished, a frame or two after it began.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_GE(convs[i + 1].first - convs[i].first, waits[i - 1] - 0.001) << i;
        EXPECT_LE(convs[i + 1].first - convs[i].first, waits[i - 1] + 0.5) << i;
    }
}

TEST_F(KcpClientTest, EmptyMessageDoesNotStallTheMessagesBehindIt) {
    ASSERT_TRUE(ConnectAndOpen());
    peer.Send(client->Conv(), {1});
    peer.SendEmpty(client->Conv());
    peer.Send(client->Conv(), {2});
    ASSERT_TRUE(Until([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[0], (Bytes{1}));
    EXPECT_EQ(messages[1], (Bytes{2}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(client->State(), KcpStates::Connected);
}

TEST_F(KcpClientTest, OnlyTheFirstConnectedAnswerOpens) {
    ASSERT_TRUE(ConnectAndOpen());
    for (int i = 0; i < 3; ++i) peer.SendRaw(client->Conv(), {2, 0, 0, 0});
    EXPECT_TRUE(client->SendData({7}));
    ASSERT_TRUE(Until([&] { return messages.size() == 1; }));  // the answers came before the echo
    EXPECT_EQ(opens, 1);
}

TEST_F(KcpClientTest, ConnectAfterCloseOpensANewConversationOnARestartedServer) {
    auto server = std::make_unique<sandbox::KcpPeer>();
    const uint16_t port = server->Port();
    config->Port = port;
    ASSERT_TRUE(ConnectAndOpen());
    const uint32_t firstConv = client->Conv();
    EXPECT_TRUE(client->SendData({1}));
    ASSERT_TRUE(Until([&] { return messages.size() == 1; }));
    client->Close();
    ASSERT_TRUE(Until([&] { return closes.size() == 1; }));

    server.reset();
    server = std::make_unique<sandbox::KcpPeer>("127.0.0.1", port);
    client->Connect();
    ASSERT_TRUE(Until([&] { return opens == 2; }));
    EXPECT_NE(client->Conv(), firstConv);
    ASSERT_EQ(server->Sessions().size(), 1u);
    EXPECT_EQ(server->Sessions()[0].conv, client->Conv());
    EXPECT_TRUE(client->SendData({2}));
    ASSERT_TRUE(Until([&] { return messages.size() == 2; }));
}

TEST_F(KcpClientTest, ReceiveBacklogBeyondItsBoundEndsTheSessionWithAnError) {
    config->MaxReceiveBacklogBytes = 5000;
    config->SetAutoReconnectConfig(std::make_shared<AutoReconnectConfig>());
    ASSERT_TRUE(ConnectAndOpen());
    // The main thread dispatches nothing while the server sends 10 x 1000 bytes.
    for (int i = 0; i < 10; ++i) peer.Send(client->Conv(), Bytes(1000, uint8_t(i)));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client->State() == KcpStates::Connected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(client->State(), KcpStates::Closed);
    EXPECT_LE(client->ReceiveBacklogBytes(), 5000);
    ASSERT_TRUE(Until([&] { return !errors.empty(); }));
    // What was accepted is delivered, in order, before the error that says why the rest was not.
    ASSERT_EQ(messages.size(), 5u);
    for (size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i], Bytes(1000, uint8_t(i)));
    EXPECT_EQ(errors[0].first, KcpErrorCode::RunException);
    EXPECT_EQ(errors[0].second, "Receive backlog of 6000 bytes exceeds the limit of 5000 bytes");
    EXPECT_EQ(client->ReceiveBacklogBytes(), 0);
    // Automatic reconnection takes over.
    ASSERT_TRUE(Until([&] { return opens == 2; }));
}

// Automatic reconnection while the server is away: each failed attempt counts once, and the
// schedule goes on with growing waits until it connects or gives up.
TEST_F(KcpClientTest, AutoReconnectOutlastsAServerThatIsDownForSeveralAttempts) {
    config->Timeout = 400;
    config->PingSendInterval = 100;
    auto reconnect = std::make_shared<AutoReconnectConfig>();
    std::vector<double> starts;
    int gaveUp = 0;
    reconnect->StartReconnectAction = [&] { starts.push_back(engine::Time::GameTime()); };
    reconnect->ReconnectFailAction = [&] { ++gaveUp; };
    config->SetAutoReconnectConfig(reconnect);
    ASSERT_TRUE(ConnectAndOpen());
    // The server goes silent: the ping time-out, then attempts that end in "Establish Timeout:".
    peer.SetSilent(true);
    ASSERT_TRUE(Until([&] { return starts.size() == 3; }, 20));
    peer.SetSilent(false);
    ASSERT_TRUE(Until([&] { return opens == 2; }, 20));
    EXPECT_EQ(gaveUp, 0);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_LE(starts.size(), 4u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 1.5 * double(i + 1)) << i;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, KcpErrorCode::PingTimeout);
    EXPECT_GE(closes.size(), 2u);
    for (auto& c : closes) EXPECT_EQ(c.second, "Establish Timeout:");
    EXPECT_FALSE(client->IsAutoReconnecting());
}

TEST_F(KcpClientTest, AutoReconnectGivesUpOnceWhenTheServerNeverComesBack) {
    auto server = std::make_unique<sandbox::KcpPeer>();
    config->Port = server->Port();
    config->Timeout = 400;
    config->PingSendInterval = 100;
    auto reconnect = std::make_shared<AutoReconnectConfig>();
    std::vector<double> starts;
    std::vector<double> gaveUp;
    reconnect->StartReconnectAction = [&] { starts.push_back(engine::Time::GameTime()); };
    reconnect->ReconnectFailAction = [&] { gaveUp.push_back(engine::Time::GameTime()); };
    config->SetAutoReconnectConfig(reconnect);
    ASSERT_TRUE(ConnectAndOpen());
    server.reset();  // the port is closed: every datagram is refused
    ASSERT_TRUE(Until([&] { return !gaveUp.empty(); }, 20));
    // Time for stray reports to arrive: none may come.
    for (int i = 0; i < 300; ++i) player.Tick(0.02f);
    EXPECT_EQ(gaveUp.size(), 1u);
    ASSERT_EQ(starts.size(), 5u);
    ASSERT_EQ(errors.size(), 6u);  // the broken session and each of the five attempts, once
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(starts[i] - errorTimes[i], 1.5 * double(i + 1), 0.045) << i;
    EXPECT_NEAR(gaveUp[0], errorTimes[5], 0.001);
    EXPECT_FALSE(client->IsAutoReconnecting());
    EXPECT_EQ(opens, 1);
}

namespace {

int CountEntries(const char* dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

int64_t StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
    return -1;
}

}  // namespace

TEST_F(KcpClientTest, ConnectCloseCyclesKeepThreadsDescriptorsAndMemoryFlat) {
    MakeClient();
    auto cycle = [&](int i) {
        client->Connect();
        if (!Until([&] { return opens == i; })) return false;
        client->Close();
        return Until([&] { return int(closes.size()) == i; });
    };
    int n = 0;
    for (; n < 20; ++n) ASSERT_TRUE(cycle(n + 1)) << n;  // pools and caches reach their sizes
    const int threads = CountEntries("/proc/self/task");
    const int fds = CountEntries("/proc/self/fd");
    const int64_t vm = StatusKb("VmSize:");
    for (; n < 320; ++n) ASSERT_TRUE(cycle(n + 1)) << n;
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
    EXPECT_LT(StatusKb("VmSize:") - vm, 64 * 1024);  // an unjoined thread alone keeps 8 MB mapped
}

TEST_F(KcpClientTest, LargestMessageOfDefaultWindowsTravelsBothWays) {
    config->SendWindowSize = 0;
    config->ReceiveWindowSize = 0;  // the engine's defaults: the client reassembles 128 fragments
    ASSERT_TRUE(ConnectAndOpen());
    const int mss = config->Mtu - 24;
    // The peer announced its window of 1024 with its first reply: it reassembles 255 fragments.
    ASSERT_EQ(client->MaxDataSize(), 255 * mss - 1 - 3);
    engine::LogCapture log;
    EXPECT_FALSE(client->SendData(Bytes(size_t(client->MaxDataSize()) + 1)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "exceeds the limit"));
    // The echo is bound by the client's window.
    Bytes big(size_t(128 * mss - 1 - 3));
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 13);
    EXPECT_TRUE(client->SendData(big));  // echoed as a message of 128 fragments
    ASSERT_TRUE(Until([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], big);
}
