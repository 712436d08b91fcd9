#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/account/AccountTestSupport.h"
#include "platform/account/AppleLogin.h"
#include "platform/account/FacebookLogin.h"
#include "platform/account/LinkActions.h"

using namespace account_test;
using engine::FacebookSdk;

namespace {

class SignInTest : public AccountFixture {
protected:
    struct Outcome {
        std::vector<ThirdBindInfo> ok;
        std::vector<std::string> fail;
    };
    std::shared_ptr<FacebookLogin> Facebook(Outcome& out) {
        auto login = FacebookLogin::Create(acSettings);
        login->OnLoginSuccess = [&out](const ThirdBindInfo& i) { out.ok.push_back(i); };
        login->OnLoginFail = [&out](const std::string& t) { out.fail.push_back(t); };
        return login;
    }
    static FacebookSdk::LoginScript Classic(std::optional<engine::SignInIdentity> token,
                                            std::optional<std::map<std::string, std::string>> reply) {
        return {FacebookSdk::LoginOutcome::LoggedIn, std::move(token), std::move(reply), std::nullopt};
    }
};

TEST_F(SignInTest, FacebookClassicBuildsItsRecordAndKeepsTheTokenProtected) {
    Outcome out;
    FacebookSdk::PushLogin(Classic(engine::SignInIdentity{"77", "", "", "EAAtoken"}, std::map<std::string, std::string>{}));
    Facebook(out)->Login();
    ASSERT_EQ(out.ok.size(), 1u);
    const auto& r = out.ok[0];
    EXPECT_EQ(r.authType, 1);
    EXPECT_EQ(r.id, "77");
    EXPECT_EQ(r.name, "77");  // no "name" in the reply
    EXPECT_EQ(r.email, "fb77@facebook.com");
    EXPECT_EQ(r.credential, "EAAtoken");
    EXPECT_EQ(r.picture, "https://graph.facebook.com/77/picture?type=large");
    EXPECT_EQ(r.ext, "1");
    EXPECT_EQ(FacebookSdk::Recorded().permissions.back(), (std::vector<std::string>{"public_profile", "email"}));
    const std::string stored = engine::Prefs::Shared().GetString("asstkn");
    EXPECT_TRUE(engine::ProtectedStore::IsProtected(stored));
    EXPECT_EQ(engine::ProtectedStore::GetString(engine::Prefs::Shared(), "asstkn").value, "EAAtoken");
}

TEST_F(SignInTest, FacebookLimitedAndGamingPermissions) {
    integrator->classic = false;
    acSettings->IsEnableFbGamingLogin = true;
    Outcome out;
    FacebookSdk::PushLogin({FacebookSdk::LoginOutcome::LoggedIn, std::nullopt, std::nullopt,
                            engine::SignInIdentity{"8", "", "", "auth-token"}});
    Facebook(out)->Login();
    ASSERT_EQ(out.ok.size(), 1u);
    EXPECT_EQ(out.ok[0].ext, "2");
    EXPECT_EQ(out.ok[0].name, "8");
    EXPECT_EQ(out.ok[0].email, "fb8@facebook.com");
    EXPECT_EQ(FacebookSdk::Recorded().permissions.back().size(), 4u);
    EXPECT_TRUE(FacebookSdk::Recorded().lastWasLimited);
}

TEST_F(SignInTest, FacebookFailuresGiveOneOutcome) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string text;
    } cases[] = {
        {"init fails", [] { FacebookSdk::SetInitOutcome(FacebookSdk::InitOutcome::Fails); },
         "Failed to Initialize the Facebook SDK!"},
        {"cancelled", [] { FacebookSdk::PushLogin({FacebookSdk::LoginOutcome::Cancelled, std::nullopt, std::nullopt, std::nullopt}); },
         "key_disconnect_reminder"},
        {"no access token", [] { FacebookSdk::PushLogin(Classic(std::nullopt, std::map<std::string, std::string>{})); },
         "key_disconnect_reminder"},
        {"no graph result", [] { FacebookSdk::PushLogin(Classic(engine::SignInIdentity{"1", "", "", "t"}, std::nullopt)); },
         "No IResult!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookSdk::Reset();
        c.arrange();
        Outcome out;
        Facebook(out)->Login();
        EXPECT_TRUE(out.ok.empty());
        EXPECT_EQ(out.fail, std::vector<std::string>{c.text});
    }
}

TEST_F(SignInTest, FacebookHidingTheGameRestoresTheScaleInEffectAndReportsOnce) {
    FacebookSdk::SetInitOutcome(FacebookSdk::InitOutcome::NoAnswer);
    Outcome out;
    auto login = Facebook(out);
    login->Login();
    engine::Time::SetTimeScale(0.5f);
    FacebookSdk::HideGame(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    FacebookSdk::HideGame(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    FacebookSdk::FinishInit(false);  // the init callback fails first
    for (int i = 0; i < 1200; ++i) player.Tick(0.02f);  // more than 10 s of game time at 0.5
    EXPECT_EQ(out.fail, std::vector<std::string>{"Failed to Initialize the Facebook SDK!"});
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SignInTest, GoogleConfiguresOnceAndNamesTheStatus) {
    engine::LogCapture capture;
    std::vector<int32_t> statuses;
    engine::GooglePlayGames::Push({engine::GooglePlayGames::Outcome::Status, 5, {}});
    GoogleLogin::Login(nullptr, [&](int32_t s) { statuses.push_back(s); }, 0);
    GoogleLogin::Login(nullptr, nullptr, 0);  // no answer scripted: pending
    EXPECT_EQ(engine::GooglePlayGames::Recorded().configured, 1);
    EXPECT_EQ(engine::GooglePlayGames::Recorded().uiShown, 0);
    EXPECT_EQ(statuses, std::vector<int32_t>{5});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "GoogleLogin Login failure result:Canceled"));
    EXPECT_FALSE(GoogleLogin::IsPlayServicesAvailable());
    engine::JavaClassRegistry::DefineMethod("com.google.android.gms.common.GoogleApiAvailability",
                                            "isGooglePlayServicesAvailable", [](auto&) { return engine::JavaValue(int32_t(0)); });
    EXPECT_TRUE(GoogleLogin::IsPlayServicesAvailable());
}

TEST_F(SignInTest, AppleAndGameCenterEntryPoints) {
    AppleAccountLogin apple;
    std::vector<std::string> fails;
    apple.OnLoginFail = [&](const std::string& t) { fails.push_back(t); };
    apple.Login();
    EXPECT_TRUE(apple.HasComponent());
    apple.OnLogin({std::string(), "", "", "", ""});
    EXPECT_EQ(fails, std::vector<std::string>{"Errors occurred: "});
    EXPECT_FALSE(apple.HasComponent());

    auto& gc = GameCenterVerify::Instance();
    std::vector<ThirdBindInfo> ok;
    std::vector<std::string> gcFails;
    auto arm = [&] {
        gc.Login([&](const ThirdBindInfo& i) { ok.push_back(i); }, [&](const std::string& t) { gcFails.push_back(t); });
    };
    arm();
    gc.GameCenterVerifySuccess(R"({"id":"g","name":"n","v1":"c1","v2":"c2"})");
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].authType, 5);
    EXPECT_EQ(ok[0].credential, "c1");
    EXPECT_EQ(ok[0].gameCenter, "c2");
    gc.GameCenterVerifySuccess(R"({"id":"again"})");  // handlers forgotten
    EXPECT_EQ(ok.size(), 1u);
    arm();
    gc.GameCenterVerifySuccess("null");
    EXPECT_EQ(ok.size(), 2u);
    EXPECT_FALSE(ok[1].id);
    for (const char* bad : {"", "{not json", "[1]"}) {
        arm();
        gc.GameCenterVerifySuccess(bad);
    }
    EXPECT_EQ(gcFails.size(), 3u);
    EXPECT_EQ(ok.size(), 2u);
}

TEST_F(SignInTest, DevelopmentModeUsesThePreparedIdentities) {
    auto info = engine::Application::Info();
    info.isEditor = true;
    engine::Application::SetInfo(info);
    ThirdBindInfo prepared;
    prepared.id = "test-g";
    prepared.authType = 2;
    prepared.credential = "c";
    acSettings->testUserInfo[2] = prepared;
    auto link = Await(AccountSDK::thirdAction->Login(2));
    ASSERT_TRUE(link && link->successful());
    EXPECT_EQ(link->thirdInfo->id, "test-g");
    auto none = Await(AccountSDK::thirdAction->Login(1));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->successful());
    EXPECT_EQ(none->code, 0);
    EXPECT_FALSE(Await(AccountSDK::thirdAction->Login(4)));
    EXPECT_FALSE(Await(AccountSDK::thirdAction->Login(89)));
}

TEST_F(SignInTest, BackgroundGoogleLinkOfAGuest) {
    auto guest = Await(AccountSDK::LaunchLogin());
    ASSERT_TRUE(guest);
    // Owned by another account: remembered, the current login untouched.
    const int32_t other = service.AddAccountWithIdentity(2, "bg1");
    PushGoogle("bg1", "code");
    AccountSDK::AutoLink();
    EXPECT_TRUE(Until([&] { return !integrator->autoLinked.empty(); }));
    EXPECT_EQ(engine::Prefs::Shared().GetInt("auto_bind_platform"), 1);
    ASSERT_TRUE(LoginHelper::LinkUser);
    EXPECT_EQ(LoginHelper::LinkUser->userId, other);
    EXPECT_EQ(*LoginHelper::LinkUser->login_auth_types, std::vector<int32_t>{2});
    ASSERT_EQ(integrator->autoLinked.size(), 1u);
    EXPECT_EQ(LoginHelper::GetLoginUserInfo()->userId, guest->userId);
    service.ClearCalls();
    AccountSDK::AutoLink();  // not tried again on this device
    Frames(5);
    EXPECT_TRUE(service.Calls().empty());

    // A free Google account is bound to the guest.
    engine::Prefs::Shared().DeleteKey("auto_bind_platform");
    engine::GooglePlayGames::SetAuthenticated(std::nullopt);
    PushGoogle("bg2", "code2");
    AccountSDK::AutoLink();
    EXPECT_TRUE(Until([&] { return LoginHelper::GetLoginUserInfo()->authType == 2; }));
    EXPECT_EQ(service.OwnerOf(2, "bg2"), guest->userId);
    Restart();
    EXPECT_EQ(LoginHelper::GetLoginUserInfo()->authType, 2);
}

}  // namespace
