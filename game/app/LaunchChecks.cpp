/*
 * Waits for the pushed messages that decide whether the launch may go on. RunChecksAsync prepares
 * every check, which subscribes it, then polls them together and resets them all at the end, which
 * unsubscribes them. The message handlers record the outcome in their check, and the poll picks it
 * up through GetStatus at its next step.
 */
#include "game/app/LaunchChecks.h"

#include <exception>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/Combinators.h"
#include "engine/tasks/Waits.h"
#include "game/app/ConfigSync.h"
#include "game/app/GameMessageRouter.h"
#include "proto/game/response.pb.h"

namespace {
GameMessageRouter& Router() { return GameMessageRouter::Instance(); }
}  // namespace

void ConfigSyncCheck::Prepare() {
    done_ = false;
    // Marks handlers of earlier runs as stale: one that started at generation 1 and finishes after
    // this made it 2 no longer sets done_.
    ++generation_;
    if (cancel_) cancel_->Cancel();
    cancel_.emplace();
    subscription_ = Router().Subscribe("game.config.sync", [this](const ws_proto::GeneralMsgData& m) { HandleSync(m).Forget(); });
}

void ConfigSyncCheck::Reset() {
    done_ = false;
    Router().Unsubscribe("game.config.sync", subscription_);
    // The wait for required modules ends with the run.
    if (cancel_) {
        cancel_->Cancel();
        cancel_.reset();
    }
}

// The message is taken by value because the coroutine can still be running after the router's
// reference has gone.
engine::Task<void> ConfigSyncCheck::HandleSync(ws_proto::GeneralMsgData message) {
    const int32_t generation = generation_;
    engine::CancellationToken token = cancel_ ? cancel_->Token() : engine::CancellationToken{};
    try {
        co_await ConfigSync::HandleConfigSync(message, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("game.config.sync failed: ") + e.what());
        // The status stays Checking after an error, so the poll ends by time-out or cancellation
        // unless a later sync succeeds.
        co_return;
    }
    if (generation == generation_) done_ = true;
}

void UserDataSyncCheck::Prepare() {
    done_ = false;
    subscription_ = Router().Subscribe("UserDataSyncAll", [this](const ws_proto::GeneralMsgData&) { done_ = true; });
}

void UserDataSyncCheck::Reset() {
    done_ = false;
    Router().Unsubscribe("UserDataSyncAll", subscription_);
}

void LoginCheck::Prepare() {
    errorCode_ = 0;
    status_ = CheckStatus::Checking;
    subscription_ = Router().Subscribe("game.login.check", [this](const ws_proto::GeneralMsgData& m) { OnLoginCheck(m); });
}

void LoginCheck::Reset() {
    errorCode_ = 0;
    status_ = CheckStatus::None;
    Router().Unsubscribe("game.login.check", subscription_);
}

void LoginCheck::OnLoginCheck(const ws_proto::GeneralMsgData& message) {
    response::CommonErrInfo info;
    // Unreadable data leaves the status at Checking, so a later valid message can still decide the
    // check.
    if (!info.ParseFromString(message.data())) {
        engine::Log::Error("game.login.check: data is not a CommonErrInfo; ignored");
        return;
    }
    errorCode_ = info.code();
    // Code 1 is the only success. The code is stored before the status changes so that OnFail has
    // it to show.
    status_ = errorCode_ == 1 ? CheckStatus::Success : CheckStatus::Failure;
}

LaunchCheckRunner::LaunchCheckRunner(ShowGameErrorFn showGameError) {
    checks_.push_back(std::make_unique<ConfigSyncCheck>());
    checks_.push_back(std::make_unique<UserDataSyncCheck>(showGameError));
    checks_.push_back(std::make_unique<LoginCheck>(showGameError));
}

void LaunchCheckRunner::Cancel() {
    if (cancelSource_) cancelSource_->Cancel();
}

engine::Task<bool> LaunchCheckRunner::RunChecksAsync(int32_t timeoutMs) {
    timeoutMs_ = timeoutMs;
    if (cancelSource_) cancelSource_->Cancel();
    cancelSource_.emplace();
    engine::CancellationToken token = cancelSource_->Token();
    bool result = false;
    std::exception_ptr failure;
    try {
        // Every check is subscribed before the first poll starts, so a message that arrives during
        // the polling finds its handler.
        for (auto& check : checks_) check->Prepare();
        std::vector<engine::Task<bool>> polls;
        for (auto& check : checks_) polls.push_back(PollCheckAsync(check.get(), token));
        // All polls are awaited to their end; one failed check does not cut the others short, but
        // it makes the whole result false.
        auto results = co_await engine::WhenAll(std::move(polls));
        result = true;
        for (bool ok : results) result = result && ok;
    } catch (...) {
        // The exception is held until every check has been reset, so a failed run leaves no
        // subscription behind, and is then rethrown.
        failure = std::current_exception();
    }
    for (auto& check : checks_) check->Reset();
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

engine::Task<bool> LaunchCheckRunner::PollCheckAsync(ILaunchCheck* check, engine::CancellationToken globalToken) {
    // Each poll has its own source, which fires on the runner's cancellation or on its own
    // time-out, whichever comes first. A timeoutMs of 2500 gives 2.5 seconds of real time, whereas
    // the 0.1 second step below follows scaled time.
    auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource({globalToken});
    linked.CancelAfter(timeoutMs_ / 1000.0, engine::DelayType::Realtime);
    bool result = false;
    for (;;) {
        const CheckStatus status = check->GetStatus();
        if (status == CheckStatus::Success) {
            result = true;
            break;
        }
        if (status == CheckStatus::Failure) {
            // OnFail runs only for a reported Failure; a time-out or a cancellation returns false
            // without calling it.
            check->OnFail();
            break;
        }
        try {
            co_await engine::Delay(0.1, engine::DelayType::Scaled, linked.Token());
        } catch (const engine::OperationCanceledException&) {
            break;
        }
        if (linked.IsCancellationRequested()) break;
    }
    linked.Dispose();
    co_return result;
}
