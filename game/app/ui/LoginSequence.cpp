/*
 * Takes the player from the account login to the home scene and out again. StartLogin stops the
 * old connection and runs the account login; OnLoggedIn loads the user's data and has
 * ConnectionController connect; the first result starts the launch checks, and when they pass
 * EnterHome loads the scene and ends the splash. DoLogin, NormalConnectAction and EnterHome carry
 * a login number and compare it after their waits. Logout, account switch and deletion go to the
 * empty scene, then Teardown clears the session.
 */
#include "game/app/ui/LoginSequence.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/tasks/Waits.h"
#include "game/app/AdvertService.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/ui/NotifyService.h"
#include "game/app/RedDotService.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/LaunchChecks.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "game/app/UserStorage.h"
#include "game/app/GameOptions.h"
#include "game/app/GraphicsQuality.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/app/GameplayRequests.h"
#include "game/app/RequestSender.h"
#include "game/app/GameSettings.h"
#include "game/app/ui/SplashPage.h"
#include "game/items/ItemStorageSet.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "ui/dialogs/DialogUtil.h"
#include "platform/AnalyticsUtil.h"
#include "platform/PlatformAPI.h"
#include "platform/account/LoginHelper.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;
using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;
using Com::Vantor::Platform::PlatformAPI;

namespace {
// Number of the current login, raised by StartLogin, by DoLogOut and after a successful deletion.
// If login 3 is still waiting when a retry makes it 4, login 3 finds the mismatch on resuming and
// stops.
uint64_t g_login = 0;
bool g_badNetworkOpen = false;  // one bad-network dialog at a time

// Both ends are included. The ranges used for the splash do not overlap (10-14, 40-49, 60-69,
// 90-94), so the bar moves forward within a login whatever is drawn.
int RandomIn(int low, int high) {
    static std::mt19937 random(std::random_device{}());
    return std::uniform_int_distribution<int>(low, high)(random);
}

void SplashProgress(int percent) {
    if (auto* splash = SplashPage::Instance()) splash->SetProgress(percent);
}
void SplashShowAgain() {
    if (auto* splash = SplashPage::Instance()) splash->ShowAgain();
}
void SplashFinish() {
    if (auto* splash = SplashPage::Instance()) splash->Finish();
}

std::string Text(const std::string& key) { return engine::Localization::Get(key); }

void Quit() {
    if (LoginSequence::quitApplication) LoginSequence::quitApplication();
}

void ShowLoginGroup() {
    if (LoginSequence::hooks().showLoginGroup) LoginSequence::hooks().showLoginGroup();
}
}  // namespace

ConnectionController::ConnectionController()
    : checkRunner_(std::make_unique<LaunchCheckRunner>([](int32_t code) { LoginSequence::ShowGameError(code); })) {}

ConnectionController::~ConnectionController() = default;

NetworkSettings ConnectionController::GetNetworkConfig() { return LoginSequence::networkSettings; }

// Also runs at the start of the very first login, so each of these calls must cope with there
// being no connection yet.
void ConnectionController::Stop() {
    checkRunner_->Cancel();
    GameChannel::Instance().Close();
    RequestSender::Instance().Reset();
}

// Wires the router, the queue and the request senders before Connect, so that a push or response
// arriving at once finds its receiver.
void ConnectionController::SetUpConnection() {
    auto& router = GameMessageRouter::Instance();
    router.Init();
    auto& channel = GameChannel::Instance();
    channel.onPush = [](const ws_proto::GeneralMsgData& m) { GameMessageRouter::Instance().OnMessage(m); };
    const NetworkSettings net = GetNetworkConfig();
    MessageSendOptions options;
    options.SendTimeout = net.messageSendTimeout;
    options.SendQueueMaxSize = net.messageSendQueueMaxSize;
    options.SendMaxRetry = net.messageSendMaxRetry;
    options.OnSend = [](const std::string& bytes) { GameChannel::Instance().Send(bytes).Forget(); };
    // This retry keeps the session: it reconnects and restarts the queue instead of logging in
    // again.
    options.OnFail = [] { LoginSequence::ShowBadNetwork(&LoginSequence::RetryFromBadNetwork); };
    RequestSender::Instance().SetOptions(options);
    // Every road's requests leave through the one acknowledged queue.
    auto enqueue = [](ws_proto::Req request) { RequestSender::Instance().Enqueue(std::move(request)); };
    DefaultSocialRequest::EnqueueFunc = enqueue;
    GameplayRequests::Sender = enqueue;
    for (const auto& handTo : LoginSequence::hooks().requestSenders) handTo(enqueue);
    channel.onResponse = [](const ws_proto::Resp& r) { RequestSender::Instance().OnResponse(r); };
    Connect();
    AnalyticsUtil::SendEvent("ws_connect");
}

void ConnectionController::Connect() {
    checkRunner_->Cancel();
    SplashProgress(RandomIn(60, 69));
    auto& channel = GameChannel::Instance();
    // Taken now and not when the result arrives, so that the result stays tied to the login that
    // asked for it.
    const uint64_t login = LoginSequence::CurrentLogin();
    channel.onConnectResult = [this, login](bool success) { NormalConnectAction(success, login).Forget(); };
    channel.Connect(LoginHelper::GetLoginUserInfo());
}

engine::Task<void> ConnectionController::NormalConnectAction(bool success, uint64_t login) {
    // Clearing the handler destroys the lambda that started this coroutine; `success` and `login`
    // survive as copies in its own frame.
    GameChannel::Instance().onConnectResult = nullptr;  // only the first result of a connection counts
    if (!success) {
        LoginSequence::ShowLoginFailed();
        AnalyticsUtil::SendEvent("ws_connect", "0");
        co_return;
    }
    SplashProgress(RandomIn(90, 94));
    AnalyticsUtil::SendEvent("ws_connect", "1");
    const bool passed = co_await checkRunner_->RunChecksAsync(GetNetworkConfig().launchCheckTimeout);
    // A login begun during the checks has its own dialogs and scene; without this test the old one
    // could enter home or report a failure over it.
    if (login != LoginSequence::CurrentLogin()) co_return;
    if (passed) {
        LoginSequence::EnterHomeNow(login);
    } else if (!DialogUtil::HasVisibleDialog()) {
        // A failed check may already have put up its own dialog through ShowGameError; the general
        // one appears only when no dialog is visible.
        LoginSequence::ShowLoginFailed();
    }
}

ConnectionController& LoginSequence::controller() {
    static ConnectionController instance;
    return instance;
}

uint64_t LoginSequence::CurrentLogin() { return g_login; }

void LoginSequence::StartLogin() {
    engine::Log::Info("[LoginSequence] StartLogin");
    // Raised before Stop, so whatever resumes while the old connection closes already counts as
    // superseded.
    const uint64_t login = ++g_login;
    SplashProgress(RandomIn(10, 14));
    controller().Stop();
    DoLogin(login).Forget();
}

// Brings the splash back first, which RestartFromLoginDialog does not do.
void LoginSequence::RestartLogin() {
    SplashShowAgain();
    DialogUtil::CloseAll();
    StartLogin();
}

void LoginSequence::RestartFromLoginDialog() {
    DialogUtil::CloseAll();
    StartLogin();
}

engine::Task<void> LoginSequence::DoLogin(uint64_t login) {
    AnalyticsUtil::SendEvent("account_login");
    // Stays null without a login hook and after an exception; both end in the failure dialog, like
    // a login that returns no record.
    std::shared_ptr<LoginUserInfo> record;
    try {
        if (hooks().accountLogin) record = co_await hooks().accountLogin();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("account login failed: ") + e.what());
    }
    if (login != g_login) co_return;  // superseded by a newer login
    if (!record) {
        ShowLoginFailed();
        co_return;
    }
    OnLoggedIn(record);
}

void LoginSequence::OnLoggedIn(const std::shared_ptr<LoginUserInfo>& record) {
    LoginHelper::SaveUserInfo(record);
    // Comes before the loads below: until then a setting read through UserStorage gives the
    // default or the previous user's value.
    UserStorage::SetUp(record->userId);
    LocalUserDataStore::Load();
    AnalyticsUtil::SendEvent("account_login_success", std::to_string(record->userId));
    // The player's own options; a quality level of 0 is then settled from the device.
    GameOptions::Instance().Load();
    // Both hooks are set before ApplySaved and ask GameOptions at each call, so they hold no copy
    // of the level.
    GraphicsQuality::loadSaved = [] { return GameOptions::Instance().QualityLevel(); };
    GraphicsQuality::save = [](int32_t tier) { GameOptions::Instance().SetQualityLevel(tier); };
    GraphicsQuality::ApplySaved();
    SplashProgress(RandomIn(40, 49));
    controller().SetUpConnection();
}

void LoginSequence::EnterHomeNow(uint64_t login) { EnterHome(login).Forget(); }

engine::Task<void> LoginSequence::EnterHome(uint64_t login) {
    AdvertService::SetUpAdverts();
    NotifyService::Instance().RegisterPushToken();
    co_await LandSceneSwitcher::EnterLandScene();
    // After a restart during the scene change the splash belongs to the newer login, which
    // finishes it itself.
    if (login == g_login) SplashFinish();
}

void LoginSequence::ShowLoginFailed() {
    CommonMsgContext context;
    context.Title = Text("LoginFail");
    context.Message = Text("LoginFailMsg");
    context.ConfirmText = Text("RetryText");
    // Starts over from the account step under a new login number, not just from the connection.
    context.OnConfirm = [] { StartLogin(); };
    context.CancelText = Text("Cancel");
    context.OnCancel = [] { Quit(); };
    LoginFailDialog::ShowLoginFail(std::move(context));
}

void LoginSequence::ShowBadNetwork(std::function<void()> retry) {
    // The flag alone would not do: a dialog that goes away without its confirm button leaves it
    // set. With no dialog visible such a stale flag is ignored, and the new dialog is shown.
    if (g_badNetworkOpen && DialogUtil::HasVisibleDialog()) return;
    g_badNetworkOpen = true;
    CommonMsgContext context;
    context.Title = Text("label_loadingtip_tittle");
    context.Message = Text("label_bad_network");
    context.ConfirmText = Text("RetryText");
    context.OnConfirm = [retry = std::move(retry)] {
        // Reset before the retry runs, so a retry that fails at once can open the dialog again.
        g_badNetworkOpen = false;
        if (retry) retry();
    };
    LoginFailDialog::ShowLoginFail(std::move(context));
}

void LoginSequence::RetryFromBadNetwork() {
    AnalyticsUtil::SendEvent("reconnect_server_click");
    ResendAfterReconnect().Forget();
}

engine::Task<void> LoginSequence::ResendAfterReconnect() {
    // The queue restarts only after this wait, so that the pending requests have a connection to
    // leave through.
    co_await GameChannel::Instance().InsureConnect();
    RequestSender::Instance().StartProcessing();
}

// The code picks both text and action: 333 reads "label_game_error_333" and opens the store page,
// 334 quits, and every other code offers a new login.
void LoginSequence::ShowGameError(int32_t code) {
    CommonMsgContext context;
    context.Title = Text("label_loadingtip_tittle");
    context.Message = Text("label_game_error_" + std::to_string(code));
    if (code == 334) {
        context.ConfirmText = Text("Confirm");
        context.OnConfirm = [] { Quit(); };
    } else if (code == 333) {
        context.ConfirmText = Text("Confirm");
        context.OnConfirm = [] { PlatformAPI::API().OpenInMarket(GameSettings::MarketAndroid()); };
    } else {
        context.ConfirmText = Text("RetryText");
        context.OnConfirm = [] { StartLogin(); };
    }
    // Closes the connection while the player decides, whatever the code. This can run inside the
    // check runner's own callback, so cancelling the runner must be allowed from there.
    controller().Stop();
    LoginFailDialog::ShowLoginFail(std::move(context));
}

engine::Task<void> LoginSequence::EnterEmptyScene() {
    SplashShowAgain();
    DialogUtil::CloseAll();
    co_await LandSceneSwitcher::EnterEmptyScene();
}

void LoginSequence::Teardown() {
    // The connection goes first, so no push or response writes into the data being reset below.
    controller().Stop();
    DialogUtil::CloseAll();
    GameData::Reset();
    ItemStorageSet::Player() = ItemStorageSet();  // the storages of the record just dropped
    LocalUserDataStore::Clear();
    UserStorage::Clear();
    RedDotService::Instance().Reset();
    ServerClock::Instance().Reset();
    for (const auto& end : hooks().sessionEnds) {
        // Guarded one by one, so a hook that throws does not keep the later ones from running.
        // They run after the stores are cleared: a setting read through UserStorage here gives its
        // default.
        try {
            end();
        } catch (...) {
            engine::Log::Exception(std::current_exception());
        }
    }
}

engine::Task<void> LoginSequence::SwitchAccount() {
    co_await EnterEmptyScene();
    // Waits for the old scene to be left, since what lives in it may still use the data reset
    // here.
    Teardown();
    StartLogin();
}

engine::Task<void> LoginSequence::DoLogOut() {
    ++g_login;  // nothing of the old login acts any more
    co_await EnterEmptyScene();
    // Called before Teardown, while the user's storage and data are still in place.
    if (hooks().logout) hooks().logout(1);
    Teardown();
    ShowLoginGroup();
    // The login choices are already up; the delay keeps the splash a little longer before it
    // finishes.
    co_await engine::Delay(0.8);
    SplashFinish();
}

void LoginSequence::DeleteAccount() { HandleDeleteCount().Forget(); }

engine::Task<void> LoginSequence::HandleDeleteCount() {
    // Stays false without a hook, which then counts as a failed deletion.
    bool ok = false;
    if (hooks().deleteAccount) ok = co_await hooks().deleteAccount();
    if (!ok) {
        CommonMsgContext context;
        context.Title = Text("Tip_Title");
        context.Message = Text("Account_Delete_Fail");
        context.ConfirmText = Text("RetryText");
        context.OnConfirm = [] { DeleteAccount(); };
        // Cancelling needs no action: up to here nothing of the session has been touched and the
        // player stays logged in.
        context.CancelText = Text("Cancel");
        CommonMsgDialog::ShowMessage(std::move(context));
        co_return;
    }
    // Raised only once the deletion has succeeded. From here the steps are those of DoLogOut
    // without its logout hook.
    ++g_login;
    co_await EnterEmptyScene();
    Teardown();
    ShowLoginGroup();
    co_await engine::Delay(0.8);
    SplashFinish();
}
