// The request queue on virtual time: operation ids, re-sends, failure, acknowledgements, reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/app/ServerClock.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "platform/account/LoginHelper.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

namespace {

// The fixture joins the sender to a manual clock, so time moves only when a test ticks the player.
// OnSend and OnFail write down the game time of each call, which lets the tests check the retry
// schedule in seconds without waiting for real ones.
class RequestSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto login = std::make_shared<LoginUserInfo>();
        // The user id and the server time set here become the first two parts of each operation
        // id, as in "123_1700000000_1".
        login->userId = 123;
        LoginHelper::SaveUserInfo(login);
        ServerClock::Instance().SetServerTime(1'700'000'000);
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req req;
            ASSERT_TRUE(req.ParseFromString(bytes));
            sent.push_back({engine::Time::GameTime(), req.operation()});
        };
        options.OnFail = [this] { failedAt.push_back(engine::Time::GameTime()); };
        sender.SetOptions(options);
    }
    void TearDown() override {
        // The callbacks capture this fixture, so the sender is reset while the vectors they write
        // to still exist. The login and the server clock are static state that would otherwise
        // carry over into the next test.
        sender.Reset();
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame. Plain truncation could lose one: 0.3 / 0.1 comes
        // out just under 3 in floating point and would give two frames.
        const int frames = int(seconds / 0.1 + 0.5);
        for (int i = 0; i < frames; ++i) player.Tick(0.1f);
    }
    void Ack(const std::string& operation) {
        ws_proto::Resp resp;
        resp.set_identifier(2008);
        resp.set_operation(operation);
        sender.OnResponse(resp);
    }

    struct Sent {
        double at;
        std::string operation;
    };
    // Declared before the sender, so it is built first and destroyed after it.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    RequestSender sender;
    std::vector<Sent> sent;
    std::vector<double> failedAt;
};

TEST_F(RequestSenderTest, EventRequestEnvelope) {
    auto req = EventRequestFactory::Create("guide.save");
    EXPECT_EQ(req.identifier(), 1003);
    EXPECT_EQ(req.sendmsgreq().event(), "guide.save");
    EXPECT_TRUE(req.sendmsgreq().data().empty());
    // The factory leaves the operation id empty. Ids come from the sender's counter instead.
    EXPECT_TRUE(req.operation().empty());
    ws_proto::CommonResp inner;
    inner.set_errcode(5);
    EXPECT_EQ(EventRequestFactory::Create("x", &inner).sendmsgreq().data(), inner.SerializeAsString());
    EXPECT_EQ(sender.NextOperationId(), "123_1700000000_1");
    EXPECT_EQ(sender.NextOperationId(), "123_1700000000_2");
    // Without a login the user part is empty, but the counter carries on: the third id ends in 3.
    LoginHelper::DeleteUserInfo();
    EXPECT_EQ(sender.NextOperationId(), "_1700000000_3");
}

// Sends fall at 0, 3 and 6 seconds and the failure at 9, after the last send has had its own 3
// second wait. The tolerance of 0.11 allows for one 0.1 second frame. A re-send keeps its
// operation id.
TEST_F(RequestSenderTest, UnansweredRequestIsSentThreeTimesThenFailsOnce) {
    sender.Enqueue(EventRequestFactory::Create("a"));
    Run(12);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NEAR(sent[0].at, 0.0, 0.11);
    EXPECT_NEAR(sent[1].at, 3.0, 0.11);
    EXPECT_NEAR(sent[2].at, 6.0, 0.11);
    EXPECT_EQ(sent[0].operation, sent[2].operation);
    ASSERT_EQ(failedAt.size(), 1u);
    EXPECT_NEAR(failedAt[0], 9.0, 0.11);
    // Failing stops the loop but keeps the request at the head of the queue, so StartProcessing
    // can try it again.
    EXPECT_EQ(sender.QueueLength(), 1u);
    EXPECT_FALSE(sender.processing());

    // Restarted (the bad-network dialog's retry): a fresh count of sends, then the ack.
    sender.StartProcessing();
    Run(1);
    EXPECT_EQ(sent.size(), 4u);
    Ack(sent.back().operation);
    Run(1);
    EXPECT_EQ(sender.QueueLength(), 0u);
    EXPECT_FALSE(sender.processing());
}

TEST_F(RequestSenderTest, AckMidWaitSendsTheNextAtOnce) {
    sender.Enqueue(EventRequestFactory::Create("a"));
    sender.Enqueue(EventRequestFactory::Create("b"));
    Run(1);
    ASSERT_EQ(sent.size(), 1u);
    Ack(sent[0].operation);
    // A single frame after the ack is enough: b goes out at about 1.1 seconds. Had the wait for a
    // run its full length, b would have come at about 3.
    player.Tick(0.1f);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_LT(sent[1].at, 1.25);
    EXPECT_NE(sent[1].operation, sent[0].operation);

    // A duplicate ack and an ack of an operation that is not the head change nothing.
    Ack(sent[0].operation);
    Ack("123_1_999");
    EXPECT_EQ(sender.QueueLength(), 1u);
    // b was sent at about 1.1, so this run passes its 3 second time-out once and ends well before
    // a third send.
    Run(3.05);
    EXPECT_EQ(sent.size(), 3u);  // re-sent after the time-out
    Ack(sent[1].operation);
    Run(0.2);
    EXPECT_EQ(sender.QueueLength(), 0u);
    EXPECT_TRUE(failedAt.empty());
}

TEST_F(RequestSenderTest, QueueOverItsLimitFailsAndKeeps) {
    for (int i = 0; i < 50; ++i) sender.Enqueue(EventRequestFactory::Create("q"));
    EXPECT_TRUE(failedAt.empty());
    // The limit is 50 waiting requests. The 51st reports a failure through OnFail but still joins
    // the queue, so going over the limit does not lose a request.
    sender.Enqueue(EventRequestFactory::Create("q"));
    EXPECT_EQ(failedAt.size(), 1u);
    EXPECT_EQ(sender.QueueLength(), 51u);
    Run(0.1);
    EXPECT_EQ(sent.size(), 1u);  // one at a time
}

TEST_F(RequestSenderTest, ResetEndsTheWaitAndANewLoopStarts) {
    sender.Enqueue(EventRequestFactory::Create("a"));
    Run(1);
    sender.Reset();
    EXPECT_EQ(sender.QueueLength(), 0u);
    EXPECT_FALSE(sender.processing());
    sender.Enqueue(EventRequestFactory::Create("b"));
    Run(0.5);
    ASSERT_EQ(sent.size(), 2u);
    // The clock reaches about 10.5 here, just past b's failure at 10. One send of a and three of b
    // make four, and the single failure is b's.
    Run(9);
    // Only the new loop sends: b at 1, 4, 7; the old loop never resumes sending.
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_EQ(failedAt.size(), 1u);
}

TEST_F(RequestSenderTest, GiveUpCallRunsOnceWhenSendsRunOut) {
    std::vector<std::string> gaveUp;
    auto note = [&](std::string name) { return [&gaveUp, name] { gaveUp.push_back(name); }; };
    sender.Enqueue(EventRequestFactory::Create("a"), note("a"));
    // This stops just short of the failure at 9 seconds, and the next run of 0.3 crosses it.
    Run(8.9);
    EXPECT_TRUE(gaveUp.empty());
    Run(0.3);
    // After OnFail, with the request still at the head.
    ASSERT_EQ(gaveUp, std::vector<std::string>{"a"});
    EXPECT_EQ(failedAt.size(), 1u);
    EXPECT_EQ(sender.QueueLength(), 1u);

    // Sent again after the retry and given up again: the call is not repeated.
    sender.StartProcessing();
    // Ten seconds cover a whole second round of three sends and its failure at 9, so a repeated
    // give-up call would show here.
    Run(10);
    EXPECT_EQ(failedAt.size(), 2u);
    EXPECT_EQ(gaveUp.size(), 1u);
}

TEST_F(RequestSenderTest, AcknowledgedRequestNeverGivesUpAndResetDropsTheRest) {
    std::vector<std::string> gaveUp;
    auto note = [&](std::string name) { return [&gaveUp, name] { gaveUp.push_back(name); }; };
    sender.Enqueue(EventRequestFactory::Create("a"), note("a"));
    sender.Enqueue(EventRequestFactory::Create("b"), note("b"));
    // c has no give-up call, so the reset must also cope with dropping a request that has nobody
    // to tell.
    sender.Enqueue(EventRequestFactory::Create("c"));
    sender.Enqueue(EventRequestFactory::Create("d"), note("d"));
    Run(1);
    Ack(sent[0].operation);
    Run(0.2);
    // a is done; b, c and d are dropped by the reset: b and d hear of it, in queue order.
    sender.Reset();
    EXPECT_EQ(gaveUp, (std::vector<std::string>{"b", "d"}));
    // Twelve seconds is longer than the 9 a request needs to run out of sends, so a wait that
    // survived the reset would add a name.
    Run(12);
    EXPECT_EQ(gaveUp.size(), 2u);
}

}  // namespace
