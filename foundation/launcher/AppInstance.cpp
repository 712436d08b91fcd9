#include "foundation/launcher/AppInstance.h"

#include <charconv>

#include "engine/core/Time.h"
#include "foundation/launcher/IGameStartup.h"
#include "platform/account/LoginHelper.h"

void AppInstance::Update() {
    if (const auto& game = IGameStartup::Get()) game->DispatchGameMessages();
}

void AppInstance::OnApplicationPause(bool paused) {
    if (paused) {
        pauseTime_ = float(engine::Time::RealtimeSinceStartup());
        return;
    }
    if (!Vantor::Framework::Account::Core::LoginHelper::IsLogin(Vantor::Framework::Account::Core::AuthType::None)) return;
    const std::shared_ptr<IGameStartup> game = IGameStartup::Get();
    if (!game) return;
    const int32_t reLoginTime = game->ReLoginTime();
    float elapsed = float(engine::Time::RealtimeSinceStartup()) - pauseTime_;
    if (elapsed > float(reLoginTime)) {
        game->RestartLogin();
    } else {
        game->ReconnectGame();
    }
}

void AppInstance::StartReviewFlow() {
    if (const auto& game = IGameStartup::Get()) game->StartReviewFlow();
}

std::optional<int32_t> NotifyPlatformCallback::ParseInt(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void NotifyPlatformCallback::UploadOfflineNotifyToken(const std::string& token) {
    if (token.empty()) return;
    if (const auto& game = IGameStartup::Get()) game->UploadNotifyToken(token);
}

void NotifyPlatformCallback::OnGetNotifyPermissionState(const std::string& state) {
    auto value = ParseInt(state);
    if (!value) return;
    if (const auto& game = IGameStartup::Get()) game->OnNotifyPermissionState(*value == 1);
}

void NotifyPlatformCallback::OnSetNotifyPermissionState(const std::string& state) {
    auto value = ParseInt(state);
    if (!value) return;
    if (const auto& game = IGameStartup::Get()) game->OnNotifyPermissionSet(*value == 1);
}

void NotifyPlatformCallback::PassiveReceiveNotifyData(const std::string&) {
    if (const auto& game = IGameStartup::Get()) game->OnNotificationClicked();
}
