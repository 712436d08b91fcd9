/*
 * Drives the game channel every frame, decides on resume between a reconnect and a new login, and
 * applies the platform's notification callbacks. OnApplicationPause stores the time of the pause
 * and measures against it when the application returns. The two permission callbacks receive
 * numbers as text, pass them through ParseInt and change nothing when it yields no value.
 */
#include "foundation/launcher/AppInstance.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/app/GameChannel.h"
#include "game/app/GameData.h"
#include "model/Component.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/ui/NotifyService.h"
#include "game/app/StoreReview.h"
#include "game/app/GameOptions.h"
#include "platform/account/LoginHelper.h"

void AppInstance::Update() { GameChannel::Instance().DispatchMessageQueue(); }

void AppInstance::OnApplicationPause(bool paused) {
    if (paused) {
        pauseTime_ = float(engine::Time::RealtimeSinceStartup());
        return;
    }
    if (!Vantor::Framework::Account::Core::LoginHelper::IsLogin(Vantor::Framework::Account::Core::AuthType::None)) return;
    const auto settings = GameData::ClientSettings();
    // Without a network configuration the limit is 600 seconds; the comparison is strict, so
    // exactly 600 still reconnects.
    const int32_t reLoginTime = settings->networkCfg ? settings->networkCfg->reLoginTime : 600;
    float elapsed = float(engine::Time::RealtimeSinceStartup()) - pauseTime_;
    if (elapsed > float(reLoginTime)) {
        LoginSequence::RestartLogin();
    } else {
        GameChannel::Instance().InsureConnect().Forget();
    }
}

void AppInstance::StartReviewFlow() { StoreReview::ReviewRoutine().Forget(); }

std::optional<int32_t> NotifyPlatformCallback::ParseInt(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars takes a minus but no leading plus, so one plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses values beyond int32_t and leftover characters: "12a" stops at the a and gives
    // nothing, while " +12 " gives 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void NotifyPlatformCallback::UploadOfflineNotifyToken(const std::string& token) {
    if (token.empty()) return;
    NotifyService::Instance().ReqBandNotification(token);
}

void NotifyPlatformCallback::OnGetNotifyPermissionState(const std::string& state) {
    auto value = ParseInt(state);
    if (!value) return;
    const bool granted = *value == 1;
    auto& waiters = NotifyService::Instance().permissionWaiters;
    // Each waiter leaves the queue before it is completed, and the loop runs until the queue is
    // empty, so one added meanwhile is completed too.
    while (!waiters.empty()) {
        auto waiter = waiters.front();
        waiters.pop_front();
        waiter.TrySetResult(granted);
    }
}

void NotifyPlatformCallback::OnSetNotifyPermissionState(const std::string& state) {
    auto value = ParseInt(state);
    if (!value) return;
    // Only a grant turns the switch on; the token registration below follows any parsed answer,
    // refusal included.
    if (*value == 1) {
        GameOptions::SetNotifySwitch(true);
        if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
            bus->MyEventBus->Publish(NotifySwitchChanged{});
    }
    NotifyService::Instance().RegisterPushToken();
}

void NotifyPlatformCallback::PassiveReceiveNotifyData(const std::string&) { NotifyEntry::HandleNotificationClick(); }
