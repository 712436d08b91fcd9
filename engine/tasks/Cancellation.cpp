/*
 * Keeps the state that sources, tokens, registrations and timers share. Sources and tokens own it,
 * while registrations, timers and the callbacks on parent tokens hold it weakly, so a waiting
 * timer or a long-lived parent does not keep it alive. Cancel sets the flag and takes the callback
 * list in one locked step, then runs the callbacks unlocked. A linked source registers callbacks
 * on its parents that cancel it in turn. CancelAfter schedules a timer that polls its clock at
 * Update and ends in the same Cancel.
 */
#include "engine/tasks/Cancellation.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/DelayClock.h"

namespace engine {
namespace detail {

class CancellationState : public std::enable_shared_from_this<CancellationState> {
public:
    ~CancellationState() {
        // Takes this state's callbacks off its parents, which may outlive it and would otherwise
        // pile up dead entries.
        for (auto& link : links_) link.Dispose();
    }

    bool IsCanceled() const { return canceled_.load(std::memory_order_acquire); }

    void Cancel() {
        std::vector<Entry> callbacks;
        {
            std::lock_guard lock(mutex_);
            if (disposed_ || canceled_.load(std::memory_order_relaxed)) return;
            canceled_.store(true, std::memory_order_release);
            // The flag and the list change under the lock that Register takes, so a callback is
            // either in this batch or finds canceled_ set and runs at once; none is missed or run
            // twice. The callbacks then run without the mutex, so they may register or unregister
            // here themselves.
            callbacks.swap(callbacks_);
        }
        for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
            try {
                it->callback();
            } catch (const std::exception& e) {
                Log::Exception(e);
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    }

    CancellationTokenRegistration Register(std::function<void()> callback) {
        uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            if (!canceled_.load(std::memory_order_relaxed)) {
                if (disposed_) return {};
                id = nextId_++;
                callbacks_.push_back({id, std::move(callback)});
            }
        }
        // Ids start at 1, so 0 means the state was already canceled. The callback runs here
        // without the lock, and what it throws reaches the caller of Register instead of the log.
        if (id == 0) {
            callback();
            return {};
        }
        return CancellationTokenRegistration(weak_from_this(), id);
    }

    void Unregister(uint64_t id) {
        // Destroying a callback can run the destructors of what it captured. Declared before the
        // lock, it goes after the unlock, so those may call back into this state.
        std::function<void()> dropped;  // destroyed outside the lock
        std::lock_guard lock(mutex_);
        for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
            if (it->id == id) {
                dropped = std::move(it->callback);
                callbacks_.erase(it);
                break;
            }
        }
    }

    void Dispose() {
        std::vector<Entry> callbacks;
        std::vector<CancellationTokenRegistration> links;
        {
            std::lock_guard lock(mutex_);
            if (disposed_) return;
            disposed_ = true;
            // Makes the generation of a pending timer stale, so the timer deletes itself at its
            // next Update.
            timerGeneration_.fetch_add(1, std::memory_order_relaxed);
            callbacks.swap(callbacks_);
            links.swap(links_);
        }
        for (auto& link : links) link.Dispose();
    }

    bool Disposed() {
        std::lock_guard lock(mutex_);
        return disposed_;
    }

    void AddLink(CancellationTokenRegistration link) {
        std::lock_guard lock(mutex_);
        if (disposed_) {
            link.Dispose();
            return;
        }
        links_.push_back(std::move(link));
    }

    // Returns the new generation, which makes earlier timers stale: the first call returns 1, the
    // second 2, and the timer holding 1 is no longer current.
    uint64_t NextTimer() { return timerGeneration_.fetch_add(1, std::memory_order_relaxed) + 1; }
    bool TimerCurrent(uint64_t generation) const {
        return timerGeneration_.load(std::memory_order_relaxed) == generation;
    }

private:
    struct Entry {
        uint64_t id;
        std::function<void()> callback;
    };

    std::atomic<bool> canceled_{false};
    std::atomic<uint64_t> timerGeneration_{0};
    std::mutex mutex_;
    bool disposed_ = false;
    uint64_t nextId_ = 1;
    std::vector<Entry> callbacks_;
    std::vector<CancellationTokenRegistration> links_;
};

namespace {

// CancelAfter's timer: polled at Update until it fires, is replaced, or its source goes away.
struct CancelTimer : ScheduleNode {
    std::weak_ptr<CancellationState> state;
    uint64_t generation;
    DelayClock clock;

    CancelTimer(std::weak_ptr<CancellationState> s, uint64_t gen, double seconds, DelayType type)
        : state(std::move(s)), generation(gen), clock(seconds, type) {
        run = &Run;
    }

    static void Run(ScheduleNode* node) noexcept {
        auto* self = static_cast<CancelTimer*>(node);
        auto s = self->state.lock();
        if (!s || !self->TimerLive(*s) || PlayerLoopEnding()) {
            delete self;
            return;
        }
        if (!self->clock.Elapsed()) {
            Schedule(PlayerLoopTiming::Update, self);
            return;
        }
        // Freed before the callbacks run; s keeps the state alive even if they drop the last
        // source.
        delete self;
        s->Cancel();
    }

    bool TimerLive(CancellationState& s) const { return s.TimerCurrent(generation) && !s.IsCanceled(); }
};

}  // namespace
}  // namespace detail

void CancellationTokenRegistration::Dispose() {
    if (auto state = state_.lock()) state->Unregister(id_);
    // After this a second Dispose does nothing.
    state_.reset();
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->IsCanceled(); }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    return state_->Register(std::move(callback));
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const { return state_->IsCanceled(); }

void CancellationTokenSource::Cancel() { state_->Cancel(); }

void CancellationTokenSource::CancelAfter(double seconds, DelayType type) {
    if (state_->IsCanceled() || state_->Disposed()) return;
    const uint64_t generation = state_->NextTimer();
    if (seconds <= 0) {
        Cancel();
        return;
    }
    auto* timer = new detail::CancelTimer(state_, generation, seconds, type);
    if (IsMainThread()) timer->clock.Start();  // else it starts at its first Update
    detail::Schedule(PlayerLoopTiming::Update, timer);
}

void CancellationTokenSource::Dispose() { state_->Dispose(); }

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>(tokens));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked.state_;
    for (const auto& token : tokens) {
        if (!token.state_) continue;
        // On a parent already canceled this runs the lambda at once, so linked is canceled before
        // AddLink and the loop stops at that token.
        auto link = token.Register([weak] {
            if (auto s = weak.lock()) s->Cancel();
        });
        linked.state_->AddLink(std::move(link));
        if (linked.state_->IsCanceled()) break;
    }
    return linked;
}

}  // namespace engine
