/*
 * Plays back scripted outcomes for a review request and the launch that follows it, from one
 * process-wide state. Each flow takes the front of its own queue, and the id handed out by a
 * successful request is what lets a launch reach the second queue.
 */
#include "engine/platform/StoreReviewService.h"

#include <deque>

#include "engine/tasks/Waits.h"

namespace engine {

namespace {
struct State {
    std::deque<ReviewErrorCode> requests, launches;
    int32_t requested = 0, shown = 0, nextInfo = 1;
};
State& S() {
    static State state;
    return state;
}
// Consumes one entry per call, and an empty queue means success: after scripting a single
// InternalError, the first call gets it and the second gets NoError.
ReviewErrorCode Next(std::deque<ReviewErrorCode>& script) {
    if (script.empty()) return ReviewErrorCode::NoError;
    const ReviewErrorCode code = script.front();
    script.pop_front();
    return code;
}
}  // namespace

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::InternalError: return "InternalError";
    }
    return "InternalError";
}

Task<ReviewRequest> StoreReviewService::RequestReviewFlow() {
    ++S().requested;
    ReviewRequest result;
    result.error = Next(S().requests);
    // Ids start at 1, so a failed request keeps the default id 0, which LaunchReviewFlow refuses.
    if (result.error == ReviewErrorCode::NoError) result.info.id = S().nextInfo++;
    co_await NextFrame();
    co_return result;
}

Task<ReviewErrorCode> StoreReviewService::LaunchReviewFlow(ReviewInfo info) {
    // An info without a positive id leaves the launch queue untouched, so the scripted outcome
    // waits for the next valid launch.
    ReviewErrorCode error = info.id > 0 ? Next(S().launches) : ReviewErrorCode::InvalidRequest;
    if (error == ReviewErrorCode::NoError) ++S().shown;
    co_await NextFrame();
    co_return error;
}

void StoreReviewService::ScriptRequest(ReviewErrorCode error) { S().requests.push_back(error); }
void StoreReviewService::ScriptLaunch(ReviewErrorCode error) { S().launches.push_back(error); }
int32_t StoreReviewService::Requests() { return S().requested; }
int32_t StoreReviewService::SheetsShown() { return S().shown; }
void StoreReviewService::Reset() { S() = State{}; }

}  // namespace engine
