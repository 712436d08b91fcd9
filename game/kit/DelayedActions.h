#pragma once
// Runs an action later: after seconds (game or real time), frames, the end of the frame, or while
// a condition holds. A wait bound to a host ends without the action once the host is destroyed
// or switched off. Main thread only.
#include <functional>

#include "engine/tasks/Task.h"

namespace engine {
class Behaviour;
}

class DelayedActions {
public:
    using Action = std::function<void()>;
    static engine::Task<void> DelaySeconds(float seconds, Action action, engine::Behaviour* host);
    static engine::Task<void> WaitSecondsThen(Action action, float seconds);
    static engine::Task<void> WaitRealtimeThen(Action action, float seconds);
    // frames <= 0: the action runs before the call returns.
    static engine::Task<void> DelayFrames(int frames, Action action, engine::Behaviour* host);
    static engine::Task<void> DelayToEndOfFrame(Action action, engine::Behaviour* host);
    // The condition is asked once per frame.
    static engine::Task<void> WaitWhileThen(std::function<bool()> condition, Action action, engine::Behaviour* host);
};
