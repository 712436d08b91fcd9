#pragma once
// The store's in-app review service (a recorded stand-in): a request for review information,
// then the review sheet launched with it. Each operation finishes at the next frame with the
// outcome scripted for it (NoError unless scripted). Main thread only.
#include <cstdint>

#include "engine/tasks/Task.h"

namespace engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, InternalError };
const char* ToString(ReviewErrorCode code);

struct ReviewInfo {
    int32_t id = 0;
};

struct ReviewRequest {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;
};

class StoreReviewService {
public:
    static Task<ReviewRequest> RequestReviewFlow();
    static Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info);

    // The outcome of the next request or launch.
    static void ScriptRequest(ReviewErrorCode error);
    static void ScriptLaunch(ReviewErrorCode error);
    static int32_t Requests();
    static int32_t SheetsShown();
    static void Reset();
};

}  // namespace engine
