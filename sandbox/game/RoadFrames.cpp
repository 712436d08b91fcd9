/*
 * Waits by running frames until a condition holds or both a game-time and a real-time limit have
 * passed.
 */
#include "sandbox/game/RoadFrames.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/core/Time.h"

namespace sandbox {

void RunFramesUntil(const std::function<void()>& frame, double seconds, const std::function<bool()>& until) {
    const double end = engine::Time::UnscaledTime() + seconds;
    // The real-time part is capped: 200 seconds give 5000 ms, 2 seconds give 2000 ms.
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(std::min(seconds, 5.0) * 1000));
    while (!until() && (engine::Time::UnscaledTime() < end || std::chrono::steady_clock::now() < realEnd)) frame();
}

}  // namespace sandbox
