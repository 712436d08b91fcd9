// The frame loop against its baseline, measured in the same run:
//   one Player::Tick with 1,000 behaviours overriding Update, against 1,000 virtual calls on a
//   vector of heap objects; allocations per frame of a steady loop (no new objects or tasks).
// Prints the ratio (ours / baseline) after the benchmark table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

#include "BenchSupport.h"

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
    const long before = bench::Allocations();
    for (auto _ : state) {
        player.Tick(0.016f);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs/frame", before);
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_PlayerTick1000Behaviours);

void PrintAllocations(const bench::RatioReporter& reporter) {
    double allocs = 0;
    if (!reporter.Counter("BM_PlayerTick1000Behaviours", "allocs/frame", allocs)) return;
    std::printf("allocations per steady frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("Tick, 1000 Update calls", "BM_PlayerTick1000Behaviours", "BM_VirtualCalls1000", 2.0);
        PrintAllocations(reporter);
    });
}
