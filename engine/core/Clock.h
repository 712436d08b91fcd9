#pragma once
// Clocks behind engine time: the real clock for the app, a manual clock for tests.
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic seconds since the clock was made.
    virtual double RealSeconds() const = 0;
    // Device wall clock, Unix milliseconds.
    virtual int64_t UnixMillis() const = 0;
    // Local time zone offset from UTC, in seconds.
    virtual int32_t LocalOffsetSeconds() const = 0;
    // Called by the frame loop with each frame's delta; a manual clock advances by it.
    virtual void Step(double /*dt*/) {}
};

class RealClock final : public IClock {
public:
    RealClock();
    double RealSeconds() const override;
    int64_t UnixMillis() const override;
    int32_t LocalOffsetSeconds() const override;

private:
    int64_t startNanos_;
};

// Advances only when told to (Advance, or Step from the frame loop). Thread-safe reads.
class ManualClock final : public IClock {
public:
    explicit ManualClock(int64_t unixMillis = 1'700'000'000'000, int32_t localOffsetSeconds = 0);
    double RealSeconds() const override { return seconds_.load(); }
    int64_t UnixMillis() const override;
    int32_t LocalOffsetSeconds() const override { return offset_.load(); }
    void Step(double dt) override { Advance(dt); }

    void Advance(double seconds);
    void SetUnixMillis(int64_t unixMillis);
    void SetLocalOffsetSeconds(int32_t seconds) { offset_.store(seconds); }

private:
    std::atomic<double> seconds_{0.0};
    std::atomic<int64_t> baseMillis_;
    std::atomic<double> baseSeconds_{0.0};
    std::atomic<int32_t> offset_;
};

}  // namespace engine
