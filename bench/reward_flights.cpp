// 50 concurrent reward flights of 15 icons each: the cost of a frame against a plain loop moving
// the same 750 transforms, and the allocations per frame once the flights have started.
#include "BenchSupport.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "game/items/RewardAnimator.h"

namespace {

// The plain loop makes kFlights * kIcons = 50 * 15 = 750 transforms, so changing either number
// changes both sides of the comparison. A round of 30 timed frames at 1 ms moves the flights on by
// just 30 ms of player time.
constexpr int kFlights = 50, kIcons = 15, kFramesPerRound = 30;

// Time here passes through Tick alone, because the player runs on a manual clock. The animator
// pointer is not owned: World never deletes it, and its object belongs to the engine.
struct World {
    std::unique_ptr<engine::Player> player;
    RewardAnimator* animator = nullptr;
    World() {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        animator = engine::GameObject::Create("RewardAnimator")->AddComponent<RewardAnimator>();
    }
    void StartFlights() {
        public_::Item coins;
        coins.set_id(1);
        coins.set_type(1);
        coins.set_count(1000);
        for (int i = 0; i < kFlights; ++i) animator->FlyFromUi({static_cast<float>(i), 0, 0}, coins, nullptr);
        // Past the launch stagger: every icon is moving.
        for (int f = 0; f < 35; ++f) player->Tick(1.0f / 60.0f);
    }
};

// Built on the first call and shared by the three benchmarks, so flights left in the air by one
// are still there when the next begins.
World& TheWorld() {
    static World world;
    return world;
}

void BM_FlightsFrame(benchmark::State& state) {
    World& w = TheWorld();
    // Starting at the limit makes the first iteration set up a round before its frame is timed.
    int frame = kFramesPerRound;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        if (frame == kFramesPerRound) {
            state.PauseTiming();
            for (int f = 0; f < 120; ++f) w.player->Tick(1.0f / 60.0f);  // land the last round
            w.StartFlights();
            frame = 0;
            state.ResumeTiming();
        }
        // Pausing the timer does not stop the allocation count, so the count is taken around this
        // one Tick. What StartFlights allocates stays out of the result.
        const long before = bench::Allocations();
        w.player->Tick(1.0f / 1000.0f);  // short frames: the flights stay in the air
        allocations += bench::Allocations() - before;
        ++frames;
        ++frame;
    }
    state.counters["icons"] = w.animator->FlyingIcons();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_EmptyFrame(benchmark::State& state) {
    World& w = TheWorld();
    // 200 ticks of 1/60 s, about 3.3 s of player time, let flights left by an earlier benchmark
    // end before the empty frame is timed.
    for (int f = 0; f < 200; ++f) w.player->Tick(1.0f / 60.0f);
    for (auto _ : state) w.player->Tick(1.0f / 1000.0f);
}

void BM_PlainMoveLoop(benchmark::State& state) {
    TheWorld();
    // The same shape as the icons: children of one parent.
    auto* parent = engine::GameObject::Create("PlainParent")->GetTransform();
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < kFlights * kIcons; ++i) transforms.push_back(engine::GameObject::Create("Plain", parent)->GetTransform());
    float k = 0;
    for (auto _ : state) {
        k += 0.001f;
        for (auto* t : transforms) {
            const engine::Vector3 p = t->Position();
            // Each step covers the fraction k of the distance left. On the first pass k is 0.001,
            // so a point at the origin moves to (0.5, 0.9, 0).
            t->SetPosition(p + (engine::Vector3{500, 900, 0} - p) * k);
        }
        benchmark::ClobberMemory();
    }
    engine::DestroyImmediate(parent->GetGameObject());
}

}  // namespace

BENCHMARK(BM_FlightsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMoveLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("50 flights x 15 icons vs plain loop", "BM_FlightsFrame", "BM_PlainMoveLoop", 3.0);
    });
}
