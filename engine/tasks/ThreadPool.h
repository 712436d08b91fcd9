#pragma once
// RunOnThreadPool(func, token): runs func() on a worker thread of the task library's pool and
// gives its result (or exception) as a task completed on the main thread at the next frame timing,
// where the awaiting code continues. The token is checked before the work starts (canceled: func
// does not run) and again when the result reaches the main thread (canceled: the result is dropped
// and the task is canceled). func itself runs to its end; it may read the token.
//
// The pool has a few threads (2 to 4), started on first use and joined at exit; work not started
// by then does not run, and its task ends canceled. func must not touch main-thread state (engine objects, tasks).
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

namespace engine {
namespace detail {

class PoolItem {
public:
    virtual ~PoolItem() = default;
    virtual void Execute() noexcept = 0;  // on a worker thread
    virtual void Drop() noexcept = 0;     // not run (the pool is shutting down)
    PoolItem* nextItem = nullptr;
};

void SubmitToPool(PoolItem* item);
// Number of worker threads of the pool (starts it).
int PoolThreadCount();

template <class R, class F>
class PoolCore final : public TaskCore<R>, public ScheduleNode, public PoolItem {
public:
    PoolCore(F func, CancellationToken token) : TaskCore<R>(1), func_(std::move(func)), token_(std::move(token)) {
        run = &Finish;
    }

    void Execute() noexcept override {
        if (token_.IsCancellationRequested()) {
            this->SetError(CanceledError());
        } else {
            try {
                if constexpr (std::is_void_v<R>) {
                    (*func_)();
                } else {
                    this->result.emplace((*func_)());
                }
            } catch (...) {
                this->SetError(std::current_exception());
            }
        }
        func_.reset();
        PostToMainThread(this);
    }

    // Not run (the pool is shutting down): the task ends canceled on the main thread, so what
    // awaits it is not left holding a core that nothing will complete.
    void Drop() noexcept override {
        func_.reset();
        this->SetError(CanceledError());
        PostToMainThread(this);
    }

private:
    static void Finish(ScheduleNode* node) noexcept {
        auto* self = static_cast<PoolCore*>(node);
        if (!self->error && self->token_.IsCancellationRequested()) {
            if constexpr (!std::is_void_v<R>) self->result.reset();
            self->SetError(CanceledError());
        }
        self->Complete(self->Outcome());
        self->Release();
    }

    std::optional<F> func_;
    CancellationToken token_;
};

}  // namespace detail

template <class F>
Task<std::invoke_result_t<std::decay_t<F>&>> RunOnThreadPool(F&& func, CancellationToken token = {}) {
    using R = std::invoke_result_t<std::decay_t<F>&>;
    if (token.IsCancellationRequested()) return Task<R>::FromCanceled();
    auto* core = new detail::PoolCore<R, std::decay_t<F>>(std::forward<F>(func), std::move(token));
    Task<R> task(core);  // the pool holds the core's first reference until the main thread has it
    detail::SubmitToPool(core);
    return task;
}

}  // namespace engine
