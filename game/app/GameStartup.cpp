/*
 * Carries the launcher's start-up calls over to the game's own services. Install has to run first,
 * as it registers the object the launcher calls. Tasks started here are forgotten, not awaited, so
 * a return does not mean that their work is done. The notification callbacks do more than forward:
 * they answer the queued permission waiters, store the switch and register the push token.
 */
#include "game/app/GameStartup.h"

#include "engine/core/Log.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/app/GameAnalytics.h"
#include "game/app/GameChannel.h"
#include "game/app/GameData.h"
#include "game/app/LanguageList.h"
#include "game/app/ui/NotifyService.h"
#include "game/app/ServerClock.h"
#include "game/app/StoreReview.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/ui/SplashPage.h"
#include "game/kit/ViewCameraManager.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/GameOptions.h"
#include "model/Component.h"
#include "ui/dialogs/DialogUtil.h"

void GameStartup::Install() { IGameStartup::Set(std::make_shared<GameStartup>()); }

int64_t GameStartup::ServerNow() { return ServerClock::Now(); }

engine::Camera* GameStartup::UICamera() {
    ViewCameraManager* cameras = ViewCameraManager::Instance();
    return cameras ? cameras->GetCamera(CameraTag::UI) : nullptr;
}

void GameStartup::SetTipCameraGetter(std::function<engine::Camera*()> getter) {
    TipManager::CameraGetter = std::move(getter);
}

void GameStartup::StartDialogs(std::function<engine::Camera*()> uiCamera) {
    DialogUtil::SetActiveScene("CoreScene_Adventure");
    auto pipeline = std::make_shared<DefaultDialogPipeline>();
    pipeline->GetUICameraFunc = std::move(uiCamera);
    DialogUtil::Startup(pipeline);
}

void GameStartup::InitLanguage() { LanguageList::Instance().InitLanguage().Forget(); }

void GameStartup::StartAccount() {
    // The account start comes from a hook that must be registered before this call; without one
    // there is just a warning and no account start.
    if (const auto& start = LoginSequence::hooks().accountStartup) start();
    else engine::Log::Warning("GameStartup: no account start registered");
}

void GameStartup::SendLaunchEvent() { GameAnalytics::SendEvent("launch", {}, {}); }

void GameStartup::ShowSplash() {
    if (SplashPage* splash = SplashPage::Instance()) splash->SetActive();
}

void GameStartup::StartLogin() { LoginSequence::StartLogin(); }

void GameStartup::DispatchGameMessages() { GameChannel::Instance().DispatchMessageQueue(); }

int32_t GameStartup::ReLoginTime() {
    const auto settings = GameData::ClientSettings();
    // 600 is used when the configuration has no network section; a missing configuration makes
    // ClientSettings throw instead.
    return settings->networkCfg ? settings->networkCfg->reLoginTime : 600;
}

void GameStartup::RestartLogin() { LoginSequence::RestartLogin(); }

void GameStartup::ReconnectGame() { GameChannel::Instance().InsureConnect().Forget(); }

void GameStartup::StartReviewFlow() { StoreReview::ReviewRoutine().Forget(); }

void GameStartup::UploadNotifyToken(const std::string& token) { NotifyService::Instance().ReqBandNotification(token); }

void GameStartup::OnNotifyPermissionState(bool granted) {
    auto& waiters = NotifyService::Instance().permissionWaiters;
    while (!waiters.empty()) {
        auto waiter = waiters.front();
        // Taken off the queue before it is answered, because code resumed by TrySetResult may
        // itself change the queue. A waiter added meanwhile gets the same answer in this loop.
        waiters.pop_front();
        waiter.TrySetResult(granted);
    }
}

void GameStartup::OnNotifyPermissionSet(bool granted) {
    if (granted) {
        // Stored before the event is published, so that a subscriber reading the switch finds it
        // on. A refusal leaves the stored switch as it was.
        GameOptions::SetNotifySwitch(true);
        if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
            bus->MyEventBus->Publish(NotifySwitchChanged{});
    }
    // Called after a refusal as well as after a grant.
    NotifyService::Instance().RegisterPushToken();
}

void GameStartup::OnNotificationClicked() { NotifyEntry::HandleNotificationClick(); }
