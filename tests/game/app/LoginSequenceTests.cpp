// The whole login against the sandbox game server, launch failures, logout and account switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/app/GameOptions.h"
#include "engine/net/Reachability.h"
#include "engine/platform/SignIn.h"
#include "engine/tasks/Waits.h"
#include "game/app/GameChannel.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/SceneLoader.h"
#include "data/configurator/ConfigLoader.h"
#include "game/app/ServerClock.h"
#include "game/account/AccountService.h"
#include "game/activities/ActivityRecords.h"
#include "game/app/RedDotService.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameplayRequests.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "game/app/RequestSender.h"
#include "game/app/GameSettings.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/ui/SplashPage.h"
#include "game/account/ui/LoginGroupDialog.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "tests/game/app/AnalyticsObserver.h"
#include "platform/DesktopAPI.h"
#include "platform/ad/AppRewardAd.h"
#include "platform/PlatformAPI.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "proto/game/response.pb.h"
#include "sandbox/account/AccountService.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/http/HttpServer.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;
using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;
using Com::Vantor::Platform::PlatformAPI;

namespace {

using Core::Model::Base::UserData;

// Filled by the lifecycle objects that the scenes create, which have no link to the fixture; SetUp
// resets the count and the name for each test.
int g_enters = 0;
std::string g_entered;
double g_enteredAt = 0;

// The message boxes shown so far, with what they were shown with (kept after they close).
struct ShownDialogs {
    // Dialogs wait here from creation until the next sweep, because a dialog is registered while
    // its component is being added, before it has a context to copy.
    std::vector<engine::Ref<LoginFailDialog>> newFail;
    std::vector<engine::Ref<CommonMsgDialog>> newCommon;
    std::vector<CommonMsgContext> fail, common;
    int loginGroup = 0;

    // Copies the context out so that it outlives the dialog. The list is emptied whatever its
    // entries held, so a dialog that is gone or has no context at that moment is not recorded
    // later either.
    template <class T>
    static void Take(std::vector<engine::Ref<T>>& fresh, std::vector<CommonMsgContext>& into) {
        for (auto& d : fresh)
            if (d && d->dialogContext) into.push_back(*d->dialogContext);
        fresh.clear();
    }
    void Sweep() {
        Take(newFail, fail);
        Take(newCommon, common);
    }
    // Sweeps first, or a dialog still waiting in the new lists would turn up as the first one of
    // the next case.
    void Clear() {
        Sweep();
        fail.clear();
        common.clear();
        loginGroup = 0;
    }
} g_shown;

// Sweeps on each call, so a Pump condition that calls it also collects the dialogs while they are
// still open. The reference is to the shared list; a later sweep may move its elements.
const std::vector<CommonMsgContext>& FailShown() {
    g_shown.Sweep();
    return g_shown.fail;
}
const std::vector<CommonMsgContext>& CommonShown() {
    g_shown.Sweep();
    return g_shown.common;
}

// Registers a template that builds the dialog with the parts it needs and reports the new
// component. The name is chosen from the type, and a type other than the first two is registered
// as "LoginGroupDialog".
template <class T>
void RegisterDialog(std::function<void(T*)> made) {
    const std::string name = std::is_same_v<T, LoginFailDialog>   ? "LoginFailDialog"
                             : std::is_same_v<T, CommonMsgDialog> ? "CommonMsgDialog"
                                                                  : "LoginGroupDialog";
    engine::Template::Register("Dialog/" + name, [made](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        made(root.AddComponent<T>());
    });
}

std::shared_ptr<LoginUserInfo> MakeLogin(int32_t id, std::string token) {
    auto login = std::make_shared<LoginUserInfo>();
    login->userId = id;
    login->token = std::move(token);
    return login;
}

// False as well when there is no splash page, so the tests' wait for the splash to go would end at
// once without one.
bool SplashVisible() { return SplashPage::Instance() && SplashPage::Instance()->isShowing; }

// Found by the scene loader through the tag on its object. It records which scene was entered and
// when, so the tests can tell one entry from two.
struct Lifecycle : engine::Behaviour, ISceneLifecycle {
    std::string name;
    void OnEnter() override {
        ++g_enters;
        g_entered = name;
        // Real time since startup, comparable with the moment at which the server clock was
        // synced.
        g_enteredAt = engine::Time::RealtimeSinceStartup();
    }
    void OnLeave() override {}
};

// Puts together a complete client: scenes, dialogs, splash page, sandbox servers and an account
// handler. A test changes the account, the server's faults or the handlers and then calls
// StartLogin; SetUp itself does not log in.
class LoginSequenceTest : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        // Remembered now because TearDown deletes this folder with all that the test stored in it.
        dataDir = engine::Paths::PersistentDataPath();  // the test's own folder
        engine::Prefs::ResetShared();
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ThreadMediator::RunPending();
        ThreadMediator::Setup();
        // Each scene gets one tagged lifecycle object. The name is captured by value, as the
        // builder runs long after the loop variable is gone.
        for (std::string name : {"CoreScene_Homeland", "CoreScene_Adventure", "EmptyScene"})
            engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
                auto* root = engine::GameObject::Create("lifecycle");
                root->SetTag(SceneLoader::kLifecycleTag);
                root->AddComponent<Lifecycle>()->name = name;
            });
        // Has no lifecycle object, so passing through the loading scene does not count as an
        // entry.
        engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
        SceneLoader::ResetState();
        g_enters = 0;
        g_entered.clear();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        RegisterDialog<LoginFailDialog>([](LoginFailDialog* d) { g_shown.newFail.emplace_back(d); });
        RegisterDialog<CommonMsgDialog>([](CommonMsgDialog* d) { g_shown.newCommon.emplace_back(d); });
        RegisterDialog<LoginGroupDialog>([](LoginGroupDialog*) { ++g_shown.loginGroup; });
        g_shown.Clear();
        auto* splash = engine::GameObject::Create("SplashPage");
        // The splash page has to live through the scene changes that a login makes.
        engine::DontDestroyOnLoad(splash);
        splash->AddComponent<SplashPage>()->SetActive();
        // Starts after the splash page is active, so the history holds progress from the login and
        // not from this set-up.
        splashLog = std::make_unique<engine::LogCapture>();
        server.AcceptToken("tok-123", 123);
        server.AcceptToken("tok-456", 456);
        // Both users get land type 2 and matching land data. A reset record has 0, so a 2 on the
        // client shows that the server's data arrived.
        for (int32_t user : {123, 456})
            server.Change(user, [](UserData& u) {
                u.landPool->currentLandType = 2;
                auto meta = std::make_shared<Core::Model::WorldV2::Land::LandMetaData>();
                meta->id = 9;
                meta->landType = 2;
                u.landPool->metaMap.SetItem(9, meta);
            }, {});
        GameSettingsConfig settings = GameSettings::Config();
        // Must be set before StartLogin, as the address decides which transport the login uses.
        settings.UrlWs = GetParam() == "kcp" ? server.KcpUrl() : server.WsUrl();
        GameSettings::Override(settings);
        // Replaces the account kit's login. The member is read when the handler runs, so a test
        // may assign another account, or null, right up to that point.
        AccountService::loginHandler = [this]() -> engine::Task<std::shared_ptr<LoginUserInfo>> {
            ++accountRequests;
            co_return account;
        };
        account = std::make_shared<LoginUserInfo>();
        account->userId = 123;
        account->token = "tok-123";
        // An event is kept as its name, with "=" and the parameter behind it when there is one,
        // such as "connect_server=123".
        SetAnalyticsObserver([this](const std::string& name, const std::optional<std::string>& p, const auto&) {
            analytics.push_back(name + (p ? "=" + *p : std::string()));
        });
        LoginSequence::quitApplication = [this] { ++quits; };
    }
    // The login and the dialogs end first, then a short pump lets their last work run while
    // handlers and members still exist. After that the static hooks, which capture this, are
    // cleared, and the data folder is removed last.
    void TearDown() override {
        LoginSequence::Teardown();
        DialogUtil::Destroy();
        Pump([] { return false; }, 0.05);
        AccountService::loginHandler = nullptr;
        AccountService::deleteHandler = nullptr;
        SetAnalyticsObserver(nullptr);
        LoginHelper::DeleteUserInfo();
        LoginSequence::quitApplication = nullptr;
        SceneLoader::ResetState();
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dataDir);
    }
    // Ticks the engine and delivers channel messages until the condition holds or the wall-clock
    // deadline passes. By default it sleeps as long as it ticks, 2 ms, so that engine time keeps
    // roughly in step with the real sockets.
    bool Pump(const std::function<bool()>& done, double seconds = 10, float dt = 0.002f, bool nearWallTime = true) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(dt);
            GameChannel::Instance().DispatchMessageQueue();
            if (nearWallTime) std::this_thread::sleep_for(std::chrono::microseconds(int(dt * 1e6)));
        }
        return true;
    }
    bool Has(const std::string& event) const { return std::find(analytics.begin(), analytics.end(), event) != analytics.end(); }
    // The splash bar's percentages in the order shown.
    std::vector<int> SplashHistory() const {
        // Read back from the log, because the bar itself shows just its latest value.
        std::vector<int> history;
        for (const auto& line : splashLog->Texts(engine::LogLevel::Info)) {
            const std::string prefix = "[SplashPage] progress ";
            auto at = line.find(prefix);
            // The conversion stops at the first character that is not a digit, so text after the
            // number does no harm.
            if (at != std::string::npos) history.push_back(std::atoi(line.c_str() + at + prefix.size()));
        }
        return history;
    }
    // Both ends count. The tests ask for a range because the exact figures shown depend on timing.
    static bool InRange(const std::vector<int>& history, int low, int high) {
        for (int p : history)
            if (p >= low && p <= high) return true;
        return false;
    }

    // The launch login through the account kit against the sandbox account service, whose
    // tokens the game server accepts; a required module served over HTTP.
    void UseAccountService() {
        // Without the handler the account service performs its own login, which the addresses
        // below send to the sandbox.
        AccountService::loginHandler = nullptr;
        GameSettingsConfig settings = GameSettings::Config();
        settings.UrlLogin = accounts.AccountBaseUrl();
        settings.UrlEmailLogin = accounts.EmailBaseUrl();
        GameSettings::Override(settings);
        AccountService::Startup();
        // The game server asks the account sandbox whose token it is, so the tokens accepted in
        // SetUp are not what lets this login through.
        server.SetTokenChecker([this](const std::string& token) { return accounts.UserIdOfToken(token); });
        http.SetReply("/cfg/role_config", sandbox::HttpServer::Reply{200, "{}", "application/json", {}});
        response::ConfigSyncData sync;
        auto* item = sync.add_configlist();
        item->set_module("role_config");
        item->set_url(http.BaseUrl() + "/cfg/role_config");
        item->set_configversion(3);
        // A required module holds the login until it has been fetched; the case with the failed
        // download depends on the same flag.
        item->set_requireitem(true);
        server.SetConfigSync(sync.SerializeAsString());
    }

    // Engine time moves only by Tick, which lets tests run through long time-outs in moments by
    // ticking in large steps.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::GameServer server;
    // Declared before the account sandbox, which is built on it.
    sandbox::HttpServer http;
    sandbox::AccountService accounts{http};
    std::shared_ptr<LoginUserInfo> account;
    int accountRequests = 0;
    int quits = 0;
    std::vector<std::string> analytics;
    std::string dataDir;
    // Behind a pointer because capturing must begin at a chosen point in SetUp, not when the
    // fixture is built.
    std::unique_ptr<engine::LogCapture> splashLog;
};

TEST_P(LoginSequenceTest, FullLoginEntersTheHomeSceneOnce) {
    // Must come before StartLogin: it changes the login handler, the addresses and the modules the
    // server announces.
    UseAccountService();
    engine::LogCapture capture;
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    // Goes on for 0.2 s after the splash is gone, so that a second entry into the scene would be
    // seen in the count.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(g_enters, 1);
    EXPECT_EQ(g_entered, "CoreScene_Homeland");
    EXPECT_TRUE(FailShown().empty());

    // The guest of the account service, its token accepted by the game server.
    ASSERT_EQ(accounts.CallsTo("passport/guest/register").size(), 1u);
    const auto token = accounts.TokenOf(123);
    ASSERT_TRUE(token);
    auto handshakes = server.Handshakes();
    ASSERT_EQ(handshakes.size(), 1u);
    EXPECT_TRUE(handshakes[0].accepted);
    // The token in the handshake is the one the account service issued, which ties the two
    // sandboxes together.
    EXPECT_EQ(handshakes[0].token, *token);
    EXPECT_EQ(handshakes[0].userId, 123);
    EXPECT_EQ(LoginHelper::GetUserId(), "123");

    // The required module came over HTTP with the platform's headers.
    auto& api = PlatformAPI::API();
    // The flag is needed because the header checks sit inside a condition; without it a module
    // that was never requested would pass.
    bool fetched = false;
    for (const auto& request : http.Requests())
        if (request.target == "/cfg/role_config") {
            fetched = true;
            EXPECT_EQ(request.Header("appid"), api.GetAppId());
            EXPECT_EQ(request.Header("basic-info"), api.GetHttpHeader().value_or(""));
        }
    EXPECT_TRUE(fetched);

    const auto h = SplashHistory();
    // Looks for one value in each stretch of the bar and leaves out how many steps lie between
    // them.
    EXPECT_TRUE(InRange(h, 10, 14) && InRange(h, 40, 49) && InRange(h, 60, 69) && InRange(h, 90, 94));
    for (const char* event : {"account_login", "account_login_success=123", "connect_server=123", "connect_server_success",
                              "ws_connect", "ws_connect=1"})
        EXPECT_TRUE(Has(event)) << event;
    EXPECT_TRUE(ServerClock::IsSynced());
    // The home scene opens about 100 ms after the last launch push (the server time).
    const double afterLastPush = g_enteredAt - ServerClock::Instance().syncedAt();
    // The window around 100 ms leaves 10 ms below for rounding and more above, since the scene can
    // be entered only on a tick.
    EXPECT_GE(afterLastPush, 0.09);
    EXPECT_LE(afterLastPush, 0.25);
    EXPECT_EQ(GameData::User().landPool->currentLandType, 2);
    EXPECT_EQ(UserStorage::keyPrefix, "123");
    EXPECT_EQ(UserStorage::rootDirectory, dataDir + "/123");
    EXPECT_FALSE(capture.Contains(*token));  // the token is never logged

    // The roads' requests leave through the acknowledged queue of this connection.
    DefaultSocialRequest::AutoJoinGroup();
    // These two requests take different routes, one through the social layer and one through the
    // gameplay sender; each must reach the server exactly once.
    GameplayRequests::Sender(EventRequestFactory::Create("guide.save"));
    ASSERT_TRUE(Pump([&] {
        std::vector<std::string> events;
        for (const auto& r : server.EventRequests()) events.push_back(r.sendmsgreq().event());
        return std::count(events.begin(), events.end(), "social.group.auto.join") == 1 &&
               std::count(events.begin(), events.end(), "guide.save") == 1;
    }));
    // A request leaves the queue when it is acknowledged, so an empty queue shows that the answers
    // came back too.
    EXPECT_TRUE(Pump([] { return RequestSender::Instance().QueueLength() == 0; }));
}

// Entering the home sets up one rewarded advert per configured view type and registers the push
// token: without a stored one the platform is asked to deliver it.
TEST_P(LoginSequenceTest, EnteringTheHomeSetsUpTheAdvertsAndRegistersThePushToken) {
    // A fresh platform object records its calls, so the counts below start from zero.
    auto platform = std::make_shared<Com::Vantor::Platform::DesktopAPI>();
    PlatformAPI::SetAPI(platform);
    // The table of adverts is static; entries of an earlier test would spoil the comparison of its
    // keys.
    Com::Vantor::TandemAd::AppRewardAd::rewardAdsDic.clear();
    ConfigLoader::ClearCache();
    ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (name.find("advertise_config") == std::string::npos) return std::nullopt;
        // Two view types are configured, so two adverts are expected, under the keys 4 and 6.
        const std::string text = R"({"advertiseMap":{"4":{"adViewType":4,"dailyCnt":3},"6":{"adViewType":6,"dailyCnt":1}}})";
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    std::vector<int32_t> adverts;
    for (const auto& [type, ad] : Com::Vantor::TandemAd::AppRewardAd::rewardAdsDic) adverts.push_back(type);
    EXPECT_EQ(adverts, (std::vector<int32_t>{4, 6}));
    // Nothing is stored for this user, so the platform is asked for the token once. The upload
    // call is made once as well.
    EXPECT_EQ(platform->CallsNamed("GetOfflineNotifyToken").size(), 1u);
    EXPECT_EQ(platform->CallsNamed("UploadOfflineNotifyToken").size(), 1u);
    Com::Vantor::TandemAd::AppRewardAd::rewardAdsDic.clear();
    ConfigLoader::AssetFileLoader = nullptr;
    ConfigLoader::ClearCache();
    PlatformAPI::SetAPI(nullptr);
}

TEST_P(LoginSequenceTest, AStandInLoginEntersOnce) {
    engine::LogCapture capture;
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    // Time for a second entry or a second handshake to show up before the counts are compared with
    // 1.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(g_enters, 1);
    EXPECT_EQ(accountRequests, 1);
    EXPECT_EQ(server.Handshakes().size(), 1u);
    // The capture began before the login, so it covers the whole of it; the token must not occur
    // in any line.
    EXPECT_FALSE(capture.Contains("tok-123"));
}

// The player's stored options take effect at login, both audio switches announced, music first;
// the quality level settled from the device is the options' own.
TEST_P(LoginSequenceTest, ThePlayersStoredOptionsTakeEffectAtLogin) {
    // Stored under the user's id, so they can take effect only once the login has told the options
    // whose they are.
    engine::Prefs::Shared().SetInt("123/game_bgm_on", 0);
    engine::Prefs::Shared().SetInt("123/battle_speed", 2);
    auto& options = GameOptions::Instance();
    // Set against the expected result: sound effects and vibration have no stored value, so
    // finding them on shows that the defaults were applied and not merely left alone.
    options.bgmOn = options.sfxOn = options.vibrateOn = false;
    options.battleSpeed = options.qualityLevel = 0;
    std::vector<std::pair<AudioChannel, bool>> heard;
    engine::Delegate<void(AudioChannel, bool)> listen([&heard](AudioChannel c, bool on) { heard.emplace_back(c, on); });
    options.OnAudioSwitchChanged.Add(listen);
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    // The options object is a singleton and the listener writes to a local, so it is removed
    // before the test ends.
    options.OnAudioSwitchChanged.Remove(listen);
    EXPECT_FALSE(options.bgmOn);
    EXPECT_TRUE(options.sfxOn);
    EXPECT_TRUE(options.vibrateOn);
    EXPECT_EQ(options.BattleSpeed(), 2);
    EXPECT_NE(options.QualityLevel(), 0);
    // The level chosen from the device is also written back under the user's key, so the stored
    // value and the option agree.
    EXPECT_EQ(engine::Prefs::Shared().GetInt("123/quality_switch", 0), options.QualityLevel());
    // One announcement per switch, in this order, even for music, whose value was already off and
    // did not change.
    EXPECT_EQ(heard, (std::vector<std::pair<AudioChannel, bool>>{{AudioChannel::Music, false}, {AudioChannel::Sfx, true}}));
}

TEST_P(LoginSequenceTest, LaunchFailuresShowTheirDialog) {
    // The fields say what goes wrong and what the dialog must look like. Code 1 is the accepting
    // answer of the login check, so the cases that carry it fail for another reason.
    struct Case {
        bool noUser;
        int32_t code;
        std::string withhold;
        std::string message, confirm;
        bool cancel;
        bool failedDownload = false;  // a required module whose download fails
    };
    // In order: no account, three refusals by code, a launch push that never comes, and a required
    // module that cannot be fetched. Code 7 has no handling of its own here, yet it shows the
    // message of its number with a retry.
    const std::vector<Case> cases = {
        {true, 1, "", "LoginFailMsg", "RetryText", true},
        {false, 333, "", "label_game_error_333", "Confirm", false},
        {false, 334, "", "label_game_error_334", "Confirm", false},
        {false, 7, "", "label_game_error_7", "RetryText", false},
        {false, 1, "UserDataSyncAll", "LoginFailMsg", "RetryText", true},
        {false, 1, "", "LoginFailMsg", "RetryText", true, true},
    };
    auto platform = std::make_shared<Com::Vantor::Platform::DesktopAPI>();
    PlatformAPI::SetAPI(platform);
    for (const auto& c : cases) {
        DialogUtil::CloseAll();
        // Each case expects exactly one dialog, so those of the case before must be forgotten.
        g_shown.Clear();
        account = c.noUser ? nullptr : MakeLogin(123, "tok-123");
        server.SetLoginCheckCode(c.code);
        sandbox::GameServer::Faults faults;
        if (!c.withhold.empty()) faults.withhold.insert(c.withhold);
        server.SetFaults(faults);
        response::ConfigSyncData sync;
        if (c.failedDownload) {
            auto* item = sync.add_configlist();
            item->set_module("arena_basic_config");
            item->set_url(http.BaseUrl() + "/status/500");
            item->set_configversion(5);
            item->set_requireitem(true);
        }
        // Set in every case: for most it is an empty message, so they have no module to wait for.
        server.SetConfigSync(sync.SerializeAsString());
        LoginSequence::StartLogin();
        // Half a second in step with real time lets the sockets deliver; the fast ticks below do
        // not wait for the network.
        Pump([] { return !FailShown().empty(); }, 0.5);  // connected, launch pushes in
        // 48 ticks of 0.25 s make the 12 s, with no sleep between them.
        for (int i = 0; i < 48; ++i) {  // 12 s of engine time: the other checks finish or time out
            player.Tick(0.25f);
            GameChannel::Instance().DispatchMessageQueue();
        }
        // One dialog although several checks may fail or time out in the same login.
        ASSERT_EQ(FailShown().size(), 1u) << c.message;
        const auto& shown = FailShown()[0];
        EXPECT_EQ(shown.Message, c.message);
        EXPECT_EQ(shown.ConfirmText, c.confirm);
        EXPECT_EQ(shown.CancelText.empty(), !c.cancel) << c.message;
        EXPECT_EQ(g_enters, 0);
        if (c.failedDownload) { EXPECT_GE(http.RequestCount("/status/500"), 1u); }
        if (c.code == 333) {
            // Uses the copied context, so the button's action can be run without finding the
            // dialog. This one must open the market page, and code 334 must quit.
            shown.OnConfirm();
            auto opened = platform->CallsNamed("OpenInMarket");
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].args, std::vector<std::string>{GameSettings::MarketAndroid()});
        }
        if (c.code == 334) {
            shown.OnConfirm();
            EXPECT_EQ(quits, 1);
        }
        // A refusal closes the connection; with code 1 the connection's state is left unchecked.
        if (c.code != 1) { EXPECT_FALSE(GameChannel::Instance().IsConnected()) << c.code; }
    }
    PlatformAPI::SetAPI(nullptr);
}

TEST_P(LoginSequenceTest, DropDuringLoginWithAndWithoutRepush) {
    // A KCP session has no close message: the client notices the ended session by its time-out.
    const double reconnectWait = GetParam() == "kcp" ? 20 : 5;
    for (bool repush : {true, false}) {
        DialogUtil::CloseAll();
        g_shown.Clear();
        g_enters = 0;
        SceneLoader::ResetState();
        // The first round ends with the splash hidden, and the wait for it to go would be met at
        // once in the next.
        SplashPage::Instance()->ShowAgain();
        sandbox::GameServer::Faults faults;
        // The connection is cut right after the login check, so the rest of the launch pushes have
        // to come over the next connection or not at all.
        faults.closeAfterPush = "game.login.check";
        faults.repushOnReconnect = repush;
        server.SetFaults(faults);
        // A user the server has not launched yet for each round.
        account = repush ? MakeLogin(123, "tok-123") : MakeLogin(456, "tok-456");
        const size_t before = server.Handshakes().size();
        LoginSequence::StartLogin();
        if (repush) {
            // With the pushes repeated, the login finishes as if nothing had happened: one entry
            // and no dialog.
            ASSERT_TRUE(Pump([] { return !SplashVisible(); }, reconnectWait + 10));
            EXPECT_EQ(g_enters, 1);
            EXPECT_TRUE(FailShown().empty());
        } else {
            // One handshake for the first connection and one for the reconnect. This is awaited in
            // near real time before engine time is rushed through the 12 s in which the login
            // gives up.
            ASSERT_TRUE(Pump([&] { return server.Handshakes().size() >= before + 2; }, reconnectWait));
            for (int i = 0; i < 48; ++i) {
                player.Tick(0.25f);
                GameChannel::Instance().DispatchMessageQueue();
            }
            EXPECT_EQ(g_enters, 0);
            ASSERT_EQ(FailShown().size(), 1u);
            EXPECT_EQ(FailShown()[0].Message, "LoginFailMsg");
        }
        EXPECT_GE(server.Handshakes().size(), before + 2);  // reconnected
        // Ends this round's session, so that the next login starts without its channel.
        LoginSequence::Teardown();
    }
}

TEST_P(LoginSequenceTest, LogoutAndAccountSwitch) {
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    // The handler returns whatever this member holds, so it is changed before the switch begins.
    account = MakeLogin(456, "tok-456");
    // The activity records of a session go with it, like the player's record.
    ActivityRecords::Data().ActDataDict.Set("of-123", std::make_shared<LocalActivityData>());
    auto sw = LoginSequence::SwitchAccount();
    // The scene's name is still set from the first login, so the finished task and the hidden
    // splash are what this wait really depends on.
    ASSERT_TRUE(Pump([&] { return sw.IsCompleted() && !SplashVisible() && g_entered == "CoreScene_Homeland"; }));
    EXPECT_EQ(LoginHelper::GetUserId(), "456");
    EXPECT_EQ(ActivityRecords::ById("of-123"), nullptr);
    auto handshakes = server.Handshakes();
    // One handshake for each account; the second must carry the new token.
    ASSERT_EQ(handshakes.size(), 2u);
    EXPECT_EQ(handshakes[1].token, "tok-456");

    // Saves a snapshot, sets a red dot and adds an activity record, so that the checks after the
    // logout have something that must be gone.
    LocalUserDataStore::Save();
    RedDotService::Instance().SetCount(RedDotPaths::Clan, 2, false);
    ActivityRecords::Data().ActDataDict.Set("of-456", std::make_shared<LocalActivityData>());
    auto out = LoginSequence::DoLogOut();
    ASSERT_TRUE(Pump([&] { return out.IsCompleted(); }, 5));
    EXPECT_FALSE(GameChannel::Instance().IsConnected());
    // The server gave 2, so 0 means that the player's record was reset.
    EXPECT_EQ(GameData::User().landPool->currentLandType, 0);
    EXPECT_FALSE(ServerClock::IsSynced());
    // The logout ends at the choice of login, in the empty scene and with no splash, instead of
    // starting a new login.
    EXPECT_EQ(g_shown.loginGroup, 1);
    EXPECT_FALSE(SplashVisible());
    EXPECT_EQ(SceneLoader::CurrentScene(), "EmptyScene");
    EXPECT_EQ(RequestSender::Instance().QueueLength(), 0u);
    EXPECT_FALSE(LocalUserDataStore::HasSaved());
    EXPECT_EQ(RedDotService::Instance().Manager().NodeCount(), 0);
    EXPECT_EQ(ActivityRecords::ById("of-456"), nullptr);
}

TEST_P(LoginSequenceTest, ABindOwnedElsewhereAndAcceptedSwitchesToThatAccount) {
    UseAccountService();
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    ASSERT_EQ(LoginHelper::GetUserId(), "123");
    const int32_t other = accounts.AddAccountWithIdentity(2, "g-other");
    // The new account's id is not known in SetUp, so it gets its land data here, the same as the
    // two fixed users have.
    server.Change(other, [](UserData& u) {
        u.landPool->currentLandType = 2;
        auto meta = std::make_shared<Core::Model::WorldV2::Land::LandMetaData>();
        meta->id = 9;
        meta->landType = 2;
        u.landPool->metaMap.SetItem(9, meta);
    }, {});
    engine::GooglePlayGames::Reset();
    // Queues the result of the next platform sign-in: an identity that already belongs to the
    // other account, which is what leads to the question.
    engine::GooglePlayGames::Push({engine::GooglePlayGames::Outcome::Identity, 0, {"g-other", "G other", "", "code"}});
    // The task stays open until the player answers, so it is held while the dialog is awaited.
    auto bind = AccountService::BindPlatform(2, LoginHelper::GetLoginUserInfo());
    ASSERT_TRUE(Pump([] { return !CommonShown().empty(); }, 5));
    // A copy, because closing the dialogs and running the action follow while its fields are still
    // needed.
    const CommonMsgContext question = CommonShown()[0];
    EXPECT_EQ(question.Message, "Account_Bind_Old");
    DialogUtil::CloseAll();
    question.OnConfirm();
    ASSERT_TRUE(Pump([&] { return bind.IsCompleted(); }, 5));
    auto result = bind.GetResult();
    // Accepting gives back the other account's user info, but the session still belongs to 123
    // until SwitchAccount runs.
    ASSERT_TRUE(result.isBind);
    ASSERT_TRUE(result.userInfo);
    EXPECT_EQ(result.userInfo->userId, other);

    // Cleared so that the wait below needs a new entry into the home scene and cannot be met by
    // the first.
    g_entered.clear();
    auto sw = LoginSequence::SwitchAccount();  // through "EmptyScene"
    ASSERT_TRUE(Pump([&] { return sw.IsCompleted() && !SplashVisible() && g_entered == "CoreScene_Homeland"; }));
    EXPECT_EQ(LoginHelper::GetUserId(), std::to_string(other));
    auto handshakes = server.Handshakes();
    ASSERT_EQ(handshakes.size(), 2u);
    // If the account has no token, the placeholder makes the comparison fail instead of the access
    // throwing.
    EXPECT_EQ(handshakes[1].token, accounts.TokenOf(other).value_or("?"));
    EXPECT_EQ(handshakes[1].userId, other);
    EXPECT_EQ(UserStorage::keyPrefix, std::to_string(other));
    EXPECT_EQ(UserStorage::rootDirectory, dataDir + "/" + std::to_string(other));
}

TEST_P(LoginSequenceTest, ANewerStartLoginSupersedesARunningOne) {
    AccountService::loginHandler = [this]() -> engine::Task<std::shared_ptr<LoginUserInfo>> {
        ++accountRequests;
        // Keeps the first login waiting inside the handler, so the second StartLogin finds it
        // under way.
        co_await engine::Delay(0.05);
        co_return account;
    };
    LoginSequence::StartLogin();
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    Pump([] { return false; }, 0.2);
    // Both logins asked for the account, but just one went on to connect and enter the scene; the
    // other stopped after its wait.
    EXPECT_EQ(accountRequests, 2);
    EXPECT_EQ(server.Handshakes().size(), 1u);
    EXPECT_EQ(g_enters, 1);
}

TEST_P(LoginSequenceTest, UnackedRequestsShowOneBadNetworkDialogAndRetryResends) {
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    sandbox::GameServer::Faults faults;
    // The server still receives the requests but sends no acknowledgement, so the client has to
    // send again and finally give up.
    faults.answerAcks = false;
    server.SetFaults(faults);
    auto& sender = RequestSender::Instance();
    sender.Enqueue(EventRequestFactory::Create("guide.save"));
    // Real time for the first send to reach the server before the large ticks begin.
    Pump([] { return false; }, 0.3);
    for (int i = 0; i < 40; ++i) {  // 10 s of engine time: three sends, then OnFail
        player.Tick(0.25f);
        GameChannel::Instance().DispatchMessageQueue();
    }
    // One dialog for the whole failed round, not one for each of the three sends.
    ASSERT_EQ(FailShown().size(), 1u);
    EXPECT_EQ(FailShown()[0].Message, "label_bad_network");
    EXPECT_TRUE(FailShown()[0].CancelText.empty());
    // Sets off another round while the dialog is open; 10 more seconds of engine time pass, and
    // the count must stay at 1.
    sender.Enqueue(EventRequestFactory::Create("guide.save"));  // within the limit: the loop runs again
    for (int i = 0; i < 40; ++i) {
        player.Tick(0.25f);
        GameChannel::Instance().DispatchMessageQueue();
    }
    EXPECT_EQ(FailShown().size(), 1u);  // no second dialog while it is open
    // Taken before the faults are lifted, so that any growth afterwards is due to the retry.
    const size_t sent = server.EventRequests().size();
    server.SetFaults({});
    DialogUtil::CloseAll();
    // The recorded context is still there after CloseAll. Confirming empties the queue without the
    // test enqueuing anything more.
    FailShown()[0].OnConfirm();
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }));
    EXPECT_GT(server.EventRequests().size(), sent);
    EXPECT_TRUE(Has("reconnect_server_click"));
}

TEST_P(LoginSequenceTest, NoInternetShowsTheBadNetworkDialogAndRetryResends) {
    LoginSequence::StartLogin();
    ASSERT_TRUE(Pump([] { return !SplashVisible(); }));
    // Set before the connection is dropped, so that the client already finds the network gone when
    // it notices.
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    server.DropAll();
    // A KCP client learns of the loss by time-out and so gets longer than a WebSocket one.
    ASSERT_TRUE(Pump([] { return !GameChannel::Instance().IsConnected(); }, GetParam() == "kcp" ? 15 : 5));
    auto& sender = RequestSender::Instance();
    sender.Enqueue(EventRequestFactory::Create("guide.save"));
    // 44 ticks of 0.25 s, enough for the held attempts to run out.
    for (int i = 0; i < 44; ++i) {  // 11 s of engine time: three sends held, then OnFail
        player.Tick(0.25f);
        GameChannel::Instance().DispatchMessageQueue();
    }
    ASSERT_EQ(FailShown().size(), 1u);
    EXPECT_EQ(FailShown()[0].Message, "label_bad_network");
    EXPECT_EQ(sender.QueueLength(), 1u);  // the head is kept
    // Nothing reached the server, so the one action counted at the end comes from after the retry.
    EXPECT_TRUE(server.Acted().empty());

    // The network must be back before the retry, or the request would be held again.
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    DialogUtil::CloseAll();
    FailShown()[0].OnConfirm();
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }, 20));
    // Several attempts were made for one request, yet the server acted on it a single time.
    EXPECT_EQ(server.Acted().size(), 1u);  // held and re-sent copies acted on once
    EXPECT_EQ(FailShown().size(), 1u);
}

TEST_P(LoginSequenceTest, DeletionFailureOffersRetry) {
    // Finishes at once with false, which stands for a refused deletion. No login is needed, as the
    // handler replaces the request; TearDown removes it.
    AccountService::deleteHandler = []() -> engine::Task<bool> { co_return false; };
    LoginSequence::DeleteAccount();
    Pump([] { return !CommonShown().empty(); }, 1);
    ASSERT_EQ(CommonShown().size(), 1u);
    EXPECT_EQ(CommonShown()[0].Message, "Account_Delete_Fail");
    EXPECT_EQ(CommonShown()[0].ConfirmText, "RetryText");
}

// Runs each test over both transports. The parameter is also used as the name, so a run reads as
// "ws" or "kcp" instead of a number; such names must be unique and free of special characters.
INSTANTIATE_TEST_SUITE_P(Transports, LoginSequenceTest, ::testing::Values("ws", "kcp"),
                         [](const auto& info) { return info.param; });

}  // namespace
