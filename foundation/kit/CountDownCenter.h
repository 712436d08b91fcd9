#pragma once
// Named count-downs on the engine's real-time clock. Listeners of a count-down hear the remaining
// whole seconds each time that number drops (at most once per second, not once per frame); at
// zero they hear 0 once and the count-down removes itself. "one_day_count_down" runs to the next
// day boundary of the server's clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CountDownTimer {
public:
    using Callback = engine::Delegate<void(int32_t)>;

    CountDownTimer(int32_t seconds, Callback callback, std::function<void()> endCallback);

    int32_t TargetTimestamp() const { return targetTimestamp_; }
    int32_t ListenerCount() const { return listeners_; }
    // The last reported seconds; before the first report one more than the target (held at the
    // largest 32-bit value for the longest count-down).
    int32_t CalledSeconds() const { return Reportable(calledSeconds); }
    // The key it runs under in a center (empty for a free-standing timer).
    const std::string& Key() const { return key_; }

    // Adds the listener at the front unless it is there already; unless isInit it hears the last
    // reported value at once.
    void AddAction(Callback callback, bool isInit = false);
    // Removes its first occurrence.
    void RemoveAction(const Callback& callback);
    // Reports the remaining seconds when they dropped (or always when forced).
    void NotifyObserver(bool force = false);

private:
    friend class CountDownCenter;
    void NotifyAt(int32_t nowSeconds, bool force);
    static int32_t Reportable(int64_t seconds);
    // The real-time second at which the remaining seconds next drop below the last report.
    int64_t DueAt() const { return int64_t{startTime} + targetTimestamp_ - calledSeconds + 1; }

    std::string key_;
    bool removed_ = false;  // taken out of its center
    int32_t slot_ = -1;     // its place in the center's pass
    uint64_t serial_ = 0;   // order of making in its center
    int32_t targetTimestamp_;
    // Listeners are called in place: while a notification runs, removed ones leave a null entry
    // (kept alive in released_) and added ones wait in added_, so no entry moves under a call.
    void Settle();

    std::vector<Callback> callbackList;  // most recently added first
    std::vector<Callback> added_;        // added during a notification, oldest first
    std::vector<Callback> released_;     // removed during a notification
    int32_t listeners_ = 0;
    int32_t notifying_ = 0;  // depth of notifications in progress
    bool holes_ = false;
    int32_t startTime;
    std::function<void()> endCallback;
    // 64 bits, so the longest count-down's "not yet reported" value (2^31) does not overflow.
    int64_t calledSeconds;
};

class CountDownCenter : public engine::Behaviour {
public:
    static constexpr const char* onDayCountDownKey = "one_day_count_down";
    using Callback = CountDownTimer::Callback;

    // The center created last; null once it is destroyed.
    static CountDownCenter* DefaultCenter() { return defaultCenter_.Get(); }

    void Awake() override;
    void Update() override;

    void StartCountDown(int32_t seconds, std::string_view key, Callback callback);
    void JoinCountDown(int32_t seconds, std::string_view key, Callback callback);
    void ExitCountDown(std::string_view key, const Callback& callback);
    void StopCountDown(std::string_view key);
    void StopAllCountDown();
    void ForceRefresh(std::string_view key);
    void JoinOnDayCountDown(Callback callback);
    void ExitOnDayCountDown(const Callback& callback);

    bool HasCountDown(std::string_view key) const;
    const CountDownTimer* Find(std::string_view key) const;
    int32_t Count() const { return countdownDic.Count(); }

private:
    std::shared_ptr<CountDownTimer> Lookup(const std::string& key) const;
    // Takes a timer out and, unless a new timer of its key takes over its place, frees that place;
    // during the per-frame pass it stays allocated until the pass ends.
    void Retire(const std::shared_ptr<CountDownTimer>& timer, bool freePlace);
    void Tick(CountDownTimer& timer, int32_t now);
    // The timer that held `slot` when the pass began, taken out since.
    const CountDownTimer* RetiredFrom(size_t slot, uint64_t firstNew) const;

    engine::Dictionary<std::string, std::shared_ptr<CountDownTimer>> countdownDic;
    // The timers in the dictionary's order, kept between frames: a key keeps its place while it
    // runs, a new key takes the most recently freed place, else the next one (null: free).
    std::vector<CountDownTimer*> slots_;
    std::vector<int32_t> freeSlots_;                        // most recently freed last
    std::vector<std::shared_ptr<CountDownTimer>> retired_;  // removed during the pass
    uint64_t made_ = 0;
    int64_t nextDue_ = 0;  // no timer reports before this real-time second
    bool inPass_ = false;
    static inline engine::Ref<CountDownCenter> defaultCenter_;
};
