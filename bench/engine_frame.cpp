// The frame loop against its baseline, measured in the same run:
//   one Player::Tick with 1,000 behaviours overriding Update, against 1,000 virtual calls on a
//   vector of heap objects; allocations per frame of a steady loop (no new objects or tasks).
// Prints the ratio (ours / baseline) after the benchmark table.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

// The baseline: plain objects behind a base pointer. External linkage and an out-of-line body
// keep the compiler from proving the only override and inlining it, so each is a real call.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    [[gnu::noinline]] void Update() override;
    long count = 0;
};
void PlainSpinner::Update() { ++count; }

// Counts every allocation of the process (replaced global operator new).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr int kBehaviours = 1000;

class Spinner : public engine::Behaviour {
public:
    void Update() override { ++count; }
    long count = 0;
};

void BM_VirtualCalls1000(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kBehaviours; ++i) objects.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VirtualCalls1000);

void BM_PlayerTick1000Behaviours(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Player player(std::make_shared<engine::ManualClock>());
    for (int i = 0; i < kBehaviours; ++i) engine::GameObject::Create("S")->AddComponent<Spinner>();
    // Warm up: Starts, first fixed steps, list growth.
    for (int i = 0; i < 3; ++i) player.Tick(0.016f);
    long before = gAllocations.load();
    for (auto _ : state) {
        player.Tick(0.016f);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_PlayerTick1000Behaviours);

// Keeps the time per iteration of every run, to print ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            auto it = r.counters.find("allocs/frame");
            if (it != r.counters.end()) allocs_ = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* label, const std::string& ours, const std::string& base, double limit) const {
        auto a = times_.find(ours), b = times_.find(base);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        const double ratio = a->second / b->second;
        std::printf("ratio %-28s %5.2f  (limit %.1f) %s\n", label, ratio, limit, ratio <= limit ? "ok" : "OVER");
    }
    void PrintAllocations() const {
        if (allocs_ < 0) return;
        std::printf("allocations per steady frame %.3f  (limit 0) %s\n", allocs_, allocs_ == 0 ? "ok" : "OVER");
    }

private:
    std::map<std::string, double> times_;
    double allocs_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Tick, 1000 Update calls", "BM_PlayerTick1000Behaviours", "BM_VirtualCalls1000", 2.0);
    reporter.PrintAllocations();
    benchmark::Shutdown();
    return 0;
}
