#pragma once
// From the splash screen into the game and back out: account login, the game connection, the
// launch checks and the home scene; logout, account switch and deletion tear it down. Its
// connection half, ConnectionController, wires router, request sender and channel per login.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"
#include "game/app/LoginHooks.h"

class LaunchCheckRunner;

struct NetworkSettings {
    int32_t launchCheckTimeout = 10000;  // ms
    int32_t reLoginTime = 600;           // s
    int32_t messageSendQueueMaxSize = 50;
    int32_t messageSendTimeout = 3000;  // ms
    int32_t messageSendMaxRetry = 3;
};

class ConnectionController {
public:
    ConnectionController();
    ~ConnectionController();
    void Stop();
    void SetUpConnection();
    void Connect();
    static NetworkSettings GetNetworkConfig();
    LaunchCheckRunner& checkRunner() { return *checkRunner_; }

private:
    engine::Task<void> NormalConnectAction(bool success, uint64_t login);
    std::unique_ptr<LaunchCheckRunner> checkRunner_;
};

class LoginSequence {
public:
    static ConnectionController& controller();
    static LoginHooks& hooks() { return LoginHooks::Instance(); }
    // The network settings used (client settings table; defaults until it is loaded).
    static inline NetworkSettings networkSettings;
    // Quits the application (the launcher sets it).
    static inline std::function<void()> quitApplication;

    // A newer StartLogin supersedes a running one: the older does nothing after its await.
    static void StartLogin();
    static void RestartLogin();
    static void RestartFromLoginDialog();
    static engine::Task<void> SwitchAccount();
    static engine::Task<void> DoLogOut();
    static void DeleteAccount();
    static void ShowGameError(int32_t code);
    static void ShowLoginFailed();
    static void ShowBadNetwork(std::function<void()> retry);
    static void RetryFromBadNetwork();
    static engine::Task<void> EnterEmptyScene();
    static void Teardown();
    // The number of the login now running (advanced by StartLogin).
    static uint64_t CurrentLogin();

    // Starts the entry into the home scene without awaiting it: the rewarded adverts set up and
    // the push token registered, then the land scene.
    static void EnterHomeNow(uint64_t login);

private:
    static engine::Task<void> DoLogin(uint64_t login);
    static void OnLoggedIn(const std::shared_ptr<LoginUserInfo>& record);
    static engine::Task<void> EnterHome(uint64_t login);
    static engine::Task<void> HandleDeleteCount();
    static engine::Task<void> ResendAfterReconnect();
};
