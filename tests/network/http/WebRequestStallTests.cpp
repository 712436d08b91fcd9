// The engine's web request: a transfer that stops moving fails after its stall time-out (real
// time: it measures the peer), while one without a limit waits; a sent request's inputs stay
// as they were sent.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/web/WebRequest.h"
#include "sandbox/http/HttpServer.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using Clock = std::chrono::steady_clock;

class WebRequestStall : public ::testing::Test {
protected:
    void TearDown() override { WebRequest::SetDefaultStallTimeout(WebRequest::kDefaultStallTimeoutSeconds); }

    // Runs frames until `done` or the real-time limit; false at the limit.
    template <class P>
    bool FramesUntil(std::chrono::milliseconds limit, P done) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            player.Tick(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::HttpServer server;
};

TEST_F(WebRequestStall, ARequestWithNoProgressFailsAfterItsStallTimeOut) {
    EXPECT_EQ(WebRequest::Get(server.BaseUrl())->StallTimeout(), 30.0);  // the default setting
    struct Case {
        const char* name;
        double setting;   // the default when the request is made
        double override;  // > 0: set on the request itself
        double expected;
    };
    const Case cases[] = {
        {"from the setting", 0.3, 0, 0.3},
        {"set on the request", 30, 0.2, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest::SetDefaultStallTimeout(c.setting);
        auto request = WebRequest::Get(server.BaseUrl() + "/stall");
        if (c.override > 0) request->SetStallTimeout(c.override);
        ASSERT_EQ(request->StallTimeout(), c.expected);
        const auto start = Clock::now();
        auto send = request->Send();
        ASSERT_TRUE(FramesUntil(std::chrono::seconds(5), [&] { return send.IsCompleted(); }));
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_GE(waited, c.expected);
        EXPECT_TRUE(send.IsCompletedSuccessfully());
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    }
}

TEST_F(WebRequestStall, WithoutALimitAQuietTransferWaits) {
    auto quiet = WebRequest::Get(server.BaseUrl() + "/stall");
    quiet->SetStallTimeout(0);
    auto send = quiet->Send();
    EXPECT_FALSE(FramesUntil(std::chrono::milliseconds(600), [&] { return send.IsCompleted(); }));
    EXPECT_EQ(server.StalledCount(), 1u);
    EXPECT_FALSE(quiet->IsDone());
}

TEST_F(WebRequestStall, ARequestDestroyedWhileItWaitsEndsItsSendQuietly) {
    auto request = WebRequest::Get(server.BaseUrl() + "/stall");
    request->SetStallTimeout(0);
    auto send = request->Send();
    ASSERT_TRUE(FramesUntil(std::chrono::seconds(5), [&] { return server.StalledCount() == 1; }));
    request.reset();  // aborts the transfer; the wait must not write into the destroyed request
    ASSERT_TRUE(FramesUntil(std::chrono::seconds(5), [&] { return send.IsCompleted(); }));
    EXPECT_TRUE(send.IsCompletedSuccessfully());
}

TEST_F(WebRequestStall, ASentRequestKeepsItsInputsAndRefusesNewHeaders) {
    const std::string uri = server.BaseUrl() + "/stall";
    auto request = WebRequest::Get(uri);
    request->SetStallTimeout(0);
    request->SetRequestHeader("x-one", "1");
    request->SetRequestHeader("X-One", "2");  // replaces the first
    auto send = request->Send();
    ASSERT_TRUE(FramesUntil(std::chrono::seconds(5), [&] { return server.StalledCount() == 1; }));
    EXPECT_THROW(request->SetRequestHeader("x-two", "3"), engine::InvalidOperationException);
    EXPECT_EQ(request->Method(), "GET");
    EXPECT_EQ(request->Uri(), uri);
    ASSERT_EQ(request->RequestHeaders().size(), 1u);
    EXPECT_EQ(request->RequestHeaders()[0].first, "x-one");
    EXPECT_EQ(request->RequestHeaders()[0].second, "2");
    request.reset();
    ASSERT_TRUE(FramesUntil(std::chrono::seconds(5), [&] { return send.IsCompleted(); }));
}

}  // namespace
