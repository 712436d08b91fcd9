// Task resumption against its baseline, measured in the same run:
//   1,000 tasks each awaiting Yield(Update), resumed by RunPlayerLoop(Update);
//   1,000 tasks each awaiting NextFrame(Update), resumed by a whole Player::Tick;
//   against 1,000 callbacks drained from a plain std::function queue, each posting itself again.
// Reports allocations per resumption and prints the ratios (ours / baseline) after the table.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

#include "BenchSupport.h"

namespace {

// Times one round of 1,000 resumptions for two kinds of awaitable and for a plain callback queue.
// RunLoops starts the coroutines, which share one stop flag and one counter, and drives them
// through the step each task benchmark passes in. Whatever a round resumes goes back to waiting
// for the next one, so the timed iterations all do the same work.
constexpr int kItems = 1000;

// Two vectors take turns so that a callback can post while the queue drains: Drain walks running,
// Post appends to pending. Appending to the vector being walked could reallocate it under the
// loop.
struct FunctionQueue {
    std::vector<std::function<void()>> pending, running;
    long calls = 0;

    void Post() {
        pending.push_back([this] {
            calls++;
            Post();
        });
    }
    void Drain() {
        running.swap(pending);
        for (auto& f : running) f();
        // Clearing keeps the capacity, so once both vectors are reserved to kItems the swaps never
        // force them to grow.
        running.clear();
    }
};

void BM_StdFunctionQueue(benchmark::State& state) {
    FunctionQueue q;
    q.pending.reserve(kItems);
    q.running.reserve(kItems);
    for (int i = 0; i < kItems; i++) q.Post();
    q.Drain();  // warm
    const long before = bench::Allocations();
    for (auto _ : state) q.Drain();
    bench::SetAllocationCounter(state, "allocs/resume", before, kItems);
    benchmark::DoNotOptimize(q.calls);
    state.SetItemsProcessed(state.iterations() * kItems);
}

// The coroutine frame holds copies of the pointers, so their targets must outlive the task. The
// flag is read only between waits: a suspended task needs one more resumption to end.
template <class Awaitable>
engine::Task<void> Loop(const bool* stop, long* resumes, Awaitable (*wait)()) {
    while (!*stop) {
        co_await wait();
        ++*resumes;
    }
}

engine::YieldAwaitable YieldUpdate() { return engine::Yield(engine::PlayerLoopTiming::Update); }
engine::NextFrameAwaitable NextUpdate() { return engine::NextFrame(engine::PlayerLoopTiming::Update); }

template <class Awaitable, class Step>
void RunLoops(benchmark::State& state, Awaitable (*wait)(), Step step) {
    // Declared before tasks, and so destroyed after the coroutines that point at them.
    bool stop = false;
    long resumes = 0;
    std::vector<engine::Task<void>> tasks;
    tasks.reserve(kItems);
    for (int i = 0; i < kItems; i++) tasks.push_back(Loop(&stop, &resumes, wait));
    step();  // warm
    const long before = bench::Allocations();
    for (auto _ : state) step();
    bench::SetAllocationCounter(state, "allocs/resume", before, kItems);
    stop = true;
    step();
    step();
    for (auto& t : tasks)
        if (!t.IsCompletedSuccessfully()) state.SkipWithError("a task did not finish");
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_TaskYieldUpdate(benchmark::State& state) {
    engine::Time::Reset();
    // No Player is created here: the step runs the Update stage alone, without the rest of a
    // frame.
    RunLoops(state, &YieldUpdate, [] { engine::RunPlayerLoop(engine::PlayerLoopTiming::Update); });
}

void BM_TaskNextFrameTick(benchmark::State& state) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    RunLoops(state, &NextUpdate, [&player] { player.Tick(1.0f / 60); });
}

BENCHMARK(BM_StdFunctionQueue);
BENCHMARK(BM_TaskYieldUpdate);
BENCHMARK(BM_TaskNextFrameTick);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("Yield(Update) resume", "BM_TaskYieldUpdate", "BM_StdFunctionQueue", 3.0);
        reporter.PrintRatio("NextFrame resume via Tick", "BM_TaskNextFrameTick", "BM_StdFunctionQueue", 3.0);
    });
}
