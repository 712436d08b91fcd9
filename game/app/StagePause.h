#pragma once
// Awaited between the stages of a build spread over frames: resumes at the next frame's Update,
// or at once when the build runs in one call (`spread` false).
#include <coroutine>

#include "engine/tasks/Waits.h"

struct StagePause {
    bool spread;
    engine::NextFrameAwaitable next{engine::PlayerLoopTiming::Update};
    bool await_ready() const noexcept { return !spread; }
    void await_suspend(std::coroutine_handle<> h) noexcept { next.await_suspend(h); }
    void await_resume() const {
        if (spread) next.await_resume();
    }
};
