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
      // The longest countdown (2^31 - 1 s) is first told a second later rather than overflowing.
      calledSeconds(seconds < std::numeric_limits<int32_t>::max() ? seconds + 1 : seconds) {
    AddAction(std::move(callback), true);
}

void CountDownTimer::AddAction(Callback callback, bool isInit) {
    if (std::find(callbackList.begin(), callbackList.end(), callback) != callbackList.end()) return;
    callbackList.insert(callbackList.begin(), callback);
    if (!isInit && callback) callback(calledSeconds);
}

void CountDownTimer::RemoveAction(const Callback& callback) {
    auto it = std::find(callbackList.begin(), callbackList.end(), callback);
    if (it != callbackList.end()) callbackList.erase(it);
}

void CountDownTimer::NotifyObserver(bool force) { NotifyAt(RealSeconds(), force); }

void CountDownTimer::NotifyAt(int32_t nowSeconds, bool force) {
    const int32_t remaining = targetTimestamp_ - (nowSeconds - startTime);
    if (remaining >= calledSeconds && !force) return;
    calledSeconds = std::max(remaining, 0);
    if (remaining <= 0 && endCallback) endCallback();
    // Backwards, in the order listeners were added; a listener may remove itself meanwhile.
    for (size_t i = callbackList.size(); i-- > 0;) {
        if (i >= callbackList.size()) continue;
        Callback cb = callbackList[i];
        if (cb) cb(calledSeconds);
    }
    if (calledSeconds == 0) callbackList.clear();
}

void CountDownCenter::Awake() { defaultCenter_ = engine::Ref<CountDownCenter>(this); }

void CountDownCenter::Update() {
    if (countdownDic.Empty()) return;
    pass_.clear();
    for (auto& entry : countdownDic) pass_.push_back(entry.second.get());
    // Keys as they were at the start of the pass: a timer taken out meanwhile is skipped, or
    // its key's new timer is told instead.
    const int32_t now = RealSeconds();
    inPass_ = true;
    for (CountDownTimer* timer : pass_) {
        if (!timer->removed_) {
            timer->NotifyAt(now, false);
        } else if (auto replacement = Lookup(timer->key_)) {
            replacement->NotifyAt(now, false);
        }
    }
    inPass_ = false;
    pass_.clear();
    retired_.clear();
}

void CountDownCenter::Retire(const std::shared_ptr<CountDownTimer>& timer) {
    if (!timer) return;
    timer->removed_ = true;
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
    if (auto old = Lookup(k)) Retire(old);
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
    if (timer->ListenerCount() == 0) StopCountDown(key);
}

void CountDownCenter::StopCountDown(std::string_view key) {
    std::string k(key);
    if (auto timer = Lookup(k)) {
        Retire(timer);
        countdownDic.Remove(k);
    }
}

void CountDownCenter::StopAllCountDown() {
    for (auto& entry : countdownDic) Retire(entry.second);
    countdownDic.Clear();
}

void CountDownCenter::ForceRefresh(std::string_view key) {
    if (key.empty()) return;
    if (auto timer = Lookup(std::string(key))) timer->NotifyObserver(true);
}

void CountDownCenter::JoinOnDayCountDown(Callback callback) {
    if (auto timer = Lookup(std::string(onDayCountDownKey))) {
        timer->AddAction(std::move(callback));
        return;
    }
    const int64_t day = TimeKit::timeOfDay();
    const int32_t seconds = static_cast<int32_t>(day - (TimeKit::GetServerTime() % day));
    StartCountDown(seconds, onDayCountDownKey, std::move(callback));
}

void CountDownCenter::ExitOnDayCountDown(const Callback& callback) {
    if (auto timer = Lookup(std::string(onDayCountDownKey))) timer->RemoveAction(callback);
}

bool CountDownCenter::HasCountDown(std::string_view key) const { return Lookup(std::string(key)) != nullptr; }

const CountDownTimer* CountDownCenter::Find(std::string_view key) const { return Lookup(std::string(key)).get(); }
