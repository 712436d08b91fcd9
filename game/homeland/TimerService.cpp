#include "game/homeland/TimerService.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/base/Dictionary.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

float Now() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

// The earlier of two due times; a due time that is not a number is due at every pass.
float Earlier(float a, float b) {
    if (b != b) return -kNever;
    return b < a ? b : a;
}

std::string Describe(const std::exception& e) {
    if (auto* managed = dynamic_cast<const engine::Exception*>(&e))
        return std::string(managed->TypeName()) + ": " + e.what();
    return e.what();
}

}  // namespace

struct TimerService::State {
    struct Slot {
        std::string key;
        Callback callback;
        int32_t prev = -1;
        int32_t next = -1;
        uint64_t seq = 0;
        bool used = false;
    };
    std::vector<Slot> slots;
    std::vector<float> due;  // by slot (free slots: never)
    float earliest = kNever;  // at most the earliest due time: a pass before it does nothing
    std::vector<int32_t> freeSlots;
    engine::Dictionary<std::string, int32_t> index;
    int32_t head = -1;
    int32_t tail = -1;
    int32_t count = 0;
    uint64_t nextSeq = 1;
    bool isRunning = false;
    // A loop runs only while its generation is the current one: a loop left waiting after the
    // list was emptied ends at its next check even when a new loop has started meanwhile.
    uint64_t generation = 0;
    // The next slot of the walk in progress; moved back when a callback removes that slot.
    int32_t cursor = -1;
    bool walking = false;

    // The loop: one node of the frame loop's Update queue, not a coroutine. A frame between passes
    // costs one clock check; the node holds its state while queued.
    struct Wake : engine::detail::ScheduleNode {
        State* owner = nullptr;
        TimerService* service = nullptr;
        std::shared_ptr<State> keep;  // set while queued
        double deadline = 0;  // in unscaled time: one second after the pass
        uint64_t generation = 0;
    } wake;

    int32_t Find(std::string_view key) const {
        const int32_t* slot = index.Find(key);
        return slot ? *slot : -1;
    }

    int32_t Append(const std::string& key, float dueTime, Callback cb) {
        int32_t s;
        if (!freeSlots.empty()) {
            s = freeSlots.back();
            freeSlots.pop_back();
        } else {
            s = static_cast<int32_t>(slots.size());
            slots.emplace_back();
            due.push_back(0.0f);
        }
        Slot& slot = slots[s];
        slot.key = key;
        slot.callback = std::move(cb);
        slot.prev = tail;
        slot.next = -1;
        slot.seq = nextSeq++;
        slot.used = true;
        due[s] = dueTime;
        earliest = Earlier(earliest, dueTime);
        if (tail >= 0) slots[tail].next = s; else head = s;
        tail = s;
        ++count;
        index.Add(slot.key, s);
        return s;
    }

    // Unlinks a slot and hands back its callback.
    Callback Unlink(int32_t s) {
        Slot& slot = slots[s];
        if (walking && cursor == s) cursor = slot.prev;
        if (slot.prev >= 0) slots[slot.prev].next = slot.next; else head = slot.next;
        if (slot.next >= 0) slots[slot.next].prev = slot.prev; else tail = slot.prev;
        index.Remove(slot.key);
        slot.used = false;
        due[s] = kNever;
        slot.prev = slot.next = -1;
        Callback cb = std::move(slot.callback);
        slot.callback = nullptr;
        freeSlots.push_back(s);
        --count;
        return cb;
    }

    void ClearAll() {
        for (Slot& slot : slots) {
            slot.used = false;
            slot.callback = nullptr;
            slot.prev = slot.next = -1;
        }
        freeSlots.clear();
        freeSlots.reserve(slots.size());
        for (int32_t i = static_cast<int32_t>(slots.size()) - 1; i >= 0; --i) freeSlots.push_back(i);
        index.Clear();
        std::fill(due.begin(), due.end(), kNever);
        earliest = kNever;
        head = tail = -1;
        count = 0;
        cursor = -1;
    }
};

TimerService::TimerService() : state_(std::make_shared<State>()) {}

TimerService::~TimerService() {
    // A waiting loop holds the state; it ends at its next check.
    state_->isRunning = false;
    ++state_->generation;
    state_->ClearAll();
}

void TimerService::AddTimer(const std::string& key, float seconds, Callback callback) {
    State& s = *state_;
    if (s.Find(key) >= 0) {
        engine::Log::Info("Timer with key '" + key + "' already exists.");
        return;
    }
    s.Append(key, Now() + seconds, std::move(callback));
    if (!s.isRunning) {
        s.isRunning = true;
        StartTimerLoop();
    }
}

void TimerService::RemoveTimer(std::string_view key) {
    State& s = *state_;
    const int32_t slot = s.Find(key);
    if (slot >= 0) s.Unlink(slot);
    if (s.count == 0) s.isRunning = false;
}

void TimerService::Clear() {
    State& s = *state_;
    s.ClearAll();
    s.isRunning = false;
}

bool TimerService::IsRunning() const { return state_->isRunning; }
int32_t TimerService::Count() const { return state_->count; }
bool TimerService::Contains(std::string_view key) const { return state_->Find(key) >= 0; }

void TimerService::RunPass(float now) {
    State& s = *state_;
    if (s.earliest > now) return;
    const uint64_t limit = s.nextSeq;  // entries appended during the walk wait for the next pass
    const bool outer = !s.walking;
    const int32_t savedCursor = s.cursor;
    s.walking = true;
    int32_t i = s.tail;
    while (i >= 0) {
        s.cursor = s.slots[i].prev;
        if (s.slots[i].seq < limit && !(s.due[i] > now)) {
            Callback cb = s.Unlink(i);
            if (cb) {
                try {
                    cb();
                } catch (const std::exception& e) {
                    engine::Log::Error("Timer callback error: " + Describe(e));
                } catch (...) {
                    engine::Log::Error("Timer callback error: unknown exception");
                }
            }
        }
        i = s.cursor;
    }
    s.walking = !outer;
    s.cursor = outer ? -1 : savedCursor;
    if (outer) {
        float earliest = kNever;
        for (float d : s.due) earliest = Earlier(earliest, d);
        s.earliest = earliest;
    }
}

void TimerService::StartTimerLoop() {
    State& s = *state_;
    const uint64_t generation = ++s.generation;
    RunPass(Now());
    if (s.generation != generation) return;  // stopped and restarted inside a callback
    if (s.count == 0) {
        s.isRunning = false;
        return;
    }
    auto& wake = s.wake;
    wake.owner = &s;
    wake.service = this;
    wake.generation = generation;
    // One second of unscaled time from this frame (never due in the frame it starts in).
    wake.deadline = engine::Time::UnscaledTime() + 1.0;
    if (!wake.keep) {  // not queued yet (a queued node takes the new generation)
        wake.keep = state_;
        wake.run = &TimerService::RunWake;
        engine::detail::ScheduleOnMainThread(engine::PlayerLoopTiming::Update, &wake);
    }
}

void TimerService::RunWake(engine::detail::ScheduleNode* node) noexcept {
    auto& wake = *static_cast<State::Wake*>(node);
    State& s = *wake.owner;
    auto stop = [&wake] {
        std::shared_ptr<State> keep = std::move(wake.keep);  // may end the state: nothing after
    };
    if (!s.isRunning || s.generation != wake.generation) return stop();
    if (engine::detail::PlayerLoopEnding()) {
        // The world ends: the loop stops, the timers stay; the next AddTimer starts it again.
        s.isRunning = false;
        return stop();
    }
    if (engine::Time::UnscaledTime() < wake.deadline) {
        engine::detail::ScheduleOnMainThread(engine::PlayerLoopTiming::Update, &wake);
        return;
    }
    const uint64_t generation = wake.generation;
    wake.service->RunPass(Now());
    if (s.generation != generation) {
        // Stopped inside a callback, maybe restarted: a restart took this queued node over.
        if (s.isRunning && s.generation == wake.generation && wake.keep) {
            engine::detail::ScheduleOnMainThread(engine::PlayerLoopTiming::Update, &wake);
            return;
        }
        return stop();
    }
    if (s.count == 0) {
        s.isRunning = false;
        return stop();
    }
    wake.deadline = engine::Time::UnscaledTime() + 1.0;
    engine::detail::ScheduleOnMainThread(engine::PlayerLoopTiming::Update, &wake);
}
