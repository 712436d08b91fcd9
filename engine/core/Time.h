#pragma once
// Engine time as the frame loop sees it. Read on the main thread; the frame loop (Player) writes it.
#include <cstdint>
#include <memory>

#include "engine/core/Clock.h"

namespace engine {

class Time {
public:
    static float DeltaTime();           // scaled delta of this frame (fixed delta inside a fixed step)
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);  // 0 stops game time
    static double GameTime();               // scaled seconds since start
    static double UnscaledTime();
    static double FixedTime();
    static double RealtimeSinceStartup();   // from the clock, advances between frames too
    static int64_t FrameCount();
    static bool InFixedStep();

    // The clock behind real time and the device wall clock. Defaults to a real clock.
    static IClock& Clock();
    static std::shared_ptr<IClock> ClockPtr();
    static void SetClock(std::shared_ptr<IClock> clock);
    static int64_t DeviceUnixMillis() { return Clock().UnixMillis(); }

    // Frame-loop side.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    // Back to the state of a fresh start (tests, and a new Player).
    static void Reset();
};

}  // namespace engine
