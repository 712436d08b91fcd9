// The frame loop against its baseline, measured in the same run:
//   one Player::Tick with 1,000 behaviours overriding Update, against 1,000 virtual calls on a
//   vector of heap objects; allocations per frame of a steady loop (no new objects or tasks);
//   building and destroying a tree of objects with a component each, against the same number of
//   plain heap nodes and components (each with its own liveness counter), and the global heap
//   calls per object built.
// Prints the ratio (ours / baseline) after the benchmark table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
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

constexpr int kTreeObjects = 64;

// The baseline tree: a node, its transform and one component per object, each a heap block with
// a heap liveness counter, and a child list per node.
struct PlainCounter {
    int refs = 1;
};
struct PlainPart {
    virtual ~PlainPart() { delete counter; }
    PlainCounter* counter = new PlainCounter;
    float state[12] = {};
};
struct PlainNode {
    std::string name;
    std::vector<std::unique_ptr<PlainPart>> parts;
    std::vector<PlainNode*> children;
    PlainCounter* counter = new PlainCounter;
    ~PlainNode() { delete counter; }
};

[[gnu::noinline]] void BuildPlainTree(std::vector<std::unique_ptr<PlainNode>>& nodes) {
    for (int i = 0; i < kTreeObjects; ++i) {
        auto node = std::make_unique<PlainNode>();
        node->name = "S";
        node->parts.reserve(4);
        node->parts.push_back(std::make_unique<PlainPart>());
        node->parts.push_back(std::make_unique<PlainPart>());
        if (!nodes.empty()) nodes.front()->children.push_back(node.get());
        nodes.push_back(std::move(node));
    }
}

void BM_PlainTree(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainNode>> nodes;
    nodes.reserve(kTreeObjects);
    for (auto _ : state) {
        BuildPlainTree(nodes);
        benchmark::DoNotOptimize(nodes.data());
        nodes.clear();
    }
}
BENCHMARK(BM_PlainTree);

void BM_ObjectTree(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Player player(std::make_shared<engine::ManualClock>());
    const long before = bench::Allocations();
    for (auto _ : state) {
        auto* root = engine::GameObject::Create("S");
        root->AddComponent<Spinner>();
        for (int i = 1; i < kTreeObjects; ++i)
            engine::GameObject::Create("S", root->GetTransform())->AddComponent<Spinner>();
        engine::DestroyImmediate(root);
    }
    bench::SetAllocationCounter(state, "allocs/object", before, kTreeObjects);
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_ObjectTree);

void PrintAllocations(const bench::RatioReporter& reporter) {
    double allocs = 0;
    if (reporter.Counter("BM_PlayerTick1000Behaviours", "allocs/frame", allocs))
        std::printf("allocations per steady frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    // The object registry and the phase lists grow now and then; the objects themselves are pooled.
    if (reporter.Counter("BM_ObjectTree", "allocs/object", allocs))
        std::printf("allocations per object built %.3f  (limit 0.5) %s\n", allocs, allocs <= 0.5 ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("Tick, 1000 Update calls", "BM_PlayerTick1000Behaviours", "BM_VirtualCalls1000", 2.0);
        reporter.PrintRatio("Build and destroy 64 objects", "BM_ObjectTree", "BM_PlainTree", 3.0);
        PrintAllocations(reporter);
    });
}
