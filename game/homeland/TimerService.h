#pragma once
// Named one-shot timers of the homeland rules, tested once a second of unscaled time on the main
// thread. Due times are 32-bit seconds of real time since start (engine::Time). Keys are unique:
// a duplicate is refused and logged. Timers due in one pass fire newest first; a callback may add
// or remove timers (those added are not visited in the same pass).
//
// Storage: an ordered list of slots (insertion order, linked by index) with a key index, and the
// due times in a dense array that a pass scans before it walks the list; a pass allocates nothing.
// The loop is one node of the frame loop's Update queue (no coroutine resumed per frame). When the
// Player ends, the loop stops and lets go of the state; the timers stay until the next AddTimer
// starts it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {
struct ScheduleNode;
}

class TimerService {
public:
    using Callback = std::function<void()>;

    TimerService();
    ~TimerService();
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // Adds a timer due `seconds` from now. With the loop stopped, starts it; its first pass runs
    // inside this call.
    void AddTimer(const std::string& key, float seconds, Callback callback);
    void RemoveTimer(std::string_view key);
    void Clear();

    bool IsRunning() const;
    int32_t Count() const;
    bool Contains(std::string_view key) const;

    // One check of every pending timer against `now` (what the loop runs each second).
    void RunPass(float now);

private:
    struct State;
    void StartTimerLoop();
    static void RunWake(engine::detail::ScheduleNode* node) noexcept;
    std::shared_ptr<State> state_;
};
