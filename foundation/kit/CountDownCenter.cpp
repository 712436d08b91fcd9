/*
 * Runs keyed timers from a per-frame pass that returns early until the earliest due second
 * arrives. The pass ticks timers by place; each works out its remaining seconds from the clock and
 * calls its listeners, and at zero its end callback comes back into the center to stop that key.
 * Listeners may start, stop, join or leave count-downs while being called, so a timer settles its
 * listener list after the outermost notification, and the center holds retired timers until the
 * pass ends.
 */
#include "foundation/kit/CountDownCenter.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "foundation/kit/TimeKit.h"

namespace {
int32_t RealSeconds() { return static_cast<int32_t>(engine::Time::RealtimeSinceStartup()); }
}  // namespace

CountDownTimer::CountDownTimer(int32_t seconds, Callback callback, std::function<void()> end)
    : targetTimestamp_(seconds),
      startTime(RealSeconds()),
      endCallback(std::move(end)),
      calledSeconds(int64_t{seconds} + 1) {
    AddAction(std::move(callback), true);
}

int32_t CountDownTimer::Reportable(int64_t seconds) {
    return static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max()));
}

void CountDownTimer::AddAction(Callback callback, bool isInit) {
    if (std::find(callbackList.begin(), callbackList.end(), callback) != callbackList.end()) return;
    if (notifying_ > 0) {
        if (std::find(added_.begin(), added_.end(), callback) != added_.end()) return;
        added_.push_back(callback);
    } else {
        callbackList.insert(callbackList.begin(), callback);
    }
    ++listeners_;
    // The list took a copy, so callback can still be called here. A listener joining during a
    // notification hears the current number now, as the running loop will not reach it.
    if (!isInit && callback) callback(Reportable(calledSeconds));
}

void CountDownTimer::RemoveAction(const Callback& callback) {
    auto it = std::find(callbackList.begin(), callbackList.end(), callback);
    if (notifying_ > 0) {
        // A null callback matches a hole as well as a null listener: only real entries are taken.
        if (it != callbackList.end() && !(callback.IsNull() && holes_)) {
            released_.push_back(std::move(*it));  // may be the one running: freed when it returns
            *it = nullptr;
            holes_ = true;
            --listeners_;
        } else if (auto a = std::find(added_.begin(), added_.end(), callback); a != added_.end()) {
            added_.erase(a);
            --listeners_;
        }
        return;
    }
    if (it != callbackList.end()) {
        callbackList.erase(it);
        --listeners_;
    }
}

void CountDownTimer::Settle() {
    if (holes_) {
        std::erase_if(callbackList, [](const Callback& c) { return c.IsNull(); });
        holes_ = false;
    }
    // Oldest first, each to the front, gives the same order as adding outside a notification: [B,
    // A] with C then D waiting becomes [D, C, B, A].
    for (auto& c : added_) callbackList.insert(callbackList.begin(), std::move(c));
    added_.clear();
    released_.clear();
    listeners_ = static_cast<int32_t>(callbackList.size());
}

void CountDownTimer::NotifyObserver(bool force) { NotifyAt(RealSeconds(), force); }

void CountDownTimer::NotifyAt(int32_t nowSeconds, bool force) {
    // Taken from the clock rather than counted down, so a late frame skips numbers instead of
    // drifting: target 10 and start 100 give 7 at 103, and 5 if the next call comes at 105.
    const int32_t remaining = targetTimestamp_ - (nowSeconds - startTime);
    if (remaining >= calledSeconds && !force) return;
    calledSeconds = std::max(remaining, 0);
    const int32_t told = static_cast<int32_t>(calledSeconds);
    // Goes before the listeners, so in a center the key is already free when they hear 0: one that
    // starts the same key again gets a new timer that this call cannot stop.
    if (remaining <= 0 && endCallback) endCallback();
    // Backwards, in the order listeners were added, each in place: entries neither move nor go
    // away while one runs. Listeners removed before their turn are skipped, added ones wait for
    // the next notification.
    ++notifying_;
    try {
        for (size_t i = callbackList.size(); i-- > 0;) {
            const Callback& cb = callbackList[i];
            if (cb) cb.InvokeUnchecked(told);
        }
    } catch (...) {
        // The depth must come down on a throw too, or later adds and removes would stay parked as
        // if a notification were still running.
        if (--notifying_ == 0) Settle();
        throw;
    }
    if (--notifying_ > 0) return;
    if (holes_ || !added_.empty() || !released_.empty()) Settle();
    if (calledSeconds == 0) {
        callbackList.clear();
        listeners_ = 0;
    }
}

void CountDownCenter::Awake() { defaultCenter_ = engine::Ref<CountDownCenter>(this); }

void CountDownCenter::Update() {
    if (countdownDic.Empty()) return;
    const int32_t now = RealSeconds();
    if (now < nextDue_) return;
    // The places as they were at the start of the pass: a timer made meanwhile waits for the next
    // pass, one taken out meanwhile is skipped, or its key's new timer is told in its turn.
    nextDue_ = std::numeric_limits<int64_t>::max();
    const uint64_t firstNew = made_;
    const size_t places = slots_.size();
    inPass_ = true;
    for (size_t i = 0; i < places; ++i) {
        CountDownTimer* timer = i < slots_.size() ? slots_[i] : nullptr;
        if (timer && timer->serial_ < firstNew) {
            Tick(*timer, now);
        } else if (const CountDownTimer* gone = RetiredFrom(i, firstNew)) {
            if (auto replacement = Lookup(gone->key_)) Tick(*replacement, now);
        }
    }
    inPass_ = false;
    retired_.clear();
}

void CountDownCenter::Tick(CountDownTimer& timer, int32_t now) {
    timer.NotifyAt(now, false);
    // The notification may have stopped this timer; the reference stays valid because retired_
    // holds it until the pass ends. A running timer with target 10 and start 100 that last told 7
    // is due at 104.
    if (!timer.removed_) nextDue_ = std::min(nextDue_, timer.DueAt());
}

const CountDownTimer* CountDownCenter::RetiredFrom(size_t slot, uint64_t firstNew) const {
    for (const auto& timer : retired_)
        if (timer->slot_ == static_cast<int32_t>(slot) && timer->serial_ < firstNew) return timer.get();
    return nullptr;
}

void CountDownCenter::Retire(const std::shared_ptr<CountDownTimer>& timer, bool freePlace) {
    if (!timer) return;
    timer->removed_ = true;
    if (freePlace && timer->slot_ >= 0 && static_cast<size_t>(timer->slot_) < slots_.size()) {
        slots_[static_cast<size_t>(timer->slot_)] = nullptr;
        freeSlots_.push_back(timer->slot_);
    }
    if (inPass_) retired_.push_back(timer);
}

std::shared_ptr<CountDownTimer> CountDownCenter::Lookup(const std::string& key) const {
    const auto* found = countdownDic.Find(key);
    return found ? *found : nullptr;
}

void CountDownCenter::StartCountDown(int32_t seconds, std::string_view key, Callback callback) {
    std::string k(key);
    auto timer = std::make_shared<CountDownTimer>(seconds, std::move(callback), [this, k] { StopCountDown(k); });
    timer->key_ = k;
    timer->serial_ = made_++;
    // Replacing a timer does not run its end callback or report 0; the new one inherits the place
    // and so the turn in the pass.
    if (auto old = Lookup(k)) {
        timer->slot_ = old->slot_;
        Retire(old, false);
    } else if (!freeSlots_.empty()) {
        timer->slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        timer->slot_ = static_cast<int32_t>(slots_.size());
        slots_.push_back(nullptr);
    }
    slots_[static_cast<size_t>(timer->slot_)] = timer.get();
    // A new timer is due at its start second, so the next pass gives its first report: target 10
    // and start 100 give 100 + 10 - 11 + 1 = 100.
    nextDue_ = std::min(nextDue_, timer->DueAt());
    countdownDic.Set(k, std::move(timer));
}

void CountDownCenter::JoinCountDown(int32_t seconds, std::string_view key, Callback callback) {
    if (auto timer = Lookup(std::string(key))) {
        timer->AddAction(std::move(callback));
        return;
    }
    StartCountDown(seconds, key, std::move(callback));
}

void CountDownCenter::ExitCountDown(std::string_view key, const Callback& callback) {
    auto timer = Lookup(std::string(key));
    if (!timer) return;
    timer->RemoveAction(callback);
    // When the last listener leaves, the count-down ends early, without a report of 0.
    if (timer->ListenerCount() == 0) StopCountDown(key);
}

void CountDownCenter::StopCountDown(std::string_view key) {
    std::string k(key);
    if (auto timer = Lookup(k)) {
        Retire(timer, true);
        countdownDic.Remove(k);
    }
}

void CountDownCenter::StopAllCountDown() {
    for (auto& entry : countdownDic) Retire(entry.second, false);
    countdownDic.Clear();
    slots_.clear();
    freeSlots_.clear();
}

void CountDownCenter::ForceRefresh(std::string_view key) {
    if (key.empty()) return;
    // Holds the timer while it reports: reaching zero takes it out of the dictionary, and outside
    // a pass retired_ does not keep it.
    auto timer = Lookup(std::string(key));
    if (!timer) return;
    timer->NotifyObserver(true);
    // A clock set back can make the forced report due earlier than the pass expects.
    if (!timer->removed_) nextDue_ = std::min(nextDue_, timer->DueAt());
}

void CountDownCenter::JoinOnDayCountDown(Callback callback) {
    if (auto timer = Lookup(std::string(onDayCountDownKey))) {
        timer->AddAction(std::move(callback));
        return;
    }
    const int64_t day = TimeKit::timeOfDay();
    // With a day of 86400 and a remainder of 80000, 6400 seconds are left. Exactly on a boundary
    // this gives a full day, not 0.
    const int32_t seconds = static_cast<int32_t>(day - (TimeKit::GetServerTime() % day));
    StartCountDown(seconds, onDayCountDownKey, std::move(callback));
}

void CountDownCenter::ExitOnDayCountDown(const Callback& callback) {
    // Unlike ExitCountDown, this leaves the timer running to the day boundary even with no
    // listeners left.
    if (auto timer = Lookup(std::string(onDayCountDownKey))) timer->RemoveAction(callback);
}

bool CountDownCenter::HasCountDown(std::string_view key) const { return Lookup(std::string(key)) != nullptr; }

// The shared_ptr ends with this statement, so the caller's pointer is good only while something
// else, normally the dictionary, keeps the timer.
const CountDownTimer* CountDownCenter::Find(std::string_view key) const { return Lookup(std::string(key)).get(); }
