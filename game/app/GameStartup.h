#pragma once
// The game's side of the launcher's start and of the application instance: the server clock,
// the UI camera, language, account, analytics, splash page and login, the game connection's
// pump and resume, the store review and the push-notification callbacks.
#include "foundation/launcher/IGameStartup.h"

class GameStartup final : public IGameStartup {
public:
    // Installs the game's start-up for the launcher; the composition root calls it once before
    // the first scene loads.
    static void Install();

    int64_t ServerNow() override;
    engine::Camera* UICamera() override;
    void SetTipCameraGetter(std::function<engine::Camera*()> getter) override;
    void StartDialogs(std::function<engine::Camera*()> uiCamera) override;
    void InitLanguage() override;
    void StartAccount() override;
    void SendLaunchEvent() override;

    void ShowSplash() override;
    void StartLogin() override;

    void DispatchGameMessages() override;
    int32_t ReLoginTime() override;
    void RestartLogin() override;
    void ReconnectGame() override;
    void StartReviewFlow() override;

    void UploadNotifyToken(const std::string& token) override;
    void OnNotifyPermissionState(bool granted) override;
    void OnNotifyPermissionSet(bool granted) override;
    void OnNotificationClicked() override;
};
