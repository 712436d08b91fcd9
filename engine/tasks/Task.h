#pragma once
// engine::Task<T>: a C++20 coroutine task resumed on the main thread.
//
// - Eager: calling a coroutine that returns Task<T> runs its body at once, up to its first
//   suspension; the caller then holds a pending task (or a completed one if the body finished).
// - Move-only handle. Awaiting it (`co_await task`) gives the result or rethrows the failure.
//   `co_await std::move(task)` moves the result out; `co_await task` copies it (a result that
//   cannot be copied is moved) and may be repeated once the task has completed; the awaited task
//   must outlive the await. Several coroutines may await one pending task (through
//   CompletionSource::Task handles); they resume in the order they started waiting.
// - When a task finishes, its awaiters resume at once, on the thread that finished it, which is
//   the main thread (thread-pool work and off-thread completions are handed over to it first).
// - Dropping a handle (or Forget()) leaves the body running; a failure nobody observes is logged
//   through Log::Exception. A cancellation (OperationCanceledException) is not a failure: the task
//   reads as canceled and nothing is logged.
// - An empty task (default-constructed or moved-from) reads as faulted with
//   InvalidOperationException.
// Tasks, their handles and their awaits belong to the main thread.
//
// Coroutine lambdas must not capture (the captures die with the lambda object); pass arguments.
#include <atomic>
#include <concepts>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace detail {

// One waiter of a task: a suspended coroutine, or a callback (WhenAll, WhenAny). Lives in the
// waiter's own storage: no allocation per wait.
struct Continuation {
    Continuation* next = nullptr;
    std::coroutine_handle<> handle;                       // resumed when set
    void (*callback)(Continuation*) noexcept = nullptr;  // called otherwise
};

void LogUnobserved(const std::exception_ptr& error) noexcept;
std::exception_ptr CanceledError();
bool IsCancellation(const std::exception_ptr& error) noexcept;
[[noreturn]] void ThrowEmptyTask();
[[noreturn]] void ThrowPendingTask();
std::exception_ptr EmptyTaskError();

// Shared state of a task. `refs` counts owners (handles, a running body, a pending hand-over or
// thread-pool item, combinators waiting on it); `handles` counts Task handles only.
class TaskCoreBase {
public:
    explicit TaskCoreBase(int refs) noexcept : refs_(refs) {}
    virtual ~TaskCoreBase() = default;
    TaskCoreBase(const TaskCoreBase&) = delete;
    TaskCoreBase& operator=(const TaskCoreBase&) = delete;

    void AddRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
    }
    void AddHandle() noexcept {
        handles_.fetch_add(1, std::memory_order_relaxed);
        AddRef();
    }
    void ReleaseHandle() noexcept {
        if (handles_.fetch_sub(1, std::memory_order_acq_rel) == 1 && status == TaskStatus::Faulted && !observed &&
            !MoreHandlesPossible()) {
            observed = true;
            LogUnobserved(error);
        }
        Release();
    }
    int Handles() const noexcept { return handles_.load(std::memory_order_relaxed); }
    // True when the caller's handle is the only one there is and can be: the result may be moved out.
    bool SoleHandle() const noexcept { return Handles() == 1 && !MoreHandlesPossible(); }

    void AddContinuation(Continuation* c) noexcept {
        c->next = continuations_;
        continuations_ = c;
    }

    // Stores a failure; a cancellation makes the outcome Canceled.
    void SetError(std::exception_ptr e) noexcept {
        canceled_ = IsCancellation(e);
        error = std::move(e);
    }
    TaskStatus Outcome() const noexcept {
        return !error ? TaskStatus::Succeeded : canceled_ ? TaskStatus::Canceled : TaskStatus::Faulted;
    }

    // Records the outcome; returns the waiters in the order they started waiting. A failure that
    // nothing can observe any more (no waiters, no handles, none to come) is logged here.
    Continuation* Finish(TaskStatus outcome) noexcept {
        status = outcome;
        Continuation* list = nullptr;
        while (continuations_) {
            Continuation* c = continuations_;
            continuations_ = c->next;
            c->next = list;
            list = c;
        }
        if (!list && outcome == TaskStatus::Faulted && Handles() == 0 && !MoreHandlesPossible()) {
            observed = true;
            LogUnobserved(error);
        }
        return list;
    }
    // Finish, then resume every waiter now.
    void Complete(TaskStatus outcome) noexcept { Resume(Finish(outcome)); }

    static void Resume(Continuation* list) noexcept {
        while (list) {
            Continuation* c = list;
            list = c->next;  // c may be gone once it has run
            if (c->handle) {
                c->handle.resume();
            } else {
                c->callback(c);
            }
        }
    }

    // Rethrows the failure of a completed task, marking it observed.
    void ThrowIfFailed() {
        if (error) {
            observed = true;
            std::rethrow_exception(error);
        }
    }

    TaskStatus status = TaskStatus::Pending;
    bool observed = false;
    std::exception_ptr error;

protected:
    virtual void Destroy() noexcept { delete this; }
    // True while something other than a handle can still make handles (a completion source).
    virtual bool MoreHandlesPossible() const noexcept { return false; }

private:
    std::atomic<int> refs_;
    std::atomic<int> handles_{0};
    Continuation* continuations_ = nullptr;
    bool canceled_ = false;
};

template <class T>
class TaskCore : public TaskCoreBase {
public:
    using TaskCoreBase::TaskCoreBase;
    std::optional<T> result;

    // Moves the result out when allowed (see SoleHandle), copies it otherwise.
    T TakeResult(bool mayMove) {
        if constexpr (std::is_copy_constructible_v<T>) {
            if (!mayMove) return *result;
        }
        return std::move(*result);
    }
};

template <>
class TaskCore<void> : public TaskCoreBase {
public:
    using TaskCoreBase::TaskCoreBase;
};

// The completed Task<void> shared by every CompletedTask(); never destroyed.
TaskCore<void>* CompletedCore() noexcept;

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
        TaskCoreBase& core = self.promise();
        Continuation* list = core.Finish(core.Outcome());
        std::coroutine_handle<> next = std::noop_coroutine();
        while (list) {
            Continuation* c = list;
            list = c->next;
            if (!list && c->handle) {
                next = c->handle;  // the last waiter continues by symmetric transfer
                break;
            }
            if (c->handle) {
                c->handle.resume();
            } else {
                c->callback(c);
            }
        }
        core.Release();  // the body's reference; may destroy this frame
        return next;
    }
    void await_resume() const noexcept {}
};

template <class T>
class PromiseCommon : public TaskCore<T> {
public:
    PromiseCommon() noexcept : TaskCore<T>(1) {}  // the running body's reference
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { this->SetError(std::current_exception()); }
};

template <class T>
class Promise final : public PromiseCommon<T> {
public:
    Task<T> get_return_object() noexcept;
    template <class U = T>
        requires std::convertible_to<U&&, T>
    void return_value(U&& value) {
        this->result.emplace(std::forward<U>(value));
    }

private:
    void Destroy() noexcept override { std::coroutine_handle<Promise>::from_promise(*this).destroy(); }
};

template <>
class Promise<void> final : public PromiseCommon<void> {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}

private:
    void Destroy() noexcept override { std::coroutine_handle<Promise>::from_promise(*this).destroy(); }
};

template <class T>
struct TaskAwaiterBase : Continuation {
    TaskCore<T>* core;
    explicit TaskAwaiterBase(TaskCore<T>* c) noexcept : core(c) {}
    bool await_ready() const noexcept { return !core || core->status != TaskStatus::Pending; }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        handle = h;
        core->AddContinuation(this);
    }
    T Get(bool mayMove) {
        if (!core) ThrowEmptyTask();
        core->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return core->TakeResult(mayMove);
    }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported: use a pointer or std::reference_wrapper");

public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    Task() noexcept = default;
    Task(Task&& other) noexcept : core_(std::exchange(other.core_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::exchange(other.core_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // False for an empty task.
    bool Valid() const noexcept { return core_ != nullptr; }
    TaskStatus Status() const noexcept { return core_ ? core_->status : TaskStatus::Faulted; }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }

    // The failure of a faulted or canceled task (null otherwise); marks it observed.
    std::exception_ptr Exception() const noexcept {
        if (!core_) return detail::EmptyTaskError();
        if (core_->status == TaskStatus::Pending) return nullptr;
        if (core_->error) core_->observed = true;
        return core_->error;
    }

    // The result of a completed task; rethrows its failure; InvalidOperationException while pending.
    T GetResult() & { return Get(false); }
    T GetResult() && { return Get(true); }

    // Lets the task run on without a handle; an unobserved failure is logged.
    void Forget() noexcept { Reset(); }

    auto operator co_await() & noexcept {
        struct Awaiter : detail::TaskAwaiterBase<T> {
            using detail::TaskAwaiterBase<T>::TaskAwaiterBase;
            T await_resume() { return this->Get(false); }
        };
        return Awaiter{core_};
    }
    auto operator co_await() && noexcept {
        struct Awaiter : detail::TaskAwaiterBase<T> {
            Task owned;
            explicit Awaiter(Task&& t) noexcept : detail::TaskAwaiterBase<T>(t.core_), owned(std::move(t)) {}
            T await_resume() { return this->Get(this->core && this->core->SoleHandle()); }
        };
        return Awaiter{std::move(*this)};
    }

    template <class U = T>
        requires(!std::is_void_v<T> && std::convertible_to<U &&, T>)
    static Task FromResult(U&& value) {
        auto* core = new detail::TaskCore<T>(1);
        core->result.emplace(std::forward<U>(value));
        core->status = TaskStatus::Succeeded;
        return Adopt(core);
    }
    // A null `error` counts as a cancellation.
    static Task FromException(std::exception_ptr error) {
        auto* core = new detail::TaskCore<T>(1);
        core->SetError(error ? std::move(error) : detail::CanceledError());
        core->status = core->Outcome();
        return Adopt(core);
    }
    template <class E>
        requires std::derived_from<E, std::exception>
    static Task FromException(const E& error) {
        return FromException(std::make_exception_ptr(error));
    }
    static Task FromCanceled();

    // Low level: a new handle on `core` (which keeps its own references).
    explicit Task(detail::TaskCore<T>* core) noexcept : core_(core) {
        if (core_) core_->AddHandle();
    }
    detail::TaskCore<T>* Core() const noexcept { return core_; }

private:
    // A handle that takes over the creator's reference of a fresh core.
    static Task Adopt(detail::TaskCore<T>* core) noexcept {
        Task t(core);
        core->Release();
        return t;
    }
    T Get(bool mayMove) {
        if (!core_) detail::ThrowEmptyTask();
        if (core_->status == TaskStatus::Pending) detail::ThrowPendingTask();
        core_->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return core_->TakeResult(mayMove && core_->SoleHandle());
    }
    void Reset() noexcept {
        if (core_) std::exchange(core_, nullptr)->ReleaseHandle();
    }

    detail::TaskCore<T>* core_ = nullptr;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(this);
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(this);
}
}  // namespace detail

template <class T>
Task<T> Task<T>::FromCanceled() {
    return FromException(detail::CanceledError());
}

// A completed Task<void>.
inline Task<void> CompletedTask() noexcept {
    return Task<void>(detail::CompletedCore());
}

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    return Task<std::decay_t<T>>::FromResult(std::forward<T>(value));
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    return Task<T>::FromException(std::move(error));
}

template <class T = void, class E>
    requires std::derived_from<E, std::exception>
Task<T> FromException(const E& error) {
    return Task<T>::FromException(std::make_exception_ptr(error));
}

template <class T = void>
Task<T> FromCanceled() {
    return Task<T>::FromCanceled();
}

}  // namespace engine
