#pragma once
// Cancellation: a source that cancels once, tokens that observe it, callbacks registered on them.
// Thread-safe: cancel, register and test from any thread. Callbacks run on the thread that cancels,
// latest registered first; one that throws is logged and the others still run.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/tasks/Scheduler.h"

namespace engine {

namespace detail {
class CancellationState;
}

// A registered callback; Dispose removes it if it has not run. Letting it go out of scope leaves
// the callback registered.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationTokenRegistration(CancellationTokenRegistration&&) noexcept = default;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&&) noexcept = default;

    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> state_;
    uint64_t id_ = 0;
};

class CancellationToken {
public:
    // The token that is never canceled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException once cancellation is requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` when the token is canceled, at once (on this thread) if it already is.
    // Nothing is registered on None or on a token whose source was disposed uncanceled.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a.state_ == b.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

// A shared handle: copies cancel the same tokens.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    // Cancels the tokens (once; later calls do nothing) and runs their callbacks.
    void Cancel();
    // Cancels after `seconds` of the given time, tested at each frame's Update; a later call
    // replaces the earlier timer. Zero or less cancels now.
    void CancelAfter(double seconds, DelayType type = DelayType::Scaled);
    // Drops the callbacks, the timer and the links to parent tokens. A disposed source no longer
    // cancels; tokens keep reading what they read.
    void Dispose();

    // A source canceled when any of `tokens` is (at once if one already is).
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b) {
        return CreateLinkedTokenSource({a, b});
    }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
