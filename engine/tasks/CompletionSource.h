#pragma once
// CompletionSource<T>: a task completed from outside, once. The first TrySet* wins and returns
// true; later ones return false and change nothing. Callable from any thread:
// - on the main thread, the task's awaiters resume at once, inside the TrySet* call;
// - on another thread, the completion is handed to the main thread and the awaiters resume there
//   at the next frame timing (never on the completing thread).
// A shared handle: copies complete the same task. When the last copy goes away before a
// completion, the task is canceled (at the next frame timing) so that no awaiter waits forever.
// Task() is called on the main thread. A failure is logged as unobserved only once no handle and
// no source is left.
#include <atomic>
#include <exception>
#include <utility>

#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

namespace engine {
namespace detail {

template <class T>
class SourceCore final : public TaskCore<T>, public ScheduleNode {
public:
    SourceCore() : TaskCore<T>(1) { run = &RunPosted; }  // the sources' reference
    ~SourceCore() override {
        // Nothing can observe the failure any more: no handle, no source to make one.
        if (this->status == TaskStatus::Faulted && !this->observed) LogUnobserved(this->error);
    }

    void AddSource() noexcept {
        sources_.fetch_add(1, std::memory_order_relaxed);
        this->AddRef();
    }
    void ReleaseSource() noexcept {
        if (sources_.fetch_sub(1, std::memory_order_acq_rel) == 1 && Claim()) {
            this->SetError(CanceledErrorNoThrow());
            Post();
        }
        this->Release();
    }

    bool Claim() noexcept { return !claimed_.exchange(true, std::memory_order_acq_rel); }

    // After a successful Claim and the outcome stored: completes now on the main thread, or hands
    // the completion over.
    void Deliver() noexcept {
        if (IsMainThread()) {
            this->Complete(this->Outcome());
        } else {
            Post();
        }
    }

private:
    bool MoreHandlesPossible() const noexcept override { return sources_.load(std::memory_order_relaxed) > 0; }
    static std::exception_ptr CanceledErrorNoThrow() noexcept {
        try {
            return CanceledError();
        } catch (...) {
            return std::current_exception();
        }
    }
    void Post() noexcept {
        this->AddRef();
        PostToMainThread(this);
    }
    static void RunPosted(ScheduleNode* node) noexcept {
        auto* self = static_cast<SourceCore*>(node);
        self->Complete(self->Outcome());
        self->Release();
    }

    std::atomic<int> sources_{1};
    std::atomic<bool> claimed_{false};
};

}  // namespace detail

template <class T = void>
class CompletionSource {
public:
    CompletionSource() : core_(new detail::SourceCore<T>()) {}
    CompletionSource(const CompletionSource& other) noexcept : core_(other.core_) { core_->AddSource(); }
    CompletionSource& operator=(const CompletionSource& other) noexcept {
        CompletionSource copy(other);
        std::swap(core_, copy.core_);
        return *this;
    }
    ~CompletionSource() { core_->ReleaseSource(); }

    // A handle on the task (the same task on every call).
    engine::Task<T> Task() const noexcept { return engine::Task<T>(core_); }

    template <class U = T>
        requires(!std::is_void_v<T> && std::convertible_to<U &&, T>)
    bool TrySetResult(U&& value) {
        if (!core_->Claim()) return false;
        try {
            core_->result.emplace(std::forward<U>(value));
        } catch (...) {
            core_->SetError(std::current_exception());
        }
        core_->Deliver();
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (!core_->Claim()) return false;
        core_->Deliver();
        return true;
    }
    // A null `error` counts as a cancellation.
    bool TrySetException(std::exception_ptr error) {
        if (!core_->Claim()) return false;
        core_->SetError(error ? std::move(error) : detail::CanceledError());
        core_->Deliver();
        return true;
    }
    template <class E>
        requires std::derived_from<E, std::exception>
    bool TrySetException(const E& error) {
        return TrySetException(std::make_exception_ptr(error));
    }
    // Completes as canceled: awaiters get OperationCanceledException.
    bool TrySetCanceled() { return TrySetException(detail::CanceledError()); }

private:
    detail::SourceCore<T>* core_;
};

}  // namespace engine
