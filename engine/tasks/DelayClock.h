#pragma once
// Measures a delay the way the task library's waits do: tested once per frame at Update, never
// elapsed in the frame it started in, summing each later frame's delta (scaled or unscaled) or
// reading the clock's real time.
#include <cstdint>

#include "engine/tasks/Scheduler.h"

namespace engine::detail {

class DelayClock {
public:
    DelayClock(double seconds, DelayType type) : seconds_(seconds), type_(type) {}
    // Main thread: starts counting from the current frame.
    void Start();
    bool Started() const { return started_; }
    // Main thread, at Update: true once the delay has passed.
    bool Elapsed();

private:
    double seconds_;
    DelayType type_;
    bool started_ = false;
    double elapsed_ = 0;
    double startReal_ = 0;
    int64_t startFrame_ = 0;
    int64_t lastFrame_ = 0;
};

}  // namespace engine::detail
