/*
 * Drives the social websocket binding in-process against a sandbox server. A test picks what the
 * host hooks return, creates DefaultSocialWebsocketImpl or runs DefaultSocialSdkSettings::Setup on
 * a game object, then ticks the engine player until the server or the binding shows the expected
 * state. The hooks, the controller singleton, the platform API and the language manifest are
 * global, so a hook has to hold its test value before Create or Setup runs, and tests put much of
 * that state back at their end. Log lines serve as evidence where the binding exposes no state, as
 * with retries and saves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SettingsOverrides.h"
#include "engine/base/Base64.h"
#include "engine/base/ReflectJson.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/net/Reachability.h"
#include "foundation/contexts/Context.h"
#include "foundation/kit/RedDotManager.h"
#include "foundation/launcher/AppInstance.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "game/social/DefaultSocialWebsocketImpl.h"
#include "game/chat/ChatTranslateCache.h"
#include "game/app/LanguagePack.h"
#include "game/kit/ViewCameraManager.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"
#include "social/handlers/PlayerServices.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/UsersInterface.h"
#include "network/ws/ConnClient.h"
#include "sandbox/account/AccountService.h"
#include "sandbox/http/HttpServer.h"
#include "sandbox/social/SocialWsServer.h"
#include "social/controller/SocialController.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialMsgReceiver.h"

namespace sw = social_sdk_ws;
using Com::Vantor::SocialSdk::SocialController;

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The server knows token "tok" as user 42, the same pair the login hooks below return, so
        // by default the handshake is accepted. Tests that want a refusal change the token hook,
        // not the server.
        server.Service().AddToken("tok", "42");
        // The lambda reads the fixture's url at each call, not once here. A test can therefore
        // still change url after SetUp, as long as it does so before Create.
        SocialHostEnvironment::GetSocialWsUrl = [this] { return url; };
        SocialHostEnvironment::GetLoginToken = [] { return std::string("tok"); };
        SocialHostEnvironment::GetLoginUserId = [] { return std::string("42"); };
        SocialHostEnvironment::GetAppId = [] { return std::string("71"); };
        SocialHostEnvironment::GetHttpHeader = [] { return engine::Base64::Encode("{}"); };
        SocialController::Instance().OnInit();
        host = engine::GameObject::Create("AppInstance");
    }
    // The host object goes first, while the address hook still works. The hook is then cleared
    // because it captures this fixture, which is gone after the test.
    void TearDown() override {
        engine::DestroyImmediate(host);
        SocialHostEnvironment::GetSocialWsUrl = nullptr;
    }
    // Ticks the player in steps of 0.05 s of game time until the condition holds. The condition is
    // tested before the first tick, so one that is already true costs no frame. The five second
    // limit is real time, so the number of ticks before a false result is not fixed; tests that
    // count frames call Tick themselves.
    bool Pump(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(0.05f);
        }
        return true;
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::SocialWsServer server;
    // Members are initialised in the order they are declared, and this one calls server.Url(), so
    // it has to stay below server.
    std::string url = server.Url();
    engine::GameObject* host = nullptr;
};

}  // namespace

TEST_F(HostTest, HandshakeDeliveryAndEventCallbacks) {
    engine::LogCapture log;
    auto* ws = DefaultSocialWebsocketImpl::Create(host, nullptr);
    ASSERT_TRUE(Pump([&] { return ws->IsConnected(); }));
    EXPECT_FALSE(log.Contains("token=tok"));  // the token rides in the query, never in the log
    auto connections = server.Transport().Connections();
    ASSERT_EQ(connections.size(), 1u);
    const auto& c = connections[0];
    EXPECT_TRUE(c.accepted);
    std::string query = c.Query();
    EXPECT_NE(query.find("token=tok"), std::string::npos);
    EXPECT_NE(query.find("platformID=1"), std::string::npos);
    EXPECT_NE(query.find("nacosGroup="), std::string::npos);
    EXPECT_EQ(c.Header("appid"), "71");
    std::string cookie = c.Header("cookie");
    // Searching backwards from position 0 can only match at index 0, so this is a test for the
    // prefix. "Basic-Info=" has 11 characters, which is why the Base64 value starts at substr(11).
    ASSERT_EQ(cookie.rfind("Basic-Info=", 0), 0u);
    // The header hook supplied an encoded empty object, yet the cookie carries the app id, so the
    // binding adds it to the host's JSON. It goes in as the number 71, while the appid header
    // above holds the text "71".
    EXPECT_EQ(engine::Base64::Decode(cookie.substr(11)), "{\"appid\":71}");

    std::vector<std::string> seen;
    ws->RegisterEvents("friend.add", [&](const sw::GeneralMsgData&) { seen.push_back("first"); });
    // A second registration for the same event name replaces the first, so one "friend.add" push
    // must leave just "second" in the list.
    ws->RegisterEvents("friend.add", [&](const sw::GeneralMsgData&) { seen.push_back("second"); });
    int dispatched = 0;
    // The dispatcher hears messages whether or not an event callback exists, so both pushes count
    // here, including "other". Waiting for 2 shows that both have arrived before the callback list
    // is compared.
    SocialController::Instance().SocialSdkMsgDispatcher_->OnReceiveMsg.Add([&](const sw::GeneralMsgData&) { ++dispatched; });
    server.Service().PushUnsequenced("42", 8, "friend.add", {});
    server.Service().PushUnsequenced("42", 8, "other", {});
    ASSERT_TRUE(Pump([&] { return dispatched == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
}

// Two seconds at 0.05 s a tick are 40 frames. Five failed attempts and the closing message make
// six error lines with five gaps, so the last comes about 200 frames after the first. The loop
// runs 300 frames, which leaves about 100 more in which a further attempt would show up as a
// seventh line.
TEST_F(HostTest, AnEmptyAddressIsTriedFiveTimesTwoSecondsApart) {
    url.clear();
    engine::LogCapture log;
    DefaultSocialWebsocketImpl::Create(host, nullptr);
    std::vector<int> frames;  // the frame of each error line
    // Errors logged inside Create come before any tick and are booked as frame 0. Without this the
    // first gap would be measured from the wrong frame.
    size_t seen = log.Texts(engine::LogLevel::Error).size();
    for (size_t i = 0; i < seen; ++i) frames.push_back(0);
    for (int frame = 1; frame <= 300; ++frame) {
        player.Tick(0.05f);
        for (size_t n = log.Texts(engine::LogLevel::Error).size(); seen < n; ++seen) frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 6u);
    // One frame of tolerance is needed because 0.05 has no exact binary form, so the summed steps
    // can cross the two second mark a frame early or late.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 40, 1) << i;
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(errors[size_t(i)], "GetConnectUrl failed, try again...");
    EXPECT_EQ(errors[5], "Has tried 5 times, but failed to get connection url.");
}

TEST_F(HostTest, SaveRunsOncePerPauseAndNotOnResume) {
    auto* ws = DefaultSocialWebsocketImpl::Create(host, nullptr);
    ASSERT_TRUE(Pump([&] { return ws->IsConnected(); }));
    // The capture starts after the connection is up, so nothing logged while connecting can enter
    // the count.
    engine::LogCapture log;
    player.SetApplicationPaused(true);
    player.Tick(0.05f);
    player.SetApplicationPaused(false);
    player.Tick(0.05f);
    size_t saves = 0;
    // The comparison yields a bool, which adds 1 for a line that is exactly this text and 0 for
    // others.
    for (const auto& t : log.Texts(engine::LogLevel::Info)) saves += t == "reliableMsg save";
    EXPECT_EQ(saves, 1u);
}

TEST_F(HostTest, ADroppedConnectionReconnectsAndRestartsTheLayer) {
    auto* ws = DefaultSocialWebsocketImpl::Create(host, nullptr);
    ASSERT_TRUE(Pump([&] { return ws->IsConnected(); }));
    ASSERT_TRUE(Pump([&] { return ws->Receiver()->Reliable().Running(); }));
    server.Transport().DropAll();
    // The drop has to be seen before waiting for the reconnect. Otherwise the later wait could
    // succeed at once on the old connection's state.
    ASSERT_TRUE(Pump([&] { return !ws->IsConnected(); }));
    // Checked without another tick: by the time the binding reports the loss, the reliable layer
    // must already have stopped.
    EXPECT_FALSE(ws->Receiver()->Reliable().Running());
    ASSERT_TRUE(Pump([&] { return ws->IsConnected() && ws->Receiver()->Reliable().Running(); }));
    // The server's list keeps the dropped connection, so 2 means the first one plus exactly one
    // reconnect.
    EXPECT_EQ(server.Transport().Connections().size(), 2u);
    // Missed numbered pushes arrive through the bounds pushed on the new connection.
    std::vector<uint32_t> seqs;
    SocialController::Instance().SocialSdkMsgDispatcher_->OnReceiveMsg.Add(
        [&](const sw::GeneralMsgData& m) { seqs.push_back(m.seqid()); });
    server.Service().Push("42", 8, "friend.list", {}, false);
    server.Service().PushBounds("42");
    ASSERT_TRUE(Pump([&] { return seqs.size() == 1; }));
    // This is the test's only numbered push to user 42, so its sequence number is 1.
    EXPECT_EQ(seqs[0], 1u);
}

TEST_F(HostTest, ASecondSetupDisposesTheEarlierPlayerServices) {
    namespace sdk = Com::Vantor::SocialSdk;
    DefaultSocialSdkSettings::Setup(host, nullptr);
    auto first = Com::Vantor::Contexts::Context::Services<sdk::User>();
    ASSERT_TRUE(first);
    DefaultSocialSdkSettings::Setup(host, nullptr);
    auto second = Com::Vantor::Contexts::Context::Services<sdk::User>();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // The hook is filled after both set-ups, so neither could have read these names earlier. Only
    // the explicit SetAvatarConfig call below can deliver them, and it must reach the current
    // services alone.
    DefaultSocialSdkSettings::GetUserProfiles = [] { return std::vector<std::string>{"a1", "a2"}; };
    DefaultSocialSdkSettings::SetAvatarConfig();
    DefaultSocialSdkSettings::GetUserProfiles = nullptr;
    EXPECT_TRUE(first->avatarConfig().avatar.empty());  // only its own set-up's (empty) list
    EXPECT_EQ(second->avatarConfig().avatar, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(sdk::SocialController::Instance().UserHandler, second->Handler);
    // A key without a translation comes back as itself, so a missing text shows its key and not an
    // empty label.
    EXPECT_EQ(sdk::SocialSdk::Localization().Get("no_such_key"), "no_such_key");
    EXPECT_EQ(sdk::SocialSdk::GetGroupReqPerPageCountLimit(), 50);
    // The kit's red dots reach the game's tree through the one subscription.
    RedDotManager manager;
    DefaultSocialSdkSettings::GetRedDotManager = [&] { return &manager; };
    sdk::SocialSdk::SendEventRedDot("AvatarUnlock", 3);
    ASSERT_NE(manager.Find("AvatarUnlock"), nullptr);
    // The 3 in the event is not taken as a dot count: the node ends up with 1.
    EXPECT_EQ(manager.Find("AvatarUnlock")->SelfDotNum(), 1);
    // The hook returns the address of a local manager, so it has to be cleared before that manager
    // goes out of scope.
    DefaultSocialSdkSettings::GetRedDotManager = nullptr;
    sdk::SocialSdk::Reset();
    Com::Vantor::Contexts::Context::SetPlayerContext(nullptr);
}

TEST_F(HostTest, SetupFillsTheCameraClipboardAndLanguageHooksAndClearsTranslations) {
    namespace sdk = Com::Vantor::SocialSdk;
    using Com::Vantor::Platform::PlatformAPI;
    auto* camerasGo = engine::GameObject::Create("ViewCameraManager");
    auto* cameras = camerasGo->AddComponent<ViewCameraManager>();
    auto* uiGo = engine::GameObject::Create("UICamera");
    auto* camera = uiGo->AddComponent<engine::Camera>();
    cameras->Register(CameraTag::UI, camera);
    auto platform = std::make_shared<Com::Vantor::Platform::DesktopAPI>();
    // The platform API is one shared pointer for the whole process. The earlier value is kept here
    // and put back at the end.
    auto previous = PlatformAPI::APIPtr();
    PlatformAPI::SetAPI(platform);
    LanguagePack::Manifest = LangManifest{{{"de", std::string("Deutsch")}}};
    // The translation cache is filled before Setup so that the zero counts further down prove that
    // Setup emptied it, and not merely that it was never used.
    ChatTranslateCache::pendingTexts.Add(std::string("bonjour"));
    ChatTranslateCache::translatedByMsgId.Set("m1", std::string("hello"));
    ChatTranslateCache::currentRequest = "m2";

    DefaultSocialSdkSettings::Setup(host, nullptr);
    EXPECT_EQ(sdk::SocialSdk::GetUICameraFunc(), camera);
    // A false result does not mean the request was dropped: the desktop platform still records one
    // CopyToClipboard call with the text.
    EXPECT_FALSE(sdk::SocialSdk::CopyToClipboardFunc("room 12"));
    auto copies = platform->CallsNamed("CopyToClipboard");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].args, (std::vector<std::string>{"room 12"}));
    EXPECT_EQ(sdk::SocialSdk::GetLanguageNameFunc("de"), "Deutsch");
    // The manifest lists only "de". An unlisted code gives an empty name, not the code itself.
    EXPECT_EQ(sdk::SocialSdk::GetLanguageNameFunc("xx"), "");
    // Checks that Setup assigned the hook; the hook itself is not called.
    EXPECT_TRUE(sdk::SocialSdk::GetClanConfig);
    EXPECT_EQ(ChatTranslateCache::pendingTexts.Count(), 0);
    EXPECT_EQ(ChatTranslateCache::translatedByMsgId.Count(), 0);
    EXPECT_TRUE(ChatTranslateCache::currentRequest.empty());

    engine::DestroyImmediate(uiGo);
    engine::DestroyImmediate(camerasGo);
    // The same hook gave a camera earlier. With camera and manager destroyed it must return null,
    // so it may not hand out a pointer remembered from Setup.
    EXPECT_EQ(sdk::SocialSdk::GetUICameraFunc(), nullptr);
    LanguagePack::Manifest.reset();
    PlatformAPI::SetAPI(previous);
    sdk::SocialSdk::Reset();
    Com::Vantor::Contexts::Context::SetPlayerContext(nullptr);
}

TEST_F(HostTest, AnUnknownTokenIsRefusedAtTheHandshake) {
    SocialHostEnvironment::GetLoginToken = [] { return std::string("forged"); };
    auto* ws = DefaultSocialWebsocketImpl::Create(host, nullptr);
    ASSERT_TRUE(Pump([&] { return !server.Transport().Connections().empty(); }));
    player.Tick(0.05f);
    // A refused handshake still appears in the transport's list, with accepted set to false, so
    // the list length alone does not tell whether a login worked.
    EXPECT_FALSE(server.Transport().Connections()[0].accepted);
    EXPECT_FALSE(ws->IsConnected());
    EXPECT_EQ(server.Service().UserOf(1), std::nullopt);
}

TEST_F(HostTest, AnAccountServiceTokenBindsTheConnectionToItsUser) {
    sandbox::HttpServer http;
    sandbox::AccountService accounts{http};
    const int32_t userId = accounts.AddAccountWithIdentity(1, "device-1");
    const std::string token = accounts.TokenOf(userId).value();
    ASSERT_FALSE(token.empty());
    server.Service().SetTokenChecker([&](const std::string& t) { return accounts.UserIdOfToken(t); });
    // Calls the service directly, without a socket. A result of 0 means the token was refused; any
    // other value is the id of an opened connection.
    auto open = [&](const std::string& t) {
        return server.Service().Open({t, "1", "", "71", "Basic-Info=e30="}, [](const std::string&) {});
    };
    EXPECT_EQ(open("forged"), 0u);
    EXPECT_EQ(open(""), 0u);
    EXPECT_NE(open("tok"), 0u);  // an added token still stands

    // Token and user id hooks must name the same account, since the fixture's defaults still
    // describe user 42.
    SocialHostEnvironment::GetLoginToken = [&] { return token; };
    SocialHostEnvironment::GetLoginUserId = [&] { return std::to_string(userId); };
    auto* ws = DefaultSocialWebsocketImpl::Create(host, nullptr);
    ASSERT_TRUE(Pump([&] { return ws->IsConnected(); }));
    const auto& connections = server.Transport().Connections();
    ASSERT_FALSE(connections.empty());
    EXPECT_TRUE(connections.back().accepted);
    bool bound = false;
    // The direct open with "tok" above also took an id, so the socket's own id is not known here
    // and the first seven are searched. UserOf gives an optional, and an empty one compares
    // unequal to the string, so unused ids do no harm.
    for (uint64_t id = 1; id < 8; ++id) bound |= server.Service().UserOf(id) == std::to_string(userId);
    EXPECT_TRUE(bound);
}

TEST_F(HostTest, SaveRunsOnFocusLossAndQuitToo) {
    auto* ws = DefaultSocialWebsocketImpl::Create(host, nullptr);
    ASSERT_TRUE(Pump([&] { return ws->IsConnected(); }));
    engine::LogCapture log;
    // The handlers are called directly, without the player. Of the four calls only losing focus
    // and quitting save; gaining focus and resuming do not, which gives the count of 2.
    ws->OnApplicationFocus(true);
    ws->OnApplicationFocus(false);
    ws->OnApplicationPause(false);
    ws->OnApplicationQuit();
    size_t saves = 0;
    for (const auto& t : log.Texts(engine::LogLevel::Info)) saves += t == "reliableMsg save";
    EXPECT_EQ(saves, 2u);
}

TEST_F(HostTest, WithoutAHostTheBindingGoesOnTheApplicationInstance) {
    // The fixture's host is already named "AppInstance" but has no AppInstance component, and
    // Create still throws. The name alone therefore does not make an object the fallback.
    EXPECT_THROW(DefaultSocialWebsocketImpl::Create(nullptr, nullptr), engine::InvalidOperationException);
    engine::GameObject* appObject = engine::GameObject::Create("AppInstance");
    appObject->AddComponent<AppInstance>();
    auto* ws = DefaultSocialWebsocketImpl::Create(nullptr, nullptr);
    EXPECT_EQ(ws->GetGameObject(), appObject);
    // This call replaces the component that ws points to, so ws must not be used from here on.
    EXPECT_EQ(DefaultSocialWebsocketImpl::Create(nullptr, nullptr)->GetGameObject(), appObject);
    EXPECT_EQ(appObject->GetComponents<DefaultSocialWebsocketImpl>().size(), 1u);  // the old one replaced
    engine::DestroyImmediate(appObject);
}

TEST_F(HostTest, WithoutAnAddressHookTheBuildSettingsGiveTheAddress) {
    SocialHostEnvironment::GetSocialWsUrl = nullptr;
    engine::SettingsOverrides::Set("GameSettings_release", {{"UrlSocialWs", url}});
    auto* ws = DefaultSocialWebsocketImpl::Create(host, nullptr);
    // The result is kept in a variable and checked only after the override is removed, so the
    // global setting is cleaned up even when the connection fails.
    bool connected = Pump([&] { return ws->IsConnected(); });
    engine::SettingsOverrides::Remove("GameSettings_release");
    EXPECT_TRUE(connected);
}

// Uses no fixture because it needs neither server nor player. The address sits two objects deep,
// so the reader has to fill nested members by their JSON keys and not just the top level.
TEST(ConnectionResponseTest, ReadsTheNestedAddressFromJson) {
    ConnectionResponse reply;
    engine::FromJsonDocument(nlohmann::ordered_json::parse(
                                 R"({"code": 200, "msg": "ok", "data": {"options": {"wsDomain": "wss://social.example/ws"}}})"),
                             reply);
    EXPECT_EQ(reply.code, 200);
    EXPECT_EQ(reply.msg, "ok");
    EXPECT_EQ(reply.data.options.wsDomain, "wss://social.example/ws");
}
