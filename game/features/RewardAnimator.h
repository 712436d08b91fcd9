#pragma once
// Reward flights of item icons (least form: requests recorded; completion runs at once).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"

struct RewardFlightRequest {
    engine::Vector3 start;
    int32_t itemKey = 0;
    int64_t amount = 0;
    float iconDelay = 0.01f;
    float scatterRadius = 2.5f;
    float jumpHeight = 3;
    int32_t icons = 1;
    std::function<void()> onComplete;
};

class RewardAnimator {
public:
    static inline std::vector<RewardFlightRequest> played;
    static void Play(RewardFlightRequest request) {
        played.push_back(request);
        if (request.onComplete) request.onComplete();
    }
};
