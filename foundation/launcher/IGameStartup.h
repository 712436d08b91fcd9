#pragma once
// What the launcher and the application instance run of the game: the game's services are
// reached only through this interface. The composition root installs the game's implementation
// before the first scene loads. Main thread only.
//
// Without one installed, the start fails at its first step that needs the game (the step is
// logged as failed), the UI camera is none and the application instance does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Camera;
}

class IGameStartup {
public:
    virtual ~IGameStartup() = default;

    // FrameworkInit's start.
    // The server-aligned Unix time in seconds.
    virtual int64_t ServerNow() = 0;
    // The camera manager's camera of the UI tag, or null.
    virtual engine::Camera* UICamera() = 0;
    // Gives the tip display its UI-camera getter.
    virtual void SetTipCameraGetter(std::function<engine::Camera*()> getter) = 0;
    // Starts the dialog system on the adventure scene with a default pipeline and this
    // UI-camera getter.
    virtual void StartDialogs(std::function<engine::Camera*()> uiCamera) = 0;
    // Starts loading and applying the chosen language without waiting.
    virtual void InitLanguage() = 0;
    virtual void StartAccount() = 0;
    // The analytics event "launch".
    virtual void SendLaunchEvent() = 0;

    // GameLauncher's hand-over after the start.
    virtual void ShowSplash() = 0;
    virtual void StartLogin() = 0;

    // AppInstance.
    // Once a frame: the game connection's received messages.
    virtual void DispatchGameMessages() = 0;
    // Seconds in the background after which a resume logs in anew.
    virtual int32_t ReLoginTime() = 0;
    virtual void RestartLogin() = 0;
    // Reconnects the game connection quietly, without waiting.
    virtual void ReconnectGame() = 0;
    virtual void StartReviewFlow() = 0;

    // NotifyPlatformCallback: the platform's push-notification callbacks, already parsed.
    virtual void UploadNotifyToken(const std::string& token) = 0;
    // Completes every waiter of the permission state.
    virtual void OnNotifyPermissionState(bool granted) = 0;
    // After the player answered the system's permission request.
    virtual void OnNotifyPermissionSet(bool granted) = 0;
    virtual void OnNotificationClicked() = 0;

    // The installed game (none until the composition root installs one).
    static const std::shared_ptr<IGameStartup>& Get() { return Slot(); }
    static void Set(std::shared_ptr<IGameStartup> game) { Slot() = std::move(game); }

private:
    static std::shared_ptr<IGameStartup>& Slot() {
        static std::shared_ptr<IGameStartup> game;
        return game;
    }
};
