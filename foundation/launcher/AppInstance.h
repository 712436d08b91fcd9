#pragma once
// The long-lived application component: pumps the game channel each frame and, on return from
// the background, reconnects quietly or logs in anew after more than reLoginTime seconds.
// NotifyPlatformCallback receives the platform bridge's push-notification callbacks. Both reach
// the game through IGameStartup.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "foundation/kit/Singleton.h"

class AppInstance : public EngineSingleton<AppInstance> {
public:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void StartReviewFlow();

    float PauseTime() const { return pauseTime_; }

private:
    float pauseTime_ = 0;
};

class NotifyPlatformCallback : public engine::Behaviour {
public:
    void UploadOfflineNotifyToken(const std::string& token);
    void OnGetNotifyPermissionState(const std::string& state);
    void OnSetNotifyPermissionState(const std::string& state);
    void PassiveReceiveNotifyData(const std::string& data);

    // The runtime's integer parse: optional blanks around an optional sign and decimal digits.
    static std::optional<int32_t> ParseInt(std::string_view text);
};
