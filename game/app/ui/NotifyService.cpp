/*
 * Learns whether notifications are permitted, binds the push token to the logged-in player and
 * reports a tapped notification to the server. The permission comes from the platform as an
 * awaited answer, so the small coroutines here start, wait on GetPermissionAsync and then act;
 * their callers use Forget and don't wait. A missing permission leads to a dialog and the system,
 * a granted one to the enable prompt, whose confirm turns the switch on and registers the token.
 * The switch itself lives in GameOptions, the asked-before flag in Prefs.
 */
#include "game/app/ui/NotifyService.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/l10n/Localization.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/launcher/ReportRecords.h"
#include "game/app/GameAnalytics.h"
#include "game/app/PushNotifyHandler.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "game/app/GameOptions.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "platform/PlatformAPI.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"

using Com::Vantor::Platform::PlatformAPI;

// Each call queues a waiter of its own and asks the platform again. The task is taken before the
// platform call, so it is already in hand if the answer arrives during that call and the waiter
// leaves the queue.
engine::Task<bool> NotifyService::GetPermissionAsync() {
    permissionWaiters.emplace_back();
    auto task = permissionWaiters.back().Task();
    PlatformAPI::API().GetNotifyPermissionState();
    return task;
}

void NotifyService::RegisterPushToken() {
    std::string token = PlatformAPI::API().GetOfflineNotifyToken().value_or("");
    if (token.empty()) {
        PlatformAPI::API().UploadOfflineNotifyToken();
    } else {
        ReqBandNotification(token);
    }
}

namespace {

// Without an event bus the change stays in GameOptions and nobody is notified.
void PublishSwitchChanged() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus) bus->MyEventBus->Publish(NotifySwitchChanged{});
}

// Takes the token by value: RegisterPushToken's local string is gone by the time the wait for the
// permission ends.
engine::Task<void> Band(std::string pushToken) {
    // Read before the wait, so the request belongs to the login that was current when the
    // registration began.
    auto user = Vantor::Framework::Account::Core::LoginHelper::GetLoginUserInfo();
    const bool granted = co_await NotifyService::Instance().GetPermissionAsync();
    if (!user) co_return;
    request::NotifyRegister req;
    req.set_registertoken(pushToken);
    req.set_usertoken(user->token.value_or(""));
    // A closed state is sent too, not skipped: permission granted with the switch off still
    // registers the token, as NotifyStateClose.
    req.set_notifystate(granted && GameOptions::GetNotifySwitch() ? public_::NotifyStateOpen : public_::NotifyStateClose);
    // The tokens are credentials: never logged.
    engine::Log::Info("[NotifyService] request notify.register (" + std::to_string(pushToken.size()) +
                      "-character token)");
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("notify.register", &req));
}

engine::Task<void> TriggerPermission() {
    const bool granted = co_await NotifyService::Instance().GetPermissionAsync();
    if (granted)
        NotifyService::Instance().ShowEnablePrompt();
    else
        co_await NotifyService::Instance().CheckOfflineNotifySystemSetting();
}

// A granted permission leaves the player's own choice alone. Otherwise the switch is stored before
// the event goes out, so a subscriber that reads GameOptions sees the new value.
engine::Task<void> ResetWithoutPermission() {
    const bool granted = co_await NotifyService::Instance().GetPermissionAsync();
    if (granted) co_return;
    GameOptions::SetNotifySwitch(false);
    PublishSwitchChanged();
}

}  // namespace

void NotifyService::ReqBandNotification(const std::string& pushToken) { Band(pushToken).Forget(); }

engine::Task<void> NotifyService::CheckOfflineNotifySystemSetting() {
    const bool granted = co_await GetPermissionAsync();
    if (!granted) GuideToSystemPermission();
}

void NotifyService::GuideToSystemPermission() {
    if (HasAskedSystem()) {
        ShowNotifyDialog([] { PlatformAPI::API().OpenSettingNotify(); });
        return;
    }
    // Saved before the dialog is shown, so dismissing it also counts as having been asked: the
    // first call reads 0 and writes 1, the next reads 1 and offers the settings page.
    engine::Prefs::Shared().SetInt(kAskedKey, 1);
    engine::Prefs::Shared().Save();
    ShowNotifyDialog([] { PlatformAPI::API().CheckPermissionNotify(); });
}

void NotifyService::ShowEnablePrompt() {
    ShowNotifyDialog([] {
        // The switch must be on before the registration starts, because Band reads it to choose
        // between Open and Close.
        GameOptions::SetNotifySwitch(true);
        NotifyService::Instance().RegisterPushToken();
    });
}

void NotifyService::ShowNotifyDialog(std::function<void()> onConfirm) {
    CommonMsgContext context;
    context.Title = engine::Localization::Get("label_loadingtip_tittle");
    context.Message = engine::Localization::Get("label_notification_enable");
    context.ConfirmText = engine::Localization::Get("Confirm");
    context.ShowCloseButton = true;  // a tap outside dismisses it
    context.OnConfirm = std::move(onConfirm);
    CommonMsgDialog::ShowMessage(std::move(context));
}

bool NotifyService::HasAskedSystem() const { return engine::Prefs::Shared().GetInt(kAskedKey, 0) > 0; }

void NotifyEntry::HandleNotificationClick() {
    auto& api = PlatformAPI::API();
    try {
        std::string payload = api.GetNotifyData().value_or("");
        if (!payload.empty()) {
            if (auto data = NotifyData::FromJson(payload)) {
                request::NotifyStat stat;
                stat.set_notifytemplatetype(data->notifyTemplateType);
                engine::Log::Info("[NotifyEntry] request notify.stat " + std::to_string(data->notifyTemplateType));
                RequestSender::Instance().Enqueue(EventRequestFactory::Create("notify.stat", &stat));
                GameAnalytics::SendEvent("notify_click", std::to_string(data->notifyTemplateType));
            }
        }
    } catch (const std::exception&) {
    }
    // Stands after the catch so that a payload that failed to parse is cleared as well and isn't
    // handled again on the next call.
    api.ClearNotifyData();
}

void PushNotifyHandler::ConsumePending() { NotifyEntry::HandleNotificationClick(); }

void NotifyEntry::TriggerNotifyPermission() { TriggerPermission().Forget(); }

void NotifyEntry::CheckResetNotifySetting() { ResetWithoutPermission().Forget(); }
