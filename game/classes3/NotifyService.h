#pragma once
// Push notifications (least form): the permission waiters, the token registration and the
// report of a tapped notification. Requests to the game server are logged until the request
// layer exists.
#include <deque>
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
    // "notify.register" with the token for the logged-in player.
    void ReqBandNotification(const std::string& pushToken);
};

class NotifyEntry {
public:
    // Reports the tapped notification ("notify.stat", analytics "notify_click"); failures are
    // swallowed; the platform's pending data is cleared in every case.
    static void HandleNotificationClick();
    // Asks the system for the notification permission (fire-and-forget; least form: the
    // platform's permission check).
    static void TriggerNotifyPermission();
};

// Published when the notification switch changed because the system permission changed.
struct NotifySwitchChanged {};
