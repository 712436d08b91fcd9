/*
 * Logs the review attempt, reports a fixed error to analytics and returns a task that is already
 * complete.
 */
#include "game/classes3/StoreReview.h"

#include "engine/core/Log.h"
#include "game/classes3/GameAnalytics.h"

engine::Task<void> StoreReview::ReviewRoutine() {
    engine::Log::Info("===rate us StartGpReview");
    GameAnalytics::SendEvent("button_click", "rate_req_gp_error", "PlayStoreNotFound");
    engine::Log::Info("requestFlowOperation Error:PlayStoreNotFound");
    return engine::CompletedTask();
}
