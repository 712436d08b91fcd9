/*
 * Drives the pause handling of AppInstance and the string callbacks of NotifyPlatformCallback by
 * hand, without a real platform. A callback may complete permission tasks waiting in
 * NotifyService, flip the notification switch, or lead to a request in RequestSender's queue. The
 * tests read the effects from that queue, from the calls the bridge recorded and from captured log
 * lines. NotifyService and RequestSender are singletons, so their state has to be cleared between
 * tests.
 */
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/launcher/ReportRecords.h"
#include "game/app/ui/NotifyService.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/RequestSender.h"
#include "game/app/GameOptions.h"
#include "proto/game/request.pb.h"
#include "tests/foundation/launcher/LauncherFixture.h"

namespace launchtest {
namespace {

using Vantor::Framework::Account::Core::LoginHelper;
using Vantor::Framework::Account::Core::Defines::LoginUserInfo;

class AppInstanceTest : public LauncherFixture {
protected:
    void SetUp() override {
        // Has to come first: the base creates the player the objects below live in, and it sets
        // ConfigLoader::AssetFileLoader to null, which would wipe out the loader installed here.
        LauncherFixture::SetUp();
        ConfigLoader::Init();
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            // One config name is served; any other is reported as absent. The reLoginTime of 10 is
            // the threshold the resume cases are built around.
            if (name != "localConfig_client_settings_config") return std::nullopt;
            std::string json = R"({"networkCfg":{"reLoginTime":10}})";
            return std::vector<uint8_t>(json.begin(), json.end());
        };
        auto* go = engine::GameObject::Create("App");
        app_ = go->AddComponent<AppInstance>();
        callback_ = go->AddComponent<NotifyPlatformCallback>();
        // Both singletons outlive a test, so waiters or requests left by an earlier one would
        // distort the counts below.
        NotifyService::Instance().permissionWaiters.clear();
        RequestSender::Instance().Reset();
        RequestSender::Instance().SetOptions(MessageSendOptions{});
    }
    void TearDown() override {
        RequestSender::Instance().Reset();
        LauncherFixture::TearDown();
    }
    // The "notify.register" requests waiting, as their notification states.
    static std::vector<int> Registered() {
        std::vector<int> out;
        for (const auto& req : RequestSender::Instance().queue()) {
            request::NotifyRegister r;
            // The event name is tested before parsing, so other requests are skipped. A payload
            // that does not parse is left out too, and then shows up as a missing element in the
            // comparison.
            if (req.sendmsgreq().event() == "notify.register" && r.ParseFromString(req.sendmsgreq().data()))
                out.push_back(r.notifystate());
        }
        return out;
    }
    void LogIn() {
        auto user = std::make_shared<LoginUserInfo>();
        user->userId = 42;
        user->token = "tok";
        LoginHelper::SaveUserInfo(user);
    }

    // Both components belong to their game object, so these pointers hold only as long as the
    // player's world does.
    AppInstance* app_ = nullptr;
    NotifyPlatformCallback* callback_ = nullptr;
};

TEST_F(AppInstanceTest, ResumeReconnectsOrLogsInAnew) {
    struct Case {
        const char* what;
        bool loggedIn;
        bool pause;
        double awaySeconds;
        bool relogin;
    };
    // The limit is strict: 10.0 s away is not more than 10, so the login is kept, while 10.5 s
    // starts a new one. In the last case the pause time is still 0, so resuming at 20 s counts as
    // 20 s away.
    const Case cases[] = {
        {"exactly reLoginTime: reconnects", true, true, 10.0, false},
        {"just above", true, true, 10.5, true},
        {"not logged in", false, true, 100.0, false},
        {"no earlier pause: compared with 0", true, false, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A user saved by the previous case would otherwise make the "not logged in" case log in
        // again.
        LoginHelper::DeleteUserInfo();
        if (c.loggedIn) LogIn();
        // A new login is recognised by this number changing, so it is taken before the pause.
        const uint64_t login = LoginSequence::CurrentLogin();
        // Paused at 20 s, back after the time away; without a pause at 20 s of run time.
        while (engine::Time::RealtimeSinceStartup() < 19.99) Tick(0.5f);
        if (c.pause) {
            player_->SetApplicationPaused(true);
            // The clock moves without a tick, so the time away passes with no frame in between.
            clock_->Advance(c.awaySeconds);
            player_->SetApplicationPaused(false);
        } else {
            app_->OnApplicationPause(false);  // a resume the engine reports without a pause
        }
        EXPECT_EQ(LoginSequence::CurrentLogin() != login, c.relogin);
        // The old world has to go first: make_unique runs before the assignment destroys the old
        // player, so without this line two players would exist at once.
        player_.reset();
        // A new clock restarts the run time, so the next case ticks up to 20 s again instead of
        // starting beyond it.
        player_ = std::make_unique<engine::Player>(clock_ = std::make_shared<engine::ManualClock>());
        RegisterTemplates();
        ConfigLoader::ClearCache();
        auto* go = engine::GameObject::Create("App");
        app_ = go->AddComponent<AppInstance>();
    }
}

TEST_F(AppInstanceTest, PermissionStateCompletesEveryWaiter) {
    // An empty optional marks a state that is not a number: the tasks then stay pending. The state
    // " 1 " shows that surrounding blanks are accepted.
    const std::pair<const char*, std::optional<bool>> cases[] = {{"1", true}, {"0", false}, {" 1 ", true}, {"yes", {}}};
    for (const auto& [state, granted] : cases) {
        SCOPED_TRACE(state);
        NotifyService::Instance().permissionWaiters.clear();
        std::vector<engine::Task<bool>> tasks;
        for (int i = 0; i < 3; ++i) tasks.push_back(NotifyService::Instance().GetPermissionAsync());
        callback_->OnGetNotifyPermissionState(state);
        for (auto& t : tasks) {
            // Completion is asserted before the result is read, since a pending task has none.
            ASSERT_EQ(t.IsCompleted(), granted.has_value());
            if (granted) { EXPECT_EQ(t.GetResult(), *granted); }
        }
        // An answer that can be read releases all three waiters; "yes" leaves the three queued for
        // a later answer.
        EXPECT_EQ(NotifyService::Instance().permissionWaiters.size(), granted ? 0u : 3u);
    }
    // The last case, "yes", leaves its waiters behind in the singleton.
    NotifyService::Instance().permissionWaiters.clear();
}

TEST_F(AppInstanceTest, SetPermissionStateSwitchesOnlyOnGrantedAndAlwaysUploadsTheToken) {
    auto* busObject = engine::GameObject::Create("Bus");
    auto* bus = busObject->AddComponent<EngineEventBus>();
    // The bus is published through EventBusObj, which is how the code under test finds it.
    busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
    int events = 0;
    bus->Subscribe<NotifySwitchChanged>(EventHandler<NotifySwitchChanged>([&](const NotifySwitchChanged&) { ++events; }));

    // A refusal leaves the switch off and raises no event, yet the token step still runs.
    callback_->OnSetNotifyPermissionState("0");
    EXPECT_FALSE(GameOptions::GetNotifySwitch());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(bridge_->CallsNamed("UploadOfflineNotifyToken").size(), 1u);  // no stored token: ask for one

    // Text that is not a number is dropped whole: the count stays at 1, so not even the token step
    // ran.
    callback_->OnSetNotifyPermissionState("yes");
    EXPECT_EQ(bridge_->CallsNamed("UploadOfflineNotifyToken").size(), 1u);

    LogIn();
    // With a stored token and a user, the next grant can lead to a registration instead of another
    // token request.
    bridge_->offlineNotifyToken = "push-token";
    engine::LogCapture log;
    callback_->OnSetNotifyPermissionState("1");
    EXPECT_TRUE(GameOptions::GetNotifySwitch());
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(Registered().empty());  // the permission is asked first
    // Answers the permission query that the registration is waiting for; after that the request is
    // queued with the open state.
    callback_->OnGetNotifyPermissionState("1");
    EXPECT_TRUE(log.Contains("request notify.register"));
    EXPECT_EQ(Registered(), (std::vector<int>{public_::NotifyStateOpen}));
    EXPECT_FALSE(log.Contains("push-token"));  // the token is never logged
}

TEST_F(AppInstanceTest, TokenAndNotificationCallbacks) {
    LogIn();
    engine::LogCapture log;
    // An empty token ends here, without a registration.
    callback_->UploadOfflineNotifyToken("");
    EXPECT_FALSE(log.Contains("notify.register"));
    callback_->UploadOfflineNotifyToken("abc");
    callback_->OnGetNotifyPermissionState("0");
    EXPECT_TRUE(log.Contains("request notify.register"));
    EXPECT_EQ(Registered(), (std::vector<int>{public_::NotifyStateClose}));  // no permission: closed

    // Malformed JSON, a field of the wrong type and empty data must all be consumed without
    // sending a statistic.
    for (const char* payload : {"not json", R"({"notifyTemplateType":"x"})", ""}) {
        SCOPED_TRACE(payload);
        bridge_->notifyData = payload;
        // The bridge keeps earlier calls, so the check is for one more clear than before, not for
        // a total.
        size_t clears = bridge_->CallsNamed("ClearNotifyData").size();
        // The argument has no influence; the data is taken from the bridge's notifyData.
        callback_->PassiveReceiveNotifyData("ignored");
        EXPECT_EQ(bridge_->CallsNamed("ClearNotifyData").size(), clears + 1);
        EXPECT_TRUE(bridge_->notifyData.empty());
    }
    EXPECT_FALSE(log.Contains("notify.stat"));
    bridge_->notifyData = R"({"notifyTemplateType":3})";
    callback_->PassiveReceiveNotifyData("");
    EXPECT_TRUE(log.Contains("request notify.stat 3"));
    request::NotifyStat stat;
    // The newest request is at the back. Its event is asserted first, so that the bytes are parsed
    // as the right message.
    ASSERT_EQ(RequestSender::Instance().queue().back().sendmsgreq().event(), "notify.stat");
    ASSERT_TRUE(stat.ParseFromString(RequestSender::Instance().queue().back().sendmsgreq().data()));
    EXPECT_EQ(stat.notifytemplatetype(), 3);
}

// Plain TEST without the fixture, as these conversions need neither player nor bridge.
TEST(ReportRecordsTest, JsonForms) {
    EXPECT_EQ((ReportData{1.5}).ToJson(), R"({"value":1.5})");
    EXPECT_EQ(NotifyData::FromJson(R"({"notifyTemplateType":7})")->notifyTemplateType, 7);
    EXPECT_FALSE(NotifyData::FromJson("[1]"));
    // Deeply nested and unclosed input has to give an empty result, not exhaust the stack.
    EXPECT_FALSE(NotifyData::FromJson(std::string(100000, '[')));
    EXPECT_EQ(NotifyPlatformCallback::ParseInt("-3"), -3);
    EXPECT_FALSE(NotifyPlatformCallback::ParseInt("1.0"));
    // 99999999999 is above the 32-bit maximum of 2147483647, so it is rejected rather than
    // wrapped.
    EXPECT_FALSE(NotifyPlatformCallback::ParseInt("99999999999"));
}

}  // namespace
}  // namespace launchtest
