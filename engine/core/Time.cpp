/*
 * Holds the frame loop's clock values in one state struct, which the getters read and the
 * frame-loop calls advance. BeginFrame comes once per frame, and each BeginFixedStep needs a
 * matching EndFixedStep, between which DeltaTime and GameTime report fixed-step values. The
 * real-time clock sits in a separate slot, so Reset leaves it in place.
 */
#include "engine/core/Time.h"

#include <atomic>

namespace engine {
namespace {

struct TimeState {
    float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, scale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    int64_t frames = 0;
    bool inFixed = false;
    float savedDelta = 0;
};

TimeState g;
std::shared_ptr<IClock>& ClockSlot() {
    static std::shared_ptr<IClock> clock = std::make_shared<RealClock>();
    return clock;
}

}  // namespace

float Time::DeltaTime() { return g.delta; }
float Time::UnscaledDeltaTime() { return g.unscaledDelta; }
float Time::FixedDeltaTime() { return g.fixedDelta; }
// Zero or a negative value is ignored and the current step length stays.
void Time::SetFixedDeltaTime(float seconds) { g.fixedDelta = seconds > 0 ? seconds : g.fixedDelta; }
float Time::TimeScale() { return g.scale; }
void Time::SetTimeScale(float scale) { g.scale = scale < 0 ? 0 : scale; }
double Time::GameTime() { return g.inFixed ? g.fixedTime : g.time; }
double Time::UnscaledTime() { return g.unscaledTime; }
double Time::FixedTime() { return g.fixedTime; }
double Time::RealtimeSinceStartup() { return Clock().RealSeconds(); }
int64_t Time::FrameCount() { return g.frames; }
bool Time::InFixedStep() { return g.inFixed; }

IClock& Time::Clock() { return *ClockSlot(); }
std::shared_ptr<IClock> Time::ClockPtr() { return ClockSlot(); }
void Time::SetClock(std::shared_ptr<IClock> clock) {
    if (clock) ClockSlot() = std::move(clock);
}

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    g.frames++;
    g.unscaledDelta = unscaledDelta;
    // With scale 0.5, a 0.02 s frame adds 0.01 s to game time and 0.02 s to unscaled time.
    g.delta = unscaledDelta * g.scale;
    g.unscaledTime += unscaledDelta;
    g.time += g.delta;
}

void Time::BeginFixedStep() {
    g.inFixed = true;
    // There is only one saved value, so a nested step would overwrite the frame's delta with the
    // fixed one.
    g.savedDelta = g.delta;
    g.delta = g.fixedDelta;
    g.fixedTime += g.fixedDelta;
}

void Time::EndFixedStep() {
    g.inFixed = false;
    g.delta = g.savedDelta;
}

void Time::Reset() {
    g = TimeState{};
}

}  // namespace engine
