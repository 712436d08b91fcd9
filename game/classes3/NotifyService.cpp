/*
 * Passes permission, push token and tapped-notification work on to the platform API, and logs the
 * server requests that belong to them.
 */
#include "game/classes3/NotifyService.h"

#include "engine/core/Log.h"
#include "foundation/launcher/ReportRecords.h"
#include "game/classes3/GameAnalytics.h"
#include "platform/PlatformAPI.h"
#include "platform/account/LoginHelper.h"

using Com::Vantor::Platform::PlatformAPI;

engine::Task<bool> NotifyService::GetPermissionAsync() {
    // The waiter is queued and its task taken before the platform is asked, so an answer that
    // comes during the call already finds a waiter.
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

void NotifyService::ReqBandNotification(const std::string& pushToken) {
    auto user = Vantor::Framework::Account::Core::LoginHelper::GetLoginUserInfo();
    // Without a logged-in user the token is neither requested nor kept for later.
    if (!user) return;
    // The token is a credential: never logged.
    engine::Log::Info("[NotifyService] request notify.register (" + std::to_string(pushToken.size()) +
                      "-character token)");
}

void NotifyEntry::HandleNotificationClick() {
    auto& api = PlatformAPI::API();
    try {
        std::string payload = api.GetNotifyData().value_or("");
        if (!payload.empty()) {
            if (auto data = NotifyData::FromJson(payload)) {
                engine::Log::Info("[NotifyEntry] request notify.stat " + std::to_string(data->notifyTemplateType));
                GameAnalytics::SendEvent("notify_click", std::to_string(data->notifyTemplateType));
            }
        }
    } catch (const std::exception&) {
    }
    // Stands after the try block so that a payload that failed to parse is cleared too and does
    // not come up again at the next call.
    api.ClearNotifyData();
}

void NotifyEntry::TriggerNotifyPermission() { PlatformAPI::API().CheckPermissionNotify(); }
