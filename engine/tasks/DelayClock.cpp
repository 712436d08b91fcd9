/*
 * Tells when a delay is over, by real time since the start or by summed frame deltas.
 */
#include "engine/tasks/DelayClock.h"

#include "engine/core/Time.h"

namespace engine::detail {

void DelayClock::Start() {
    started_ = true;
    elapsed_ = 0;
    startFrame_ = lastFrame_ = Time::FrameCount();
    startReal_ = Time::RealtimeSinceStartup();
}

bool DelayClock::Elapsed() {
    if (!started_) Start();
    const int64_t frame = Time::FrameCount();
    // So even a delay of zero seconds waits for a later frame.
    if (frame == startFrame_) return false;
    if (type_ == DelayType::Realtime) return Time::RealtimeSinceStartup() - startReal_ >= seconds_;
    // Adds a frame's delta once, however often the clock is polled in it.
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        elapsed_ += type_ == DelayType::Scaled ? Time::DeltaTime() : Time::UnscaledDeltaTime();
    }
    return elapsed_ >= seconds_;
}

}  // namespace engine::detail
