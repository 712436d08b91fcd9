/*
 * Drives a PaymentExecutor with no network: the bytes it would send are collected in a list, and
 * the server's answers are handed straight to OnPush. Requests are parsed back from those bytes to
 * check the envelope and the body, while dialog callbacks are recorded so that a test can press
 * retry or cancel itself. Time moves only when a test ticks the player, so the wait for an answer
 * is stepped through without real delay.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "game/app/PaymentExecutor.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

using Game::Classes3::PaymentExecutor;
using namespace Vantor::Pay;

namespace {

class PaymentExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::Classes3::PaymentDialogs d;
        d.showLoading = [this] { ++loading; };
        d.hideLoading = [this] { --loading; };
        // Keeps the four texts joined by slashes and holds on to both button callbacks, so a test
        // decides later which button is pressed.
        d.showMessage = [this](auto& t, auto& m, auto& c, auto& x, auto yes, auto no) {
            dialogs.push_back(t + "/" + m + "/" + c + "/" + x);
            retry = yes;
            cancel = no;
        };
        executor = std::make_unique<PaymentExecutor>([this](const std::string& b) { sent.push_back(b); }, d);
    }
    ws_proto::Req Sent(size_t i) {
        ws_proto::Req r;
        // `at` throws when fewer than i + 1 requests were sent, which fails the test instead of
        // reading past the end.
        EXPECT_TRUE(r.ParseFromString(sent.at(i)));
        return r;
    }
    void Seconds(double s) {
        // Ticks in steps of a tenth of a second: Seconds(11.5) gives 115 ticks.
        for (int i = 0; i < int(s * 10); ++i) player.Tick(0.1f);
    }

    // Declared before the executor, so it exists before the executor is made and is destroyed
    // after it.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::unique_ptr<PaymentExecutor> executor;
    std::vector<std::string> sent, dialogs;
    std::function<void()> retry, cancel;
    int loading = 0;
};

TEST_F(PaymentExecutorTest, OrdersTravelAsEventRequestsAndAnswerByPush) {
    std::string order;
    int32_t failed = 0;
    executor->CreateOrder({"gems", 42}, [&](const std::string& id) { order = id; }, [&](int32_t c) { failed = c; });
    auto req = Sent(0);
    EXPECT_EQ(req.identifier(), 1003);
    EXPECT_EQ(req.sendmsgreq().event(), "shop.order.create");
    request::OrderCreateReq body;
    ASSERT_TRUE(body.ParseFromString(req.sendmsgreq().data()));
    EXPECT_EQ(body.goodsid(), 42);
    response::OrderCreateResp resp;
    resp.set_orderid("o-1");
    executor->OnPush("shop.order.create", 1, resp.SerializeAsString());
    EXPECT_EQ(order, "o-1");
    executor->CreateOrder({"gems", 42}, nullptr, [&](int32_t c) { failed = c; });
    // Any code other than 1 seen here takes the failure path: 7 reaches the failure callback
    // unchanged, and the empty body does not matter.
    executor->OnPush("shop.order.create", 7, "");
    EXPECT_EQ(failed, 7);
}

TEST_F(PaymentExecutorTest, TimeOutOffersARetryAndCancelEndsTheWait) {
    int ok = 0;
    executor->OnHandleBegin();
    executor->VerifyPurchase(PaymentParams::Create(PayType::Normal, 3, "gems", "tok", "GPA.1"), [&] { ++ok; }, nullptr);
    // The two steps bracket the limit: no dialog after 11.5 s, one after 12.5 s.
    Seconds(11.5);
    EXPECT_TRUE(dialogs.empty());
    Seconds(1.0);
    ASSERT_EQ(dialogs, std::vector<std::string>{"Error/TimeOutMsg/RetryText/Cancel"});
    EXPECT_EQ(loading, 0);
    retry();
    EXPECT_EQ(sent.size(), 2u);
    // A retry sends the same bytes again, so the server sees the same transaction.
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(loading, 1);
    int done = 0;
    executor->onPurchaseDone = [&](int32_t goods) { done += goods; };
    executor->OnPush("shop.order.verify", 1, "");
    executor->OnPush("shop.order.verify", 1, "");  // nothing pending: only hides the loading dialog
    EXPECT_EQ(ok, 1);
    // The goods id 3 is added once although two answers came; a second callback would make it 6.
    EXPECT_EQ(done, 3);
    // Longer than the time-out, to show that the answer also ended the timer started by the retry.
    Seconds(13);
    EXPECT_EQ(dialogs.size(), 1u);

    // ReVerify arms no time-out; a cancelled wait calls nothing back.
    executor->VerifyPurchase(PaymentParams::Create(PayType::ReVerify, 0, "gems", "tok", "GPA.2"), [&] { ++ok; }, nullptr);
    Seconds(13);
    EXPECT_EQ(dialogs.size(), 1u);
    executor->CreateOrder({"gems", 1}, [&](const std::string&) { ++ok; }, nullptr);
    Seconds(12.5);
    ASSERT_EQ(dialogs.size(), 2u);
    cancel();
    executor->OnPush("shop.order.create", 1, "");
    EXPECT_EQ(ok, 1);
}

TEST_F(PaymentExecutorTest, PayFailIsSentWithoutWaiting) {
    executor->RequestPayFail("o-9", 6);
    auto req = Sent(0);
    EXPECT_EQ(req.sendmsgreq().event(), "shop.order.fail");
    request::OrderFailSyncReq body;
    ASSERT_TRUE(body.ParseFromString(req.sendmsgreq().data()));
    EXPECT_EQ(body.orderid(), "o-9");
    EXPECT_EQ(body.errno_(), 6);
    // Passes the time-out that a waiting request would have hit, and still no dialog appears.
    Seconds(13);
    EXPECT_TRUE(dialogs.empty());
}

}  // namespace
