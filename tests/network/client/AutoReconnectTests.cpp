#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/tasks/Task.h"
#include "network/client/AutoReconnect.h"

using namespace Vantor::Framework::Network::Client;

namespace {

class FakeClient : public BaseClient {
public:
    bool connecting = false;
    std::vector<double> attempts;  // game time of each AutoReconnect
    std::vector<std::string> urls;
    bool IsConnectingOrConnected() override { return connecting; }
    void SetReconnectUrl(const std::string& url) override { urls.push_back(url); }
    void AutoReconnect() override { attempts.push_back(engine::Time::GameTime()); }
};

class AutoReconnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        config->StartReconnectAction = [this] { ++starts; };
        config->ReconnectFailAction = [this] { fails.push_back(engine::Time::GameTime()); };
        config->NoInternetAction = [this] { noInternet.push_back(engine::Time::GameTime()); };
    }
    void TearDown() override {
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Frames of 50 ms of game time.
    void RunFor(double seconds) {
        for (int i = 0, n = int(seconds / 0.05 + 0.5); i < n; ++i) player.Tick(0.05f);
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    FakeClient client;
    std::shared_ptr<AutoReconnectConfig> config = std::make_shared<AutoReconnectConfig>();
    AutoReconnect reconnect{&client, config};
    int starts = 0;
    std::vector<double> fails, noInternet;
};

}  // namespace

TEST_F(AutoReconnectTest, OneReportLeadsToOneMutedAttemptAfterTheFirstDelay) {
    reconnect.HandleClosed();
    RunFor(1.4);
    EXPECT_TRUE(client.attempts.empty());
    RunFor(0.2);
    ASSERT_EQ(client.attempts.size(), 1u);
    EXPECT_NEAR(client.attempts[0], 1.5, 0.051);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(reconnect.IsReconnecting());
    EXPECT_EQ(client.urls, (std::vector<std::string>{""}));  // no address source: keep the address
    RunFor(20);
    EXPECT_EQ(client.attempts.size(), 1u);  // a failed muted attempt is not reported: nothing more
}

TEST_F(AutoReconnectTest, DelaysGrowAndTheEngineGivesUp) {
    std::vector<double> expected = {1.5, 3.0, 4.5, 6.0, 7.5};
    for (size_t i = 0; i < expected.size(); ++i) {
        double reported = engine::Time::GameTime();
        reconnect.HandleClosed();
        EXPECT_FALSE(reconnect.IsReconnecting());
        RunFor(expected[i] + 0.1);
        ASSERT_EQ(client.attempts.size(), i + 1);
        EXPECT_NEAR(client.attempts[i] - reported, expected[i], 0.051) << i;
    }
    EXPECT_TRUE(fails.empty());
    reconnect.HandleClosed();  // the sixth report gives up at once
    ASSERT_EQ(fails.size(), 1u);
    reconnect.HandleClosed();  // and so does every further one
    EXPECT_EQ(fails.size(), 2u);
    RunFor(10);
    EXPECT_EQ(client.attempts.size(), 5u);

    // ForceReconnect starts again with the first delay.
    double forced = engine::Time::GameTime();
    reconnect.ForceReconnect();
    RunFor(1.6);
    ASSERT_EQ(client.attempts.size(), 6u);
    EXPECT_NEAR(client.attempts[5] - forced, 1.5, 0.051);
}

TEST_F(AutoReconnectTest, EachFailedAttemptCountsOnceUntilTheEngineGivesUpOnce) {
    reconnect.HandleAttemptFailed();  // no attempt outstanding: ignored
    RunFor(5);
    EXPECT_TRUE(client.attempts.empty());

    reconnect.HandleClosed();
    double last = engine::Time::GameTime();
    const std::vector<double> waits = {1.5, 3.0, 4.5, 6.0, 7.5};
    for (size_t i = 0; i < waits.size(); ++i) {
        for (int frame = 0; frame < 400 && client.attempts.size() == i; ++frame) player.Tick(0.05f);
        ASSERT_EQ(client.attempts.size(), i + 1);
        EXPECT_NEAR(client.attempts[i] - last, waits[i], 0.051) << i;
        EXPECT_TRUE(reconnect.IsReconnecting());
        EXPECT_TRUE(fails.empty());
        last = engine::Time::GameTime();
        reconnect.HandleAttemptFailed();  // the attempt's error
        reconnect.HandleAttemptFailed();  // and its close: still one failure
        EXPECT_FALSE(reconnect.IsReconnecting());
    }
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_DOUBLE_EQ(fails[0], last);  // at once, when the last attempt failed
    RunFor(40);
    EXPECT_EQ(client.attempts.size(), 5u);
    EXPECT_EQ(fails.size(), 1u);
    EXPECT_EQ(starts, 5);
}

TEST_F(AutoReconnectTest, AnOpenAfterFailedAttemptsStartsTheCountAgain) {
    reconnect.HandleClosed();
    RunFor(1.6);
    reconnect.HandleAttemptFailed();
    RunFor(3.1);
    ASSERT_EQ(client.attempts.size(), 2u);
    EXPECT_EQ(reconnect.ReconnectAttempts(), 2);
    reconnect.HandleConnected();
    reconnect.HandleAttemptFailed();  // after the open nothing is outstanding: ignored
    EXPECT_EQ(reconnect.ReconnectAttempts(), 0);
    RunFor(10);
    EXPECT_EQ(client.attempts.size(), 2u);
}

TEST_F(AutoReconnectTest, ReportWhileADelayIsPendingStartsTheNextLongerDelay) {
    reconnect.HandleClosed();
    RunFor(1.0);
    double second = engine::Time::GameTime();
    reconnect.HandleClosed();
    RunFor(3.1);
    ASSERT_EQ(client.attempts.size(), 1u);
    EXPECT_NEAR(client.attempts[0] - second, 3.0, 0.051);
}

TEST_F(AutoReconnectTest, OpenCancelsThePendingDelayAndResetsTheCount) {
    reconnect.HandleClosed();
    RunFor(1.6);
    reconnect.HandleClosed();  // second failure: 3 s
    RunFor(1.0);
    reconnect.HandleConnected();
    EXPECT_FALSE(reconnect.IsReconnecting());
    RunFor(5);
    EXPECT_EQ(client.attempts.size(), 1u);
    double again = engine::Time::GameTime();
    reconnect.HandleClosed();
    RunFor(1.6);
    ASSERT_EQ(client.attempts.size(), 2u);
    EXPECT_NEAR(client.attempts[1] - again, 1.5, 0.051);
}

TEST_F(AutoReconnectTest, NothingIsScheduledWhileConnectingOrAfterAManualClose) {
    client.connecting = true;
    reconnect.HandleClosed();
    RunFor(5);
    EXPECT_TRUE(client.attempts.empty());

    client.connecting = false;
    reconnect.HandleClosed();
    RunFor(0.5);
    reconnect.OnManualClose();  // cancels the pending delay and switches this engine off
    EXPECT_TRUE(config->isEnable);  // the shared configuration is left alone
    EXPECT_TRUE(reconnect.IsManuallyClosed());
    reconnect.HandleClosed();
    reconnect.ForceReconnect();
    RunFor(10);
    EXPECT_TRUE(client.attempts.empty());

    // A new engine over the same configuration object still reconnects.
    AutoReconnect second(&client, config);
    second.HandleClosed();
    RunFor(2);
    EXPECT_EQ(client.attempts.size(), 1u);
    // The owner's switch turns every engine of the configuration off.
    config->isEnable = false;
    second.HandleClosed();
    RunFor(10);
    EXPECT_EQ(client.attempts.size(), 1u);
}

TEST_F(AutoReconnectTest, ZeroAttemptsGivesUpAtOnce) {
    config->maxReconnectAttempts = 0;
    reconnect.HandleClosed();
    EXPECT_EQ(fails.size(), 1u);
    RunFor(5);
    EXPECT_TRUE(client.attempts.empty());
}

TEST_F(AutoReconnectTest, NoInternetModes) {
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    config->NoInternetMode = NoInternetMode::ReturnFail;
    reconnect.HandleClosed();
    RunFor(1.6);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_NEAR(fails[0], 1.5, 0.051);
    RunFor(10);
    EXPECT_EQ(fails.size(), 1u);
    EXPECT_TRUE(noInternet.empty());

    // Waiting: examined 1.5 s after the report, then every 2.5 s while unreachable.
    config->NoInternetMode = NoInternetMode::Waiting;
    reconnect.ForceReconnect();
    double start = engine::Time::GameTime();
    RunFor(6.6);
    ASSERT_EQ(noInternet.size(), 3u);
    EXPECT_NEAR(noInternet[0] - start, 1.5, 0.051);
    EXPECT_NEAR(noInternet[1] - start, 4.0, 0.11);
    EXPECT_NEAR(noInternet[2] - start, 6.5, 0.16);
    EXPECT_EQ(reconnect.ReconnectAttempts(), 1);  // back to 0 at each pause, then counted again
    EXPECT_TRUE(client.attempts.empty());

    engine::Reachability::Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    RunFor(2.6);
    EXPECT_EQ(client.attempts.size(), 1u);
}

TEST_F(AutoReconnectTest, AddressSourceIsAwaitedForEveryAttempt) {
    int asked = 0;
    config->GetConnectUrlTask = [&asked] {
        ++asked;
        return engine::FromResult(std::string("kcp://127.0.0.1:7100"));
    };
    reconnect.HandleClosed();
    RunFor(1.6);
    reconnect.HandleClosed();
    RunFor(3.1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(client.urls, (std::vector<std::string>{"kcp://127.0.0.1:7100", "kcp://127.0.0.1:7100"}));
}
