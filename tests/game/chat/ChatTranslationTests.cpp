// Chat translation against the sandbox translation service.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "game/chat/ChatTranslation.h"
#include "game/chat/TranslationClient.h"
#include "nlohmann/json.hpp"
#include "sandbox/http/HttpServer.h"
#include "sandbox/http/TranslateService.h"
#include "social/protocol/SocialProto.h"
#include "social/translate/TranslateHandler.h"

namespace {

using sandbox::TranslateService;

// Runs the chat translation code against a local HTTP server that plays the translation service.
// ChatTranslation keeps its client, cache and listeners in static state, so SetUp and TearDown
// both clear it. A test starts a translation, lets Await tick the player until the reply has been
// handled, and then looks at the cache, the events and the requests the server recorded.
class ChatTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChatTranslation::Clear();
        auto settings = std::make_shared<TranslationClient::Settings>();
        settings->baseUrl = server.BaseUrl();
        Vantor::Framework::Network::Http::Core::HeaderMap headers;
        headers.Set("appid", std::string(TranslationClient::kAppId));
        settings->headers = headers;
        ChatTranslation::SetClient(std::make_unique<TranslationClient>(settings));
        // The handler captures the fixture, so it must not outlive it; the Clear in TearDown drops
        // it.
        ChatTranslation::events().onTranslated = [this](const auto& data) {
            ++announced;
            last = data;
        };
    }
    void TearDown() override {
        ChatTranslation::Clear();
        ChatTranslation::SetClient(nullptr);
    }
    // The reply arrives in real time while the task is carried on by player ticks, so the loop
    // ticks against a real deadline of five seconds. The ASSERT leaves only this helper, so a test
    // goes on after a timeout.
    void Await(engine::Task<void>& task) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) player.Tick(0.01f);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted());
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::HttpServer server;
    // The service is built on the server, so it is declared after it and destroyed before it.
    TranslateService service{server};
    int announced = 0;
    std::shared_ptr<ChatTranslation::TranslateData> last;
};

TEST_F(ChatTranslationTest, AnAnswerIsCachedShownAndAnnouncedOnce) {
    // The mapping applies to the request alone: the service is asked for "fr", while the stored
    // message keeps "fr-FR".
    engine::Localization::SetTranslationCode("fr-FR", "fr");
    auto task = ChatTranslation::Translate("m1", "hello", "fr-FR");
    // The message is pending as soon as the call returns, before the player has ticked.
    EXPECT_TRUE(ChatTranslation::IsPending("m1"));
    Await(task);
    EXPECT_FALSE(ChatTranslation::IsPending("m1"));
    auto [found, data] = ChatTranslation::TryGetTranslation("m1");
    ASSERT_TRUE(found);
    EXPECT_TRUE(data->Displayable);
    EXPECT_EQ(data->TranslateMsg->text(), "bonjour");
    EXPECT_EQ(data->TranslateMsg->clientmsgid(), "m1");
    EXPECT_EQ(data->TranslateMsg->targetlang(), "fr-FR");  // the caller's code, not the mapped one
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(last, data);

    ASSERT_EQ(server.RequestCount(TranslateService::kPath), 1u);
    const auto request = server.Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_NE(request.target.find("appId=071"), std::string::npos);
    EXPECT_NE(request.target.find("nacosGroup="), std::string::npos);
    EXPECT_EQ(request.Header("appid"), "071");
    auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["serverMsgId"], "m1");
    EXPECT_EQ(body["targetLanguage"], "fr");
    EXPECT_EQ(body["text"], "hello");

    // A second translation replaces the first.
    data->Displayable = false;
    // The first result was marked as not displayable, so a reused object would show up here. The
    // new translation gets an object of its own, and the old one stays valid for whoever still
    // holds it.
    auto again = ChatTranslation::Translate("m1", "thank you", "fr-FR");
    Await(again);
    auto [found2, data2] = ChatTranslation::TryGetTranslation("m1");
    ASSERT_TRUE(found2);
    EXPECT_NE(data2, data);
    EXPECT_EQ(data2->TranslateMsg->text(), "merci");
    EXPECT_TRUE(data2->Displayable);
    EXPECT_EQ(announced, 2);
}

// Empty text completes at once, without a pending mark or a request.
TEST_F(ChatTranslationTest, EmptyTextAsksNothing) {
    auto task = ChatTranslation::Translate("m2", "", "en");
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(ChatTranslation::IsPending("m2"));
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(ChatTranslationTest, RefusedFailedAndUnreadableRepliesLeaveTheMessageAskable) {
    std::vector<std::string> untranslated;
    // The lambda writes to a local vector but stays registered until TearDown, so no translation
    // may still be running when the test body ends.
    ChatTranslation::events().onUntranslated = [&](const std::string& id) { untranslated.push_back(id); };
    // A refusal, a failure and an unreadable body end alike: the task completes without a fault,
    // the pending mark goes, nothing is cached, and the listener hears the message's id once.
    for (auto mode : {TranslateService::Mode::Refuse, TranslateService::Mode::Fail, TranslateService::Mode::Garbled}) {
        SCOPED_TRACE(int(mode));
        untranslated.clear();
        service.SetMode(mode);
        auto task = ChatTranslation::Translate("m3", "hello", "fr");
        Await(task);
        EXPECT_FALSE(ChatTranslation::IsPending("m3"));
        EXPECT_FALSE(ChatTranslation::TryGetTranslation("m3").first);
        EXPECT_EQ(untranslated, std::vector<std::string>{"m3"});
    }
    EXPECT_EQ(announced, 0);
    untranslated.clear();
    service.SetMode(TranslateService::Mode::Answer);
    auto task = ChatTranslation::Translate("m3", "hello", "fr");
    Await(task);
    EXPECT_TRUE(ChatTranslation::TryGetTranslation("m3").first);
    EXPECT_TRUE(untranslated.empty());
    // Three failed attempts and one answered make four requests, so a failure is neither
    // remembered nor retried by itself.
    EXPECT_EQ(server.RequestCount(TranslateService::kPath), 4u);
}

TEST_F(ChatTranslationTest, ClearForgetsTranslationsAndTheListener) {
    auto task = ChatTranslation::Translate("m4", "hello", "de");
    Await(task);
    ASSERT_TRUE(ChatTranslation::TryGetTranslation("m4").first);
    // SetUp has registered the other handler already; with this one both are set, so the checks
    // below see each of them being dropped.
    ChatTranslation::events().onUntranslated = [](const std::string&) {};
    ChatTranslation::Clear();
    EXPECT_FALSE(ChatTranslation::TryGetTranslation("m4").first);
    EXPECT_FALSE(ChatTranslation::events().onTranslated);
    EXPECT_FALSE(ChatTranslation::events().onUntranslated);
}

}  // namespace
