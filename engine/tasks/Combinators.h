/*
 * WhenAll and WhenAny run as task cores that own their child tasks and watch them through one
 * continuation node per child. The free functions build the core, wrap it in a handle, call Start
 * and drop the creating reference. Start handles finished children on the spot and hooks into
 * pending ones; either way OnChild stores a result, fails or completes the core. Once the status
 * has left Pending, later children are only marked observed. A pending child holds a reference on
 * the core, which therefore lives on even with no handle left. Timeout is a WhenAny over a task
 * and a delay.
 */
#pragma once
// Combinators over tasks. They take the tasks over (pass them moved) and complete on the main
// thread as soon as their outcome is known; tasks still running go on, and what they give or throw
// later is dropped (observed, not logged).
//
// WhenAll(t1, t2, ...)  -> Task<void> when all are Task<void>, else
//                          Task<std::tuple<R1, R2, ...>> (std::monostate for a Task<void>),
//                          results in argument order.
// WhenAll(vector<Task<T>>) -> Task<std::vector<T>> (Task<void> for T = void), in vector order.
//   Fails (or is canceled) with the first failure to happen, without waiting for the others; tasks
//   already failed when WhenAll is called count in argument order.
// WhenAny(t1, t2, ...)  -> Task<int> (the index of the first task to finish) when all are
//                          Task<void>, else Task<std::tuple<int, std::optional<R1>, ...>> where
//                          only the winner's result is set.
// WhenAny(vector<Task<void>>) -> Task<int>; WhenAny(vector<Task<T>>) -> Task<std::pair<int, T>>.
//   If the first to finish failed, WhenAny fails with its error. An empty vector fails with
//   ArgumentException. Among tasks already finished when it is called, the first in order wins.
// Timeout(task, seconds, type = Scaled) -> the task's own outcome if it finishes within `seconds`
//   (measured like Delay), else fails with TimeoutException; the task itself runs on.
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"

namespace engine {
namespace detail {

template <class T>
using ResultOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Takes the result out of a child that has succeeded; callers test ChildSucceeded first, since the
// core is dereferenced here without a null check.
template <class T>
ResultOf<T> TakeChild(Task<T>& task) {
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        auto* core = task.Core();
        return core->TakeResult(core->SoleHandle());
    }
}

inline bool ChildSucceeded(TaskCoreBase* core) noexcept { return core && core->status == TaskStatus::Succeeded; }

// Marks the error observed because the combinator now carries it, so it is not also logged as
// unobserved. An empty task, with no core, counts as failed.
inline std::exception_ptr ChildFailure(TaskCoreBase* core) noexcept {
    if (!core) return EmptyTaskError();
    core->observed = true;
    return core->error;
}

inline void ObserveChild(TaskCoreBase* core) noexcept {
    if (core) core->observed = true;
}

std::exception_ptr EmptyWhenAnyError();
std::exception_ptr TimeoutError();

// Watches child tasks by index; OnChild(i) runs once per child, when it has finished.
template <class R>
class CombinatorCore : public TaskCore<R> {
public:
    // Starts with one reference, which the creating function releases after Start. nodes_ gets its
    // full size here and must not grow, because children keep pointers into it.
    explicit CombinatorCore(size_t count) : TaskCore<R>(1), nodes_(count) {}

protected:
    struct Node : Continuation {
        CombinatorCore* owner = nullptr;
        size_t index = 0;
    };

    void Watch(size_t i, TaskCoreBase* child) noexcept {
        Node& node = nodes_[i];
        node.owner = this;
        node.index = i;
        node.callback = &Done;
        // An empty or already finished child is handled inside this call, which is why finished
        // children count in argument order.
        if (!child || child->status != TaskStatus::Pending) {
            Handle(i);
            return;
        }
        // Released in Done. Without it, dropping the returned handle could free the core while the
        // child still points at its node.
        this->AddRef();
        child->AddContinuation(&node);
    }

    // Finishes this task with a failure, unless it has finished already.
    void Fail(std::exception_ptr error) noexcept {
        if (this->status != TaskStatus::Pending) return;
        this->SetError(std::move(error));
        this->Complete(this->Outcome());
    }

    virtual void OnChild(size_t i) = 0;

private:
    void Handle(size_t i) noexcept {
        try {
            OnChild(i);
        } catch (...) {
            // An exception while taking or storing a result, such as a throwing move, becomes this
            // task's failure; Handle is noexcept, so letting it out would end the program.
            Fail(std::current_exception());
        }
    }
    static void Done(Continuation* c) noexcept {
        auto* node = static_cast<Node*>(c);
        CombinatorCore* owner = node->owner;
        owner->Handle(node->index);
        // Comes last: it may delete the owner and the node inside it.
        owner->Release();
    }

    std::vector<Node> nodes_;
};

// Turns a run-time index into a compile-time one, as std::get needs. With i = 1 and I = 0, 1, 2,
// only the middle term matches and f gets integral_constant 1. An i outside the range calls
// nothing.
template <size_t... I, class F>
void VisitIndex(size_t i, std::index_sequence<I...>, F&& f) {
    ((i == I ? (f(std::integral_constant<size_t, I>{}), 0) : 0), ...);
}

// Void when every task is void, otherwise one slot per task: Task<int> and Task<void> give
// tuple<int, monostate>.
template <class... Ts>
using WhenAllResult = std::conditional_t<(std::is_void_v<Ts> && ...), void, std::tuple<ResultOf<Ts>...>>;

template <class... Ts>
class WhenAllCore final : public CombinatorCore<WhenAllResult<Ts...>> {
    using R = WhenAllResult<Ts...>;

public:
    explicit WhenAllCore(Task<Ts>... tasks)
        : CombinatorCore<R>(sizeof...(Ts)), tasks_(std::move(tasks)...), remaining_(sizeof...(Ts)) {}

    // Separate from the constructor because Watch can call OnChild at once, and that needs the
    // derived object with its values_ and remaining_ fully built.
    void Start() {
        StartAll(std::index_sequence_for<Ts...>{});
        if (remaining_ == 0 && this->status == TaskStatus::Pending) this->Complete(TaskStatus::Succeeded);
    }

private:
    template <size_t... I>
    void StartAll(std::index_sequence<I...>) {
        (this->Watch(I, std::get<I>(tasks_).Core()), ...);
    }

    void OnChild(size_t i) override {
        VisitIndex(i, std::index_sequence_for<Ts...>{}, [this](auto index) { this->template OnChildAt<decltype(index)::value>(); });
    }

    template <size_t I>
    void OnChildAt() {
        auto& task = std::get<I>(tasks_);
        if (this->status != TaskStatus::Pending) {
            ObserveChild(task.Core());
            return;
        }
        if (!ChildSucceeded(task.Core())) {
            this->Fail(ChildFailure(task.Core()));
            return;
        }
        // Results wait in optionals because children finish in any order and a result type may
        // lack a default constructor. With three tasks finishing as 2, 0, 1, remaining_ goes 2, 1,
        // 0 and the last one collects the slots in argument order.
        std::get<I>(values_).emplace(TakeChild(task));
        if (--remaining_ == 0) {
            // The result must be in place before Complete, which can resume awaiters at once.
            if constexpr (!std::is_void_v<R>) this->result.emplace(Collect(std::index_sequence_for<Ts...>{}));
            this->Complete(TaskStatus::Succeeded);
        }
    }

    template <size_t... I>
    R Collect(std::index_sequence<I...>) {
        return R(std::move(*std::get<I>(values_))...);
    }

    std::tuple<Task<Ts>...> tasks_;
    std::tuple<std::optional<ResultOf<Ts>>...> values_;
    size_t remaining_;
};

template <class T>
class WhenAllVectorCore final : public CombinatorCore<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> {
    using R = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

public:
    explicit WhenAllVectorCore(std::vector<Task<T>> tasks)
        : CombinatorCore<R>(tasks.size()), tasks_(std::move(tasks)), values_(tasks_.size()), remaining_(tasks_.size()) {}

    void Start() {
        for (size_t i = 0; i < tasks_.size(); i++) this->Watch(i, tasks_[i].Core());
        // Holds only for an empty vector: no child will call OnChild, so the task completes here,
        // with an empty vector as its result unless T is void.
        if (remaining_ == 0 && this->status == TaskStatus::Pending) {
            if constexpr (!std::is_void_v<R>) this->result.emplace();
            this->Complete(TaskStatus::Succeeded);
        }
    }

private:
    void OnChild(size_t i) override {
        auto& task = tasks_[i];
        if (this->status != TaskStatus::Pending) {
            ObserveChild(task.Core());
            return;
        }
        if (!ChildSucceeded(task.Core())) {
            this->Fail(ChildFailure(task.Core()));
            return;
        }
        // Stored by index, so the order of finishing does not show in the result.
        values_[i].emplace(TakeChild(task));
        if (--remaining_ == 0) {
            if constexpr (!std::is_void_v<R>) {
                R all;
                all.reserve(values_.size());
                for (auto& v : values_) all.push_back(std::move(*v));
                this->result.emplace(std::move(all));
            }
            this->Complete(TaskStatus::Succeeded);
        }
    }

    std::vector<Task<T>> tasks_;
    std::vector<std::optional<ResultOf<T>>> values_;
    size_t remaining_;
};

// Task<int> and Task<void> give tuple<int, optional<int>, optional<monostate>>; the leading int is
// the winner's index.
template <class... Ts>
using WhenAnyResult =
    std::conditional_t<(std::is_void_v<Ts> && ...), int, std::tuple<int, std::optional<ResultOf<Ts>>...>>;

template <class... Ts>
class WhenAnyCore final : public CombinatorCore<WhenAnyResult<Ts...>> {
    using R = WhenAnyResult<Ts...>;

public:
    explicit WhenAnyCore(Task<Ts>... tasks) : CombinatorCore<R>(sizeof...(Ts)), tasks_(std::move(tasks)...) {}

    void Start() { StartAll(std::index_sequence_for<Ts...>{}); }

private:
    template <size_t... I>
    void StartAll(std::index_sequence<I...>) {
        (this->Watch(I, std::get<I>(tasks_).Core()), ...);
    }

    void OnChild(size_t i) override {
        VisitIndex(i, std::index_sequence_for<Ts...>{}, [this](auto index) { this->template OnChildAt<decltype(index)::value>(); });
    }

    template <size_t I>
    void OnChildAt() {
        auto& task = std::get<I>(tasks_);
        if (this->status != TaskStatus::Pending) {
            ObserveChild(task.Core());
            return;
        }
        // The first child to finish decides, so a failure ends the race even if another child
        // would succeed later.
        if (!ChildSucceeded(task.Core())) {
            this->Fail(ChildFailure(task.Core()));
            return;
        }
        if constexpr (std::is_same_v<R, int>) {
            this->result.emplace(static_cast<int>(I));
        } else {
            R won;
            std::get<0>(won) = static_cast<int>(I);
            std::get<I + 1>(won).emplace(TakeChild(task));
            this->result.emplace(std::move(won));
        }
        this->Complete(TaskStatus::Succeeded);
    }

    std::tuple<Task<Ts>...> tasks_;
};

template <class T>
class WhenAnyVectorCore final : public CombinatorCore<std::conditional_t<std::is_void_v<T>, int, std::pair<int, T>>> {
    using R = std::conditional_t<std::is_void_v<T>, int, std::pair<int, T>>;

public:
    explicit WhenAnyVectorCore(std::vector<Task<T>> tasks) : CombinatorCore<R>(tasks.size()), tasks_(std::move(tasks)) {}

    void Start() {
        for (size_t i = 0; i < tasks_.size(); i++) this->Watch(i, tasks_[i].Core());
    }

private:
    void OnChild(size_t i) override {
        auto& task = tasks_[i];
        if (this->status != TaskStatus::Pending) {
            ObserveChild(task.Core());
            return;
        }
        if (!ChildSucceeded(task.Core())) {
            this->Fail(ChildFailure(task.Core()));
            return;
        }
        if constexpr (std::is_void_v<T>) {
            this->result.emplace(static_cast<int>(i));
        } else {
            this->result.emplace(static_cast<int>(i), TakeChild(task));
        }
        this->Complete(TaskStatus::Succeeded);
    }

    std::vector<Task<T>> tasks_;
};

}  // namespace detail

template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<detail::WhenAllResult<Ts...>> WhenAll(Task<Ts>... tasks) {
    auto* core = new detail::WhenAllCore<Ts...>(std::move(tasks)...);
    Task<detail::WhenAllResult<Ts...>> all(core);
    core->Start();
    // Drops the creating reference; from here the handle and the pending children keep the core
    // alive.
    core->Release();
    return all;
}

template <class T>
Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WhenAll(std::vector<Task<T>> tasks) {
    auto* core = new detail::WhenAllVectorCore<T>(std::move(tasks));
    Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> all(core);
    core->Start();
    core->Release();
    return all;
}

template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<detail::WhenAnyResult<Ts...>> WhenAny(Task<Ts>... tasks) {
    auto* core = new detail::WhenAnyCore<Ts...>(std::move(tasks)...);
    Task<detail::WhenAnyResult<Ts...>> any(core);
    core->Start();
    core->Release();
    return any;
}

template <class T>
Task<std::conditional_t<std::is_void_v<T>, int, std::pair<int, T>>> WhenAny(std::vector<Task<T>> tasks) {
    using R = std::conditional_t<std::is_void_v<T>, int, std::pair<int, T>>;
    // With no child to finish, the task would stay pending forever, so this fails up front.
    if (tasks.empty()) return Task<R>::FromException(detail::EmptyWhenAnyError());
    auto* core = new detail::WhenAnyVectorCore<T>(std::move(tasks));
    Task<R> any(core);
    core->Start();
    core->Release();
    return any;
}

Task<void> Timeout(Task<void> task, double seconds, DelayType type = DelayType::Scaled);

template <class T>
    requires(!std::is_void_v<T>)
Task<T> Timeout(Task<T> task, double seconds, DelayType type = DelayType::Scaled) {
    // A finished task gives its own outcome even when seconds is zero, and no delay is started.
    if (task.IsCompleted()) co_return co_await std::move(task);
    CancellationTokenSource delay;
    // If the task fails first, its error is thrown from this await. won is tuple<int, optional<T>,
    // optional<monostate>>, where index 0 is the task and 1 the delay.
    auto won = co_await WhenAny(std::move(task), Delay(seconds, type, delay.Token()));
    if (std::get<0>(won) != 0) std::rethrow_exception(detail::TimeoutError());
    // Ends the leftover delay early instead of letting it run out; the WhenAny core still watches
    // it and marks its cancellation observed.
    delay.Cancel();
    co_return std::move(*std::get<1>(won));
}

}  // namespace engine
