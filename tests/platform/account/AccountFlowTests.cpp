/*
 * Runs the guest, Google, Facebook and e-mail flows of AccountSDK against an account service in
 * the same process. Each test first scripts the outside world: provider sign-ins are queued, the
 * player's answers are set on `integrator`, and replies can be replaced at the service or at the
 * HTTP server below it. It then drives the flow by running frames and checks the result, the
 * requests that arrived, and what remains in Prefs and the guest file. The login and the guest
 * file are separate records, and many tests turn on which of the two a flow may change.
 */
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/account/AccountTestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "platform/account/LoginClient.h"

using namespace account_test;
using Script = sandbox::AccountService::Script;

namespace {

// Adds nothing to AccountFixture; it gives the launch tests their own suite name.
class LaunchLoginTest : public AccountFixture {};

TEST_F(LaunchLoginTest, GuestRegistersOnceAndIsStoredProtected) {
    auto info = Await(AccountSDK::LaunchLogin());
    ASSERT_TRUE(info);
    EXPECT_EQ(LoginHelper::GetUserId(), "123");

    auto calls = service.Calls();
    // Asserted and not just expected, because the lines below index the first entry.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "passport/guest/register");
    EXPECT_EQ(calls[0].body, "device-1");  // raw, no JSON quotes
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("content-type"), "application/json");
    // The same request seen one level lower: service.Calls() shows the decoded body,
    // server.Requests() the encoded one that was sent.
    EXPECT_EQ(requests[0].body, Vantor::Framework::Network::Http::Core::ByteShiftCodec::EncodeText("device-1"));

    const std::string stored = engine::Prefs::Shared().GetString("UserAuth");
    EXPECT_TRUE(engine::ProtectedStore::IsProtected(stored));
    // The stored text must not contain the token in readable form, whatever the marker checked
    // above says.
    EXPECT_EQ(stored.find(info->token.value()), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(GuestPath().c_str(), &st), 0);
    // The mask removes the file type bits from st_mode; what remains must be read and write for
    // the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(engine::File::ReadAllText(GuestPath()).rfind("pv1:", 0), 0u);

    // A restart finds the stored login and sends nothing.
    Restart();
    // Drops the registration from the first launch, so the empty list below speaks for the restart
    // alone.
    service.ClearCalls();
    auto again = Await(AccountSDK::LaunchLogin());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->userId, 123);
    EXPECT_EQ(again->token, info->token);
    EXPECT_TRUE(service.Calls().empty());
}

TEST_F(LaunchLoginTest, FailedRegistrationStoresNothing) {
    // Scripts the reply to the next call on this path: an answer whose code is -1.
    service.ScriptNext("passport/guest/register", {Script::Kind::Code, -1});
    // A refusal ends the task normally with an empty result. That differs from the faulted tasks
    // in the tests for a clear-text service and for the device id.
    EXPECT_FALSE(Await(AccountSDK::LaunchLogin()));
    EXPECT_FALSE(engine::Prefs::Shared().HasKey("UserAuth"));
    EXPECT_FALSE(engine::File::Exists(GuestPath()));

    // A refused connection comes back as a negative code.
    httpSettings->baseUrl = "http://127.0.0.1:1/account";
    EXPECT_FALSE(Await(AccountSDK::LaunchLogin()));
    EXPECT_FALSE(engine::Prefs::Shared().HasKey("UserAuth"));
    EXPECT_FALSE(engine::File::Exists(GuestPath()));
}

// Logout removes the stored login but not the guest file, and the next launch takes the guest from
// that file. This is why user 123 returns with no call recorded.
TEST_F(LaunchLoginTest, AfterLogoutTheGuestComesBackWithoutARequest) {
    ASSERT_TRUE(Await(AccountSDK::LaunchLogin()));
    AccountSDK::Logout();
    EXPECT_FALSE(LoginHelper::GetLoginUserInfo());
    EXPECT_FALSE(engine::Prefs::Shared().HasKey("UserAuth"));
    service.ClearCalls();
    auto info = Await(AccountSDK::LaunchLogin());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->userId, 123);
    EXPECT_TRUE(service.Calls().empty());
}

// Plain http is accepted for the loopback address used in the other tests, but for any such remote
// host the launch must fault.
TEST_F(LaunchLoginTest, RefusesAnAccountServiceInTheClear) {
    httpSettings->baseUrl = "http://accounts.example.com/account";
    auto task = AccountSDK::LaunchLogin();
    // Two frames are enough because the refusal does not depend on a reply.
    Frames(2);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(LaunchLoginTest, ADeviceIdOutside7BitFailsBeforeSending) {
    // The two escaped bytes are 0xC3 and 0xA9, both above 0x7F. The second escape ends before "v",
    // which is no hex digit; a letter from a to f there would become part of it.
    acSettings->deviceId = "d\xc3\xa9vice";
    auto task = AccountSDK::LaunchLogin();
    Frames(2);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(server.RequestCount(), 0u);
}

// The flows of the account kit against the sandbox, one row per outcome.
class LoginFlowTest : public AccountFixture {
protected:
    // The common starting point: a guest is logged in and its registration is cleared from the
    // record, so a test counts only its own calls. It returns a value, so it can use only EXPECT
    // and not ASSERT.
    UserInfoRef LaunchGuest() {
        auto guest = Await(AccountSDK::LaunchLogin());
        EXPECT_TRUE(guest);
        service.ClearCalls();
        return guest;
    }
    // Restarts first, so the answer comes from what was saved and not from the running session.
    // Each use is another restart, and the result is empty when no login is stored.
    UserInfoRef Stored() {
        Restart();
        return LoginHelper::GetLoginUserInfo();
    }
};

TEST_F(LoginFlowTest, ExternalLoginFindsItsAccount) {
    const int32_t owner = service.AddAccountWithIdentity(AuthType::Google, "g1");
    // The sign-in outcome is queued before Login runs, which then takes it as the provider's
    // answer.
    PushGoogle("g1", "code-1");
    auto result = Await(AccountSDK::Login(AuthType::Google));
    EXPECT_TRUE(result.successful);
    EXPECT_EQ(result.code, 200);
    ASSERT_TRUE(result.userInfo);
    EXPECT_EQ(result.userInfo->userId, owner);
    // Auth types are stored as numbers: 2 is Google here, and the tests below show 1 for Facebook,
    // 4 for the guest and 89 for e-mail.
    EXPECT_EQ(*result.userInfo->login_auth_types, std::vector<int32_t>{2});
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userId, owner);
    EXPECT_EQ(stored->authType, 2);
    // Logging in through a provider must not create a guest file.
    EXPECT_FALSE(engine::File::Exists(GuestPath()));
}

TEST_F(LoginFlowTest, NoAccountAndNoGuestFileRegistersWithoutAsking) {
    PushGoogle("g2", "code-a");
    PushGoogle("g2", "code-b");  // Google signs in again before registering
    auto result = Await(AccountSDK::Login(AuthType::Google));
    EXPECT_TRUE(result.successful);
    // There is no guest to bind to, so there is nothing to ask the player.
    EXPECT_TRUE(integrator->asked.empty());
    auto reg = service.CallsTo("passport/third/register");
    ASSERT_EQ(reg.size(), 1u);
    // The registration must carry the code of the second sign-in, not "code-a" from the first.
    EXPECT_EQ(nlohmann::json::parse(reg[0].body)["credential"], "code-b");
    EXPECT_EQ(service.OwnerOf(2, "g2"), result.userInfo->userId);
    EXPECT_EQ(Stored()->userId, result.userInfo->userId);
}

TEST_F(LoginFlowTest, NoAccountWithAGuestFileAsksThePlayer) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "bind to the guest" : "register a new account");
        auto guest = LaunchGuest();
        // Ends the guest's login but leaves the guest file, and that file is what makes the next
        // login ask.
        AccountSDK::Logout();
        integrator->answers = {yes};
        integrator->asked.clear();
        // Each pass needs its own identity. The first binds "f-yes" to the guest, so using it
        // again would find an account and ask nothing.
        const std::string id = yes ? "f-yes" : "f-no";
        engine::FacebookSdk::PushLogin({engine::FacebookSdk::LoginOutcome::LoggedIn,
                                        engine::SignInIdentity{id, "", "", "fb-token-" + id},
                                        std::map<std::string, std::string>{{"name", "Ann"}}, std::nullopt});
        auto result = Await(AccountSDK::Login(AuthType::Facebook));
        EXPECT_EQ(integrator->asked, std::vector<std::string>{"guest-bind"});
        EXPECT_TRUE(result.successful);
        ASSERT_TRUE(result.userInfo);
        if (yes) {
            auto bind = service.CallsTo("passport/third/bind");
            ASSERT_EQ(bind.size(), 1u);
            // The bind names the guest by the token from before the logout, and it travels in the
            // query.
            EXPECT_EQ(bind[0].query, "token=" + *guest->token);
            EXPECT_EQ(result.userInfo->userId, guest->userId);
            EXPECT_EQ(service.OwnerOf(1, id), guest->userId);
        } else {
            EXPECT_EQ(service.CallsTo("passport/third/register").size(), 1u);
            EXPECT_NE(result.userInfo->userId, guest->userId);
        }
        auto stored = Stored();
        EXPECT_EQ(stored->userId, result.userInfo->userId);
        EXPECT_EQ(stored->authType, 1);
        // The guest file stays, still the guest.
        auto file = LoginHelper::GetGuestUserInfo();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->userId, guest->userId);
        // The guest file keeps type 4 although the login stored just above has type 1.
        EXPECT_EQ(file->authType, 4);
        // Prepares the second pass: LaunchGuest then starts without a login, and the call counts
        // begin at zero again.
        AccountSDK::Logout();
        service.ClearCalls();
    }
}

TEST_F(LoginFlowTest, GoogleSecondSignInFailingSendsNothing) {
    LaunchGuest();
    AccountSDK::Logout();
    // The player agrees to bind, so it is the failed second sign-in, not a refusal, that stops the
    // flow.
    integrator->answers = {true};
    PushGoogle("g3", "code-1");
    PushGoogle("g3", "");  // the second sign-in brings no code
    auto result = Await(AccountSDK::Login(AuthType::Google));
    EXPECT_FALSE(result.successful);
    // Only the two requests that would follow the second sign-in are checked, since a lookup with
    // the first code may already have gone out.
    EXPECT_TRUE(service.CallsTo("passport/third/bind").empty());
    EXPECT_TRUE(service.CallsTo("passport/third/register").empty());
    EXPECT_FALSE(Stored());
}

// Without a code EmailLogin asks for one to be sent; with a code it logs in. The test reads the
// code from the service in place of a mailbox.
TEST_F(LoginFlowTest, EmailLoginWithTheServiceCodeAdds89) {
    auto sent = Await(AccountSDK::EmailLogin("ann@example.com"));
    EXPECT_EQ(sent.code, 200);
    auto code = service.EmailCode("ann@example.com");
    ASSERT_TRUE(code);
    auto result = Await(AccountSDK::EmailLogin("ann@example.com", *code));
    EXPECT_TRUE(result.successful);
    ASSERT_TRUE(result.userInfo);
    EXPECT_EQ(*result.userInfo->login_auth_types, std::vector<int32_t>{89});
    EXPECT_EQ(Stored()->authType, 89);

    auto wrong = Await(AccountSDK::EmailLogin("ann@example.com", "000000"));
    EXPECT_FALSE(wrong.successful);
    // A wrong code is reported as 402, apart from the -1 that a cancelled or timed-out sign-in
    // gives.
    EXPECT_EQ(wrong.code, 402);
}

// Binding keeps the user id but changes the login record: its type goes from 4 to 2 and Google
// joins its list of types. The guest file is left as it was, with type 4.
TEST_F(LoginFlowTest, BindNewlyBoundStoresTheCurrentAccountAgain) {
    auto guest = LaunchGuest();
    PushGoogle("g4", "code");
    auto bind = Await(AccountSDK::BindPlatform(AuthType::Google, guest));
    EXPECT_TRUE(bind.isBind);
    EXPECT_EQ(bind.userInfo, guest);
    auto stored = Stored();
    EXPECT_EQ(stored->userId, guest->userId);
    EXPECT_EQ(stored->authType, 2);
    EXPECT_EQ(*stored->login_auth_types, std::vector<int32_t>{2});
    EXPECT_EQ(service.OwnerOf(2, "g4"), guest->userId);
    EXPECT_EQ(LoginHelper::GetGuestUserInfo()->authType, 4);
}

TEST_F(LoginFlowTest, BindOwnedElsewhereSwitchesOnlyWhenThePlayerAgrees) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "switch" : "stay");
        auto guest = LaunchGuest();
        const std::string id = yes ? "g-yes" : "g-no";
        // The identity belongs to a second account before the bind starts, which is what brings up
        // the question.
        const int32_t other = service.AddAccountWithIdentity(AuthType::Google, id);
        integrator->answers = {yes};
        PushGoogle(id, "code");
        auto bind = Await(AccountSDK::BindPlatform(AuthType::Google, guest));
        EXPECT_EQ(bind.isBind, yes);
        ASSERT_TRUE(bind.userInfo);
        // The result names the other account for both answers; isBind alone tells whether the
        // switch took place. Only the stored login follows the player: the other account after
        // yes, the guest after no.
        EXPECT_EQ(bind.userInfo->userId, other);
        EXPECT_EQ(bind.userInfo->token, service.TokenOf(other));
        EXPECT_EQ(Stored()->userId, yes ? other : guest->userId);
        // After yes the stored login is the other account, so without this logout the next pass
        // would not start as the guest.
        AccountSDK::Logout();
    }
}

TEST_F(LoginFlowTest, LogoutSignsOutGoogleThenFacebookAndKeepsTheGuestFile) {
    auto guest = LaunchGuest();
    // Puts both providers into the saved record, next to the guest's own type 4, so that a single
    // logout has Google and Facebook to sign out.
    guest->login_auth_types = std::vector<int32_t>{4, 2, 1};
    LoginHelper::SaveUserInfo(guest);
    engine::FacebookSdk::SetInitOutcome(engine::FacebookSdk::InitOutcome::Initialized);
    AccountSDK::Logout();
    EXPECT_EQ(engine::GooglePlayGames::Recorded().signOuts, 1);
    EXPECT_EQ(engine::FacebookSdk::Recorded().logOuts, 1);
    EXPECT_FALSE(LoginHelper::GetLoginUserInfo());
    EXPECT_TRUE(LoginHelper::GetGuestUserInfo());
    // Logging out is local: the service is not told.
    EXPECT_TRUE(service.Calls().empty());
}

TEST_F(LoginFlowTest, AccountDeleteRemovesTheGuestFileOnlyWhenItHoldsThatAccount) {
    auto guest = LaunchGuest();
    auto deleted = Await(AccountSDK::AccountDelete());
    EXPECT_EQ(deleted.code, 200);
    EXPECT_FALSE(engine::File::Exists(GuestPath()));
    EXPECT_FALSE(service.HasAccount(guest->userId));
    auto del = service.CallsTo("passport/account/delete");
    ASSERT_EQ(del.size(), 1u);
    // The token of the deleted account is sent twice, in the query and in the JSON body.
    EXPECT_EQ(del[0].query, "token=" + *guest->token);
    EXPECT_EQ(nlohmann::json::parse(del[0].body)["token"], *guest->token);

    // A Facebook account deleted on a device whose guest file holds another account.
    auto guest2 = LaunchGuest();
    // The file with guest2 stays behind, so the Facebook login that follows runs on a device whose
    // guest file holds someone else.
    AccountSDK::Logout();
    const int32_t fb = service.AddAccountWithIdentity(AuthType::Facebook, "f9");
    engine::FacebookSdk::PushLogin({engine::FacebookSdk::LoginOutcome::LoggedIn, engine::SignInIdentity{"f9", "", "", "t"},
                                    std::map<std::string, std::string>{}, std::nullopt});
    auto login = Await(AccountSDK::Login(AuthType::Facebook));
    // Asserted because the next line reads userInfo.
    ASSERT_TRUE(login.successful);
    EXPECT_EQ(login.userInfo->userId, fb);
    EXPECT_EQ(Await(AccountSDK::AccountDelete()).code, 200);
    auto file = LoginHelper::GetGuestUserInfo();
    ASSERT_TRUE(file);
    // The deleted account was `fb`, so the file holding guest2 must survive. The first half of the
    // test shows the opposite case, where the ids match and the file goes.
    EXPECT_EQ(file->userId, guest2->userId);
}

// A sign-in that ends without a credential leaves nothing to send. The result has code -1 and the
// provider's outcome as its message.
TEST_F(LoginFlowTest, CancelledSignInReportsTheProviderOutcome) {
    engine::GooglePlayGames::Push({engine::GooglePlayGames::Outcome::Status, 5, {}});
    auto result = Await(AccountSDK::Login(AuthType::Google));
    EXPECT_FALSE(result.successful);
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.msg, "Canceled");
    EXPECT_TRUE(service.Calls().empty());
}

TEST_F(LoginFlowTest, AProviderThatNeverAnswersTimesOut) {
    // The time is counted in frames: at 0.02 s each, one second is over after about 50 of the 100
    // frames below, however fast they really run.
    acSettings->providerTimeoutSeconds = 1.0;
    engine::GooglePlayGames::Push({engine::GooglePlayGames::Outcome::NoAnswer, 0, {}});
    auto task = AccountSDK::Login(AuthType::Google);
    Frames(100);  // 2 s of frames
    ASSERT_TRUE(task.IsCompleted());
    // GetResult is called on an rvalue, so the task is given up here and must not be used
    // afterwards.
    auto result = std::move(task).GetResult();
    EXPECT_FALSE(result.successful);
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.msg, "timeout");
}

// A sign-in that succeeds but brings no code counts as failed. The message is "Failed", not
// "Canceled", and nothing is sent.
TEST_F(LoginFlowTest, EmptyGoogleCodeIsAFailure) {
    PushGoogle("g5", "");
    auto result = Await(AccountSDK::Login(AuthType::Google));
    EXPECT_FALSE(result.successful);
    EXPECT_EQ(result.msg, "Failed");
    EXPECT_TRUE(service.Calls().empty());
}

// Two kinds of bad reply end differently. Text that is not JSON faults the task, while an HTTP
// status of 500 gives a normal result with `successful` false.
TEST_F(LoginFlowTest, BadRepliesEndTheFlowWithAnErrorAndStoreNothing) {
    service.ScriptNext("passport/guest/register", {Script::Kind::NotJson, 0});
    auto task = AccountSDK::Login(AuthType::Guest);
    // The task is expected to fault, so it is pumped by hand and inspected instead of being
    // awaited for a result. The limit is real time, because the reply travels over a real socket.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) player.Tick(0.02f);
    EXPECT_TRUE(task.IsFaulted());
    service.ScriptNext("passport/guest/register", {Script::Kind::HttpStatus, 500});
    auto refused = Await(AccountSDK::Login(AuthType::Guest));
    EXPECT_FALSE(refused.successful);
    EXPECT_FALSE(Stored());
}

TEST_F(LoginFlowTest, NoTokenCodeOrCredentialReachesTheLog) {
    // Created before the first flow, so the guest registration with its device id is captured as
    // well.
    engine::LogCapture capture;
    auto guest = LaunchGuest();
    PushGoogle("g6", "secret-code-6");
    // The results of these calls are ignored on purpose; they run only to make the flows write
    // their log entries.
    Await(AccountSDK::BindPlatform(AuthType::Google, guest));
    Await(AccountSDK::EmailLogin("bob@example.com"));
    // value() throws if the service made no code, so the search below cannot run with a missing
    // one.
    const std::string code = service.EmailCode("bob@example.com").value();
    integrator->answers = {false};  // a new account for the e-mail
    Await(AccountSDK::EmailLogin("bob@example.com", code));
    Await(AccountSDK::AccountDelete());
    // Searches each entry for four values: the guest token, the Google code, the e-mail code and
    // the device id.
    for (const auto& entry : capture.Entries()) {
        EXPECT_EQ(entry.text.find(*guest->token), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("secret-code-6"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(code), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("device-1"), std::string::npos) << entry.text;
    }
}

}  // namespace

namespace {

using Codec = Vantor::Framework::Network::Http::Core::ByteShiftCodec;

TEST_F(LaunchLoginTest, RepliesWeCannotTakeFailThatFlowOnlyAndStoreNothing) {
    // `faults` separates replies that cannot be read, which fault the task, from well-formed ones
    // that bring no login and end with an empty result. 4294967296 is 2 to the power of 32, one
    // more than 32 bits can hold. In the refused row the user data must be ignored because of the
    // code.
    struct Case {
        const char* name;
        std::string body;
        bool faults;
    } cases[] = {
        {"not JSON", "<html>", true},
        {"mistyped data", R"({"code":200,"data":{"userId":"abc"}})", true},
        {"code out of range", R"({"code":4294967296})", true},
        {"code not a number", R"({"code":"200"})", true},
        {"data null", R"({"code":200,"data":null})", false},
        {"refused with data", R"({"code":500,"data":{"userId":5,"token":"x"}})", false},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the reply at the HTTP server, below the service. The path therefore includes
        // the "/account" prefix, and the body has to be encoded here; otherwise decoding could
        // fail before the JSON is looked at.
        server.SetReply("/account/passport/guest/register", {200, Codec::EncodeText(c.body)});
        auto task = AccountSDK::LaunchLogin();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) player.Tick(0.02f);
        // Tells a task that ended from a loop that ran out of time; only a completed task has an
        // outcome to compare.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.IsFaulted(), c.faults);
        if (!c.faults) {
            EXPECT_FALSE(std::move(task).GetResult());
        }
        EXPECT_FALSE(engine::Prefs::Shared().HasKey("UserAuth"));
        EXPECT_FALSE(engine::File::Exists(GuestPath()));
    }
    // A huge reply fails as a transfer error.
    auto saved = Vantor::Framework::Network::Http::Core::HttpClient::MaxReplyBytes;
    // The limit is a static shared by the whole process, so the old value is put back below. The
    // reply is 221 characters before encoding, far above 64.
    Vantor::Framework::Network::Http::Core::HttpClient::MaxReplyBytes = 64;
    server.SetReply("/account/passport/guest/register", {200, Codec::EncodeText(R"({"code":200,"msg":")" + std::string(200, 'x') + "\"}")});
    // Going over the limit gives an empty result and no fault, just like the refused connection in
    // the earlier test.
    EXPECT_FALSE(Await(AccountSDK::LaunchLogin()));
    Vantor::Framework::Network::Http::Core::HttpClient::MaxReplyBytes = saved;
}

TEST_F(LaunchLoginTest, TheSevenOperationsOnTheWire) {
    using nlohmann::json;
    // Calls the client directly, below the flows, so each line sends one request and no sign-in or
    // question comes between.
    auto& client = *AccountSDK::client;
    ThirdBindInfo info;
    info.id = "i1";
    info.authType = 1;
    info.credential = "cred";
    // The guest registration is the first of the seven operations. It also supplies a real token;
    // its call is then cleared, which leaves six to check.
    auto guest = Await(AccountSDK::LaunchLogin());
    service.ClearCalls();
    Await(client.ThirdLogin(info));
    Await(client.ThirdRegister(info));
    Await(client.ThirdBind(info, *guest->token));
    Await(client.EmailLogin("a@b.c"));
    VantorLoginInfo v;
    v.email = "a@b.c";
    v.code = "1";
    Await(client.VantorUserLoginApi(v));
    Await(client.AccountDelete(guest));
    auto calls = service.Calls();
    ASSERT_EQ(calls.size(), 6u);
    const char* paths[] = {"passport/third/login", "passport/third/register", "passport/third/bind",
                           "user/verification/code", "user/login", "passport/account/delete"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(calls[i].path, paths[i]);
        // Only the bind and the delete carry a token in the query; for the other four the query
        // must be empty.
        const bool token = calls[i].path == "passport/third/bind" || calls[i].path == "passport/account/delete";
        EXPECT_EQ(calls[i].query, token ? "token=" + *guest->token : "") << paths[i];
    }
    // Compared as text, because the order of the fields and the explicit nulls for unset ones are
    // part of the format.
    EXPECT_EQ(calls[0].body,
              R"({"id":"i1","name":null,"authType":1,"email":null,"credential":"cred","picture":null,"gameCenter":null,"ext":null})");
    // For the bind the token belongs in the query alone, unlike the delete, whose body has a token
    // field too.
    EXPECT_EQ(calls[2].body.find("token"), std::string::npos);
    // An e-mail request without a code leaves the field out and does not write null, unlike the
    // provider record above.
    EXPECT_EQ(calls[3].body, R"({"email":"a@b.c"})");
    EXPECT_EQ(calls[4].body, R"({"email":"a@b.c","code":"1"})");
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they stand in the text. The plain json type sorts them, which
    // would hide a change of order.
    const auto deleted = nlohmann::ordered_json::parse(calls[5].body);
    for (auto& [k, val] : deleted.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"userId", "name", "profile", "token", "authType", "login_auth_types"}));
    // Every request carries the settings' headers and the JSON content type, the e-mail ones too.
    for (const auto& c : calls) {
        // Made only to borrow its Header lookup for the headers recorded with the call.
        sandbox::HttpServer::Request r;
        r.headers = c.headers;
        EXPECT_EQ(r.Header("appid"), "10086");
        EXPECT_EQ(r.Header("basic-info"), "eyJhIjoxfQ==");
        EXPECT_EQ(r.Header("content-type"), "application/json");
    }
    auto none = client.AccountDelete(nullptr);  // no record: an error, nothing sent
    EXPECT_TRUE(none.IsFaulted());
}

}  // namespace
