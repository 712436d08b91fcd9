/*
 * Runs the store review as a two-step coroutine: the request yields an info object that the launch
 * needs, so a failed request ends the routine before anything is launched. StartReview does not
 * wait for it, and its caller gets no result.
 */
#include "game/app/StoreReview.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/StoreReviewService.h"
#include "game/app/GameAnalytics.h"

void StoreReview::StartReview(std::function<void()> before, std::function<void()> /*ignored*/) {
    engine::Log::Info("===rate us StartGpReview");
    // Runs to its end first, so its effects are in place when the request starts.
    if (before) before();
    ReviewRoutine().Forget();
}

engine::Task<void> StoreReview::ReviewRoutine() {
    const engine::ReviewRequest request = co_await engine::StoreReviewService::RequestReviewFlow();
    if (request.error != engine::ReviewErrorCode::NoError) {
        const std::string name = engine::ToString(request.error);
        GameAnalytics::SendEvent("button_click", "rate_req_gp_error", name);
        engine::Log::Info("requestFlowOperation Error:" + name);
        co_return;
    }
    const engine::ReviewErrorCode launch = co_await engine::StoreReviewService::LaunchReviewFlow(request.info);
    if (launch != engine::ReviewErrorCode::NoError) {
        const std::string name = engine::ToString(launch);
        GameAnalytics::SendEvent("button_click", "rate_launch_gp_error", name);
        // The text is the same as for a failed request; the analytics name and the log level tell
        // the two apart.
        engine::Log::Error("requestFlowOperation Error:" + name);
        co_return;
    }
    GameAnalytics::SendEvent("button_click", "rate_gp_success");
    engine::Log::Info("gp review success");
}

void StoreReview::RecordRating(const std::string&, int32_t) {}
