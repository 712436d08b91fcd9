/*
 * Connects the callback-style sign-in providers to coroutine flows. ThirdAction starts a provider
 * whose handlers fill a shared result, and Wait polls that result until it is filled or time runs
 * out. AsyncLinkAction tries a silent Google sign-in for a guest and sends the identity found to
 * the account service. InputAction puts a question to the player through the integrator and waits
 * for the first answer. State that must outlast a call is held by shared pointers or copied into
 * the coroutine frame.
 */
#include "platform/account/LinkActions.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/platform/JavaBridge.h"
#include "engine/tasks/Waits.h"
#include "platform/account/AppleLogin.h"
#include "platform/account/FacebookLogin.h"
#include "platform/account/GoogleLogin.h"
#include "platform/account/LoginClient.h"
#include "platform/account/LoginHelper.h"

namespace Vantor::Framework::Account::Core {

using ResultRef = ThirdAction::ResultRef;

ThirdAction::ThirdAction(std::shared_ptr<Api::LoginClient> client, std::shared_ptr<AccountSettings> settings)
    : client_(std::move(client)), settings_(std::move(settings)) {}

engine::Task<ResultRef> ThirdAction::Login(int32_t authType) {
    switch (authType) {
        case AuthType::Facebook:
            return FacebookLink();
        case AuthType::Google:
            return GoogleLink();
        case AuthType::AppleId:
            return AppleIdLink();
        case AuthType::AppleGameCenter:
            return GameCenterLink();
        default:
            // Guest, Email and unknown kinds yield a completed task holding null, so callers must
            // test the pointer before reading the result.
            return engine::Task<ResultRef>::FromResult(ResultRef());
    }
}

// Null means a real sign-in should go ahead. In the editor the result is never null, so no
// provider is contacted there; a kind without a prepared identity gives code 0 and no thirdInfo,
// which successful() reports as false.
ResultRef ThirdAction::TestRecord(int32_t authType) const {
    if (!engine::Application::Info().isEditor) return nullptr;
    auto result = std::make_shared<ThirdLinkResult>();
    if (settings_) {
        auto it = settings_->testUserInfo.find(authType);
        if (it != settings_->testUserInfo.end()) result->thirdInfo = it->second;
    }
    return result;
}

// The unused keepAlive parameter sits in the coroutine frame and owns the login object during the
// wait. Without it FacebookLogin would be destroyed at once, and its weak callbacks would find
// nothing to report to.
engine::Task<ResultRef> ThirdAction::Wait(ResultRef result, double timeoutSeconds, [[maybe_unused]] std::shared_ptr<void> keepAlive) {
    const double start = engine::Time::RealtimeSinceStartup();
    bool timedOut = false;
    co_await engine::WaitUntil([&] {
        // The answer is tested before the clock, so one that arrives right at the deadline still
        // wins. With a start at 30.0 and a limit of 120, the wait gives up at the first poll at or
        // after 150.0.
        if (result->thirdInfo || result->code != 0) return true;
        timedOut = engine::Time::RealtimeSinceStartup() - start >= timeoutSeconds;
        return timedOut;
    });
    if (timedOut) {
        // The provider never answered: a later answer writes into a result nobody reads.
        auto late = std::make_shared<ThirdLinkResult>();
        // Provider failures use -1 too, so only the message tells a timeout apart.
        late->code = -1;
        late->msg = "timeout";
        co_return late;
    }
    co_return result;
}

namespace {

// The handler owns a share of the result, so a provider answering after the timeout still writes
// to live memory.
auto SuccessInto(const ResultRef& r) {
    return [r](const Defines::ThirdBindInfo& info) { r->thirdInfo = info; };
}
auto FailInto(const ResultRef& r) {
    return [r](const std::string& text) {
        r->msg = text;
        // The non-zero code is what ends the wait, as an empty message alone would not.
        r->code = -1;
    };
}

}  // namespace

engine::Task<ResultRef> ThirdAction::FacebookLink() {
    if (auto test = TestRecord(AuthType::Facebook)) return engine::Task<ResultRef>::FromResult(std::move(test));
    auto result = std::make_shared<ThirdLinkResult>();
    auto login = FacebookLogin::Create(settings_);
    // Handlers go in before Login, because an SDK that is already initialised can lead to a report
    // during that call.
    login->OnLoginSuccess = SuccessInto(result);
    login->OnLoginFail = FailInto(result);
    login->Login();
    return Wait(result, settings_ ? settings_->providerTimeoutSeconds : 120.0, login);
}

engine::Task<ResultRef> ThirdAction::GoogleLink() {
    if (auto test = TestRecord(AuthType::Google)) return engine::Task<ResultRef>::FromResult(std::move(test));
    auto result = std::make_shared<ThirdLinkResult>();
    GoogleLogin::Login(SuccessInto(result),
                       [result](int32_t status) {
                           // The status becomes text and the code becomes -1, so callers see the
                           // same failure shape from each provider.
                           result->msg = GoogleLogin::StatusName(status);
                           result->code = -1;
                       },
                       1);
    return Wait(result, settings_ ? settings_->providerTimeoutSeconds : 120.0, nullptr);
}

engine::Task<ResultRef> ThirdAction::AppleIdLink() {
    if (auto test = TestRecord(AuthType::AppleId)) return engine::Task<ResultRef>::FromResult(std::move(test));
    auto result = std::make_shared<ThirdLinkResult>();
    auto login = std::make_shared<AppleAccountLogin>();
    login->OnLoginSuccess = SuccessInto(result);
    login->OnLoginFail = FailInto(result);
    login->Login();
    return Wait(result, settings_ ? settings_->providerTimeoutSeconds : 120.0, login);
}

engine::Task<ResultRef> ThirdAction::GameCenterLink() {
    if (auto test = TestRecord(AuthType::AppleGameCenter)) return engine::Task<ResultRef>::FromResult(std::move(test));
    auto result = std::make_shared<ThirdLinkResult>();
    // The verifier is a single shared instance, so Wait has no object to keep alive.
    GameCenterVerify::Instance().Login(SuccessInto(result), FailInto(result));
    return Wait(result, settings_ ? settings_->providerTimeoutSeconds : 120.0, nullptr);
}

// The arguments are taken by value because the coroutine outlives the call. Unlike the providers,
// which leave code 0 on success, this one passes on the service's code, 200 on success, so
// successful() is the test that works for both.
engine::Task<ResultRef> ThirdAction::EmailLogin(std::string email, std::string code) {
    auto result = std::make_shared<ThirdLinkResult>();
    Defines::VantorLoginInfo body;
    body.email = email;
    body.code = code;
    // A local share keeps the client alive through the await even if this ThirdAction is
    // destroyed, and no member is touched afterwards.
    auto client = client_;
    auto reply = co_await client->VantorUserLoginApi(std::move(body));
    if (reply.code == 200) {
        Defines::ThirdBindInfo info;
        info.authType = AuthType::Email;
        info.email = email;
        if (reply.data) info.credential = reply.data->token;
        result->thirdInfo = std::move(info);
    }
    result->code = reply.code;
    result->msg = reply.msg.value_or("");
    co_return result;
}

AsyncLinkAction::AsyncLinkAction(std::shared_ptr<Api::LoginClient> client, std::shared_ptr<AccountSettings> settings)
    : client_(std::move(client)), settings_(std::move(settings)) {}

// Once this flag is stored, Link returns early on later calls, including after a restart.
void AsyncLinkAction::AddAutoBindState() {
    auto& prefs = engine::Prefs::Shared();
    prefs.SetInt(AutoBindPlatformKey, 1);
    prefs.Save();
}

// Runs only for a signed-in guest whose link has not been settled. The handler captures copies and
// not this, so the action may be destroyed before Google answers.
void AsyncLinkAction::Link() {
    auto cur = LoginHelper::GetLoginUserInfo();
    if (!cur || cur->authType != AuthType::Guest) return;
    if (engine::Prefs::Shared().GetInt(AutoBindPlatformKey, 0) == 1) return;
    auto client = client_;
    auto settings = settings_;
    GoogleLogin::Login(
        [client, settings, cur](const Defines::ThirdBindInfo& info) { BindFound(client, settings, cur, info).Forget(); },
        nullptr, 0);
}

engine::Task<void> AsyncLinkAction::BindFound(std::shared_ptr<Api::LoginClient> client,
                                              std::shared_ptr<AccountSettings> settings, Defines::UserInfoRef cur,
                                              Defines::ThirdBindInfo info) {
    auto reply = co_await client->ThirdBind(info, cur->token.value_or(""));
    // A refused call changes nothing, the flag included, so a later Link can try again.
    if (reply.code != 200) co_return;
    // Status 1 means bound, as in IsBind. The returned account is then only remembered in LinkUser
    // and offered to the integrator, and the guest stays the saved login. With another status the
    // guest record itself takes the new kind and is saved.
    if (reply.data && reply.data->thirdStatus == 1) {
        AddAutoBindState();
        auto owner = std::make_shared<Defines::BindUserInfo>(std::move(*reply.data));
        AccountExtension::SetAuthType(*owner, info.authType);
        LoginHelper::LinkUser = owner;
        if (settings && settings->integrator) settings->integrator->OnAutoLinkUser(owner);
        co_return;
    }
    AccountExtension::SetAuthType(*cur, info.authType);
    LoginHelper::SaveUserInfo(cur);
}

InputAction::InputAction(std::shared_ptr<AccountSettings> settings) : settings_(std::move(settings)) {}

engine::Task<bool> InputAction::HandleThirdPartWhenBind(Defines::ThirdBindInfo thirdInfo) {
    return Ask(settings_, false, thirdInfo.authType);
}

engine::Task<bool> InputAction::WaitAccountSwitch(Defines::ThirdBindInfo thirdInfo) {
    return Ask(settings_, true, thirdInfo.authType);
}

// The answer starts at -1 for pending and becomes 1 for yes or 0 for no. There is no time limit,
// so the integrator must call one of the two callbacks or the task never completes.
engine::Task<bool> InputAction::Ask(std::shared_ptr<AccountSettings> settings, bool accountSwitch, int32_t authType) {
    if (!settings || !settings->integrator)
        throw engine::InvalidOperationException("The account kit has no integrator to ask the player.");
    auto answer = std::make_shared<int>(-1);
    auto positive = [answer] {
        // Only the first callback counts: a yes followed by a no stays 1. Sharing the value by
        // pointer also lets a callback arrive after the task has ended.
        if (*answer == -1) *answer = 1;
    };
    auto negative = [answer] {
        if (*answer == -1) *answer = 0;
    };
    if (accountSwitch)
        settings->integrator->WaitAccountSwitch(authType, positive, negative);
    else
        settings->integrator->WaitGuestBindChoose(authType, positive, negative);
    // The wait is made outside the co_await expression: GCC 12 destroys a capturing temporary of
    // an awaited full-expression twice.
    auto answered = engine::WaitUntil([answer] { return *answer != -1; });
    co_await std::move(answered);
    co_return *answer == 1;
}

}  // namespace Vantor::Framework::Account::Core
