/*
 * Real clock readings take elapsed seconds from the steady clock and Unix time from the system
 * clock, while the manual clock derives both from one stored count of seconds.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : startNanos_(SteadyNanos()) {}

// Subtracting while still in integers keeps precision that a large nanosecond count could lose as
// a double.
double RealClock::RealSeconds() const { return double(SteadyNanos() - startNanos_) * 1e-9; }

int64_t RealClock::UnixMillis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int32_t RealClock::LocalOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int32_t(local.tm_gmtoff);
}

ManualClock::ManualClock(int64_t unixMillis, int32_t localOffsetSeconds)
    : baseMillis_(unixMillis), offset_(localOffsetSeconds) {}

int64_t ManualClock::UnixMillis() const {
    // With baseSeconds_ at 10 and seconds_ at 12.5, this adds 2500 to baseMillis_.
    return baseMillis_.load() + int64_t(std::llround((seconds_.load() - baseSeconds_.load()) * 1000.0));
}

void ManualClock::Advance(double seconds) { seconds_.store(seconds_.load() + seconds); }

void ManualClock::SetUnixMillis(int64_t unixMillis) {
    // Moving the base to the present count lets wall time jump while RealSeconds stays unchanged.
    baseSeconds_.store(seconds_.load());
    baseMillis_.store(unixMillis);
}

}  // namespace engine
