#pragma once
// Drives frames the way the frame loop does: time first, then each timing's resumptions in order
// (one fixed step per frame here).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

namespace engine::testing {

inline const char* TimingName(PlayerLoopTiming t) {
    switch (t) {
        case PlayerLoopTiming::FixedUpdate: return "Fixed";
        case PlayerLoopTiming::Update: return "Update";
        case PlayerLoopTiming::LateUpdate: return "Late";
        case PlayerLoopTiming::EndOfFrame: return "End";
    }
    return "?";
}

class TaskFixture : public ::testing::Test {
public:
    void SetUp() override {
        savedClock_ = Time::ClockPtr();
        clock_ = std::make_shared<ManualClock>();
        Time::SetClock(clock_);
        Time::Reset();
        DrainLeftOvers();
        current_ = "Start";
    }
    void TearDown() override {
        Time::Reset();
        Time::SetClock(savedClock_);
    }

    // "F<frame>.<timing>" of the run in progress, "F<frame>.Behaviours" between runs.
    static std::string& Current() { return current_; }

    // Runs one frame of `dt` seconds; `behaviours` (if given) runs where Update behaviours do,
    // before the Update resumptions.
    template <class F>
    void Frame(float dt, F&& behaviours) {
        clock_->Advance(dt);
        Time::BeginFrame(dt);
        Time::BeginFixedStep();
        Run(PlayerLoopTiming::FixedUpdate);
        Time::EndFixedStep();
        current_ = "F" + std::to_string(Time::FrameCount()) + ".Behaviours";
        behaviours();
        Run(PlayerLoopTiming::Update);
        Run(PlayerLoopTiming::LateUpdate);
        Run(PlayerLoopTiming::EndOfFrame);
        current_ = "F" + std::to_string(Time::FrameCount()) + ".After";
    }
    void Frame(float dt = 0.1f) {
        Frame(dt, [] {});
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; i++) Frame(dt);
    }

    // Runs frames (a real-time bounded wait for worker threads) until `done` or the deadline.
    template <class P>
    bool FramesUntil(P done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            std::this_thread::yield();
        }
        return true;
    }

    std::shared_ptr<ManualClock> clock_;

    static bool SchedulerEmpty() {
        for (auto t : {PlayerLoopTiming::FixedUpdate, PlayerLoopTiming::Update, PlayerLoopTiming::LateUpdate,
                       PlayerLoopTiming::EndOfFrame}) {
            if (detail::QueuedCount(t) != 0) return false;
        }
        return true;
    }

private:
    // Waits that earlier tests left queued run out on one-second frames, so each test starts from
    // an empty scheduler at frame 0 and time 0.
    void DrainLeftOvers() {
        for (int i = 0; i < 10000 && !SchedulerEmpty(); i++) Frame(1.0f);
        ASSERT_TRUE(SchedulerEmpty()) << "waits left by an earlier test never finish";
        clock_ = std::make_shared<ManualClock>();
        Time::SetClock(clock_);
        Time::Reset();
    }
    std::shared_ptr<IClock> savedClock_;
    static void Run(PlayerLoopTiming t) {
        current_ = "F" + std::to_string(Time::FrameCount()) + "." + TimingName(t);
        RunPlayerLoop(t);
    }
    static inline std::string current_;
};

}  // namespace engine::testing
