#pragma once
// Push notifications: the permission waiters, the token registration ("notify.register", the
// token never logged), the player's way to the system permission (asked once, the system's
// settings afterwards, "OfflineNotifyState") and the report of a tapped notification.
#include <deque>
#include <functional>
#include <string>

#include "engine/tasks/CompletionSource.h"
#include "foundation/kit/Singleton.h"

class NotifyService : public Singleton<NotifyService> {
public:
    // Oldest first.
    std::deque<engine::CompletionSource<bool>> permissionWaiters;

    engine::Task<bool> GetPermissionAsync();
    // Binds the platform's stored token, or asks the platform to deliver one.
    void RegisterPushToken();
    // "notify.register" with the token for the logged-in player, once the permission is known:
    // Open with the permission and the switch on, else Close. Nothing without a login.
    void ReqBandNotification(const std::string& pushToken);
    // Without the permission: the dialog whose confirm asks the system (the first time) or opens
    // the system's notification settings (afterwards).
    engine::Task<void> CheckOfflineNotifySystemSetting();
    // Its second half, for a caller that already knows the permission is missing.
    void GuideToSystemPermission();
    // The dialog whose confirm turns the switch on and registers the token.
    void ShowEnablePrompt();
    void ShowNotifyDialog(std::function<void()> onConfirm);
    bool HasAskedSystem() const;

    static constexpr const char* kAskedKey = "OfflineNotifyState";
};

class NotifyEntry {
public:
    // Reports the tapped notification ("notify.stat", analytics "notify_click"); failures are
    // swallowed; the platform's pending data is cleared in every case.
    static void HandleNotificationClick();
    // With the permission the enable prompt, without it CheckOfflineNotifySystemSetting.
    static void TriggerNotifyPermission();
    // Without the permission the switch goes off (NotifySwitchChanged).
    static void CheckResetNotifySetting();
};

// Published when the notification switch changed because the system permission changed.
struct NotifySwitchChanged {};
