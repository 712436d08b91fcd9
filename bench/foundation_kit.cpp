// Foundation base kit against baselines measured in the same run:
//   EventBus::Publish with 10 handlers against a loop calling the same 10 functions directly;
//   a red-dot update on a six-deep path; a count-down frame with 1,000 timers (changed and
//   unchanged). Allocations per call come from a replaced global operator new.
// Prints the ratios (ours / baseline) after the benchmark table.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/RedDotManager.h"

#include "BenchSupport.h"

namespace {

struct Evt {
    int value;
};

struct Listener {
    long sum = 0;
    __attribute__((noinline)) void On(const Evt& e) { sum += e.value; }
};

void BM_EventBusPublish10(benchmark::State& state) {
    EventBus bus;
    Listener listeners[10];
    for (auto& l : listeners) bus.Subscribe<Evt>(EventHandler<Evt>(&l, &Listener::On));
    Evt e{1};
    const long before = bench::Allocations();
    for (auto _ : state) {
        bus.Publish(e);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
    benchmark::DoNotOptimize(listeners[0].sum);
}

void BM_DirectCalls10(benchmark::State& state) {
    Listener listeners[10];
    Listener* targets[10];
    for (int i = 0; i < 10; ++i) targets[i] = &listeners[i];
    benchmark::DoNotOptimize(targets);
    Evt e{1};
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (Listener* l : targets) l->On(e);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
    benchmark::DoNotOptimize(listeners[0].sum);
}

// A red-dot count change on a six-deep path (five ancestors updated and notified).
void BM_RedDotSixDeep(benchmark::State& state) {
    RedDotManager manager;
    const std::string path = "menu.tab.group.list.item.badge";
    int seen = 0;
    manager.SetRedDotNodeCallback(path, RedDotManager::OnPointNumChange([&](RedDotNode&) { ++seen; }), nullptr);
    manager.SetInvoke(path, 1);
    const long before = bench::Allocations();
    int flip = 0;
    for (auto _ : state) {
        manager.SetInvoke(path, (flip ^= 1) ? 1 : -1);
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
    benchmark::DoNotOptimize(seen);
}

// Baseline: the same six counters kept in a std::unordered_map by full path, each prefix built
// and updated in turn (no clamping, no notification).
void BM_NaiveSixDeepMap(benchmark::State& state) {
    std::unordered_map<std::string, int> counts;
    const std::vector<std::string> pieces = {"menu", "tab", "group", "list", "item", "badge"};
    std::string path;
    const long before = bench::Allocations();
    int flip = 0;
    for (auto _ : state) {
        const int diff = (flip ^= 1) ? 1 : -1;
        path.clear();
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i) path.push_back('.');
            path += pieces[i];
            counts[path] += diff;
        }
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
    benchmark::DoNotOptimize(counts);
}

// Baseline of a count-down pass: 1,000 plain records checked against the real-time clock.
void BM_NaiveTimerLoop1000(benchmark::State& state) {
    struct Plain {
        int32_t target, start, called;
    };
    std::vector<Plain> timers(1000, Plain{1'000'000, 0, 1'000'001});
    long heard = 0;
    int32_t now = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(now);
        for (auto& t : timers) {
            const int32_t remaining = t.target - (now - t.start);
            if (remaining < t.called) {
                t.called = remaining;
                heard += remaining;
            }
        }
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
    benchmark::DoNotOptimize(heard);
}

// The per-frame pass over 1,000 count-downs. Changed: the real-time clock passes a whole second
// each frame, so every timer reports. Unchanged: frames within one second.
void CountDownFrames(benchmark::State& state, bool changing) {
    engine::Log::SetConsole(false);
    auto clock = std::make_shared<engine::ManualClock>();
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(clock);
        auto* center = engine::GameObject::Create("CountDowns")->AddComponent<CountDownCenter>();
        long heard = 0;
        auto make = [&] {
            center->StopAllCountDown();
            for (int i = 0; i < 1000; ++i)
                center->StartCountDown(1'000'000, "timer_" + std::to_string(i),
                                       CountDownTimer::Callback([&heard](int32_t s) { heard += s; }));
        };
        make();
        player.Tick(0.0f);
        const long before = bench::Allocations();
        for (auto _ : state) {
            if (changing) clock->Advance(1.0);
            player.Tick(0.0f);
        }
        bench::SetAllocationCounter(state, "allocs_per_call", before);
        benchmark::DoNotOptimize(heard);
    }
    engine::Time::SetClock(saved);
}
void BM_CountDownFrame1000Changed(benchmark::State& state) { CountDownFrames(state, true); }
void BM_CountDownFrame1000Unchanged(benchmark::State& state) { CountDownFrames(state, false); }

// Baseline of a frame: the same player ticking an empty world.
void BM_EmptyFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(clock);
        for (auto _ : state) player.Tick(0.0f);
    }
    engine::Time::SetClock(saved);
}

BENCHMARK(BM_EventBusPublish10);
BENCHMARK(BM_DirectCalls10);
BENCHMARK(BM_RedDotSixDeep);
BENCHMARK(BM_NaiveSixDeepMap);
BENCHMARK(BM_NaiveTimerLoop1000);
BENCHMARK(BM_CountDownFrame1000Changed);
BENCHMARK(BM_CountDownFrame1000Unchanged);
BENCHMARK(BM_EmptyFrame);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36, 7);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("Publish x10 / direct calls x10", "BM_EventBusPublish10", "BM_DirectCalls10", 2.0);
        reporter.PrintRatio("red dot six deep / naive map", "BM_RedDotSixDeep", "BM_NaiveSixDeepMap", 0);
        reporter.PrintRatio("count-down frame (unchanged) / naive", "BM_CountDownFrame1000Unchanged", "BM_NaiveTimerLoop1000", 0);
        reporter.PrintRatio("count-down frame (changed) / naive", "BM_CountDownFrame1000Changed", "BM_NaiveTimerLoop1000", 0);
    });
}
