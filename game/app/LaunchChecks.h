#pragma once
// What must arrive after the game connection opens before the player may enter: the verdict of
// the login check, the configuration versions and the whole user data. Each check subscribes to
// one pushed event on the message router; the runner polls them together, each under a time-out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "proto/general_proto_msg.pb.h"

enum class CheckStatus : int32_t { None = 0, Success = 1, Failure = 2, Checking = 3 };

class ILaunchCheck {
public:
    virtual ~ILaunchCheck() = default;
    virtual void Prepare() = 0;
    virtual void Reset() = 0;
    virtual CheckStatus GetStatus() = 0;
    virtual void OnFail() = 0;
};

// The game error dialog of the login sequence, by error code.
using ShowGameErrorFn = std::function<void(int32_t code)>;

class ConfigSyncCheck final : public ILaunchCheck {
public:
    void Prepare() override;
    void Reset() override;
    CheckStatus GetStatus() override { return done_ ? CheckStatus::Success : CheckStatus::Checking; }
    void OnFail() override {}

private:
    engine::Task<void> HandleSync(ws_proto::GeneralMsgData message);
    int32_t generation_ = 0;
    bool done_ = false;
    uint64_t subscription_ = 0;
    std::optional<engine::CancellationTokenSource> cancel_;
};

class UserDataSyncCheck final : public ILaunchCheck {
public:
    explicit UserDataSyncCheck(ShowGameErrorFn showGameError) : showGameError_(std::move(showGameError)) {}
    void Prepare() override;
    void Reset() override;
    CheckStatus GetStatus() override { return done_ ? CheckStatus::Success : CheckStatus::Checking; }
    void OnFail() override {
        if (showGameError_) showGameError_(0);
    }

private:
    ShowGameErrorFn showGameError_;
    bool done_ = false;
    uint64_t subscription_ = 0;
};

class LoginCheck final : public ILaunchCheck {
public:
    explicit LoginCheck(ShowGameErrorFn showGameError) : showGameError_(std::move(showGameError)) {}
    void Prepare() override;
    void Reset() override;
    CheckStatus GetStatus() override { return status_; }
    void OnFail() override {
        if (showGameError_) showGameError_(errorCode_);
    }
    int32_t errorCode() const { return errorCode_; }

private:
    void OnLoginCheck(const ws_proto::GeneralMsgData& message);
    ShowGameErrorFn showGameError_;
    int32_t errorCode_ = 0;
    CheckStatus status_ = CheckStatus::None;
    uint64_t subscription_ = 0;
};

class LaunchCheckRunner {
public:
    explicit LaunchCheckRunner(ShowGameErrorFn showGameError = {});
    // True when every check succeeded within `timeoutMs` of real time each.
    engine::Task<bool> RunChecksAsync(int32_t timeoutMs);
    engine::Task<bool> PollCheckAsync(ILaunchCheck* check, engine::CancellationToken globalToken);
    // Abandons the current run: its polls return false within one step.
    void Cancel();
    const std::vector<std::unique_ptr<ILaunchCheck>>& checks() const { return checks_; }

private:
    std::vector<std::unique_ptr<ILaunchCheck>> checks_;
    std::optional<engine::CancellationTokenSource> cancelSource_;
    int32_t timeoutMs_ = 10000;
};
