// The race: a frame at 60 frames/s with 50 Hz physics (4 racers, 12 cows, 40 coins, the rank
// bar) against the same ray and sphere casts and body writes on the collision world in a plain
// loop; and
// the nearest-percent projection on a 200-point track against a linear scan of 2,000 samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Spline.h"
#include "foundation/eventbus/EventBus.h"
#include "game/race/RaceController.h"
#include "game/race/Racer.h"
#include "game/race/CharacterView.h"
#include "game/race/RaceStateMachine.h"
#include "game/race/ui/RaceScene.h"
#include "game/race/RuzadAzurUrazade.h"
#include "game/activities/ActivityEvents.h"

#include "BenchSupport.h"

namespace {

// The points weave 40 units either side in x while z climbs 5 per point, so the last one, index
// 199, lies at z = 995. The empty braces value-initialise the rest of each point.
engine::CatmullRomSpline Track200() {
    std::vector<engine::CatmullRomSpline::Point> p;
    for (int i = 0; i < 200; ++i) p.push_back({{40 * std::sin(i * 0.1f), 0, 5.0f * i}, {}});
    engine::CatmullRomSpline s;
    s.SetPoints(p);
    return s;
}

// Reseeding on entry makes each call return the same 256 points for the same spline, so the error
// printed by main repeats from run to run. It also resets the shared random state for whatever
// draws next.
std::vector<engine::Vector3> Queries(const engine::CatmullRomSpline& s) {
    std::vector<engine::Vector3> q;
    engine::Random::InitState(5);
    for (int i = 0; i < 256; ++i) {
        const engine::Vector3 on = s.EvaluatePosition(engine::Random::Value());
        // Shifts the point up to 4 units in x and z, so the projection has to find a curve it is
        // not already on. Braced initialisers are evaluated left to right, so x takes its draw
        // before z and the sequence stays fixed.
        q.push_back(on + engine::Vector3{engine::Random::Range(-4.0f, 4.0f), 0, engine::Random::Range(-4.0f, 4.0f)});
    }
    return q;
}

// A racer's progress: each step's position a little further along, the last answer as the hint.
std::vector<engine::Vector3> Ride(const engine::CatmullRomSpline& s) {
    std::vector<engine::Vector3> q;
    // The parameter stops at 4095/4096, just short of the track's end. The sine sways the path up
    // to 1.5 units sideways, so queries are near the curve rather than on it.
    for (int i = 0; i < 4096; ++i) q.push_back(s.EvaluatePosition(i / 4096.0f) + engine::Vector3{1.5f * std::sin(i * 0.01f), 0, 0});
    return q;
}

void BM_ProjectOnTrack(benchmark::State& state) {
    const auto s = Track200();
    const auto q = Ride(s);
    size_t i = 0;
    float last = 0;
    for (auto _ : state) {
        // 4096 is a power of two, so the mask wraps the index: call 4096 reads entry 0 again.
        // There the ride jumps from the end of the track to its start, and the hint goes back to 0
        // instead of pointing at the far end.
        const size_t at = i++ & 4095;
        last = s.Project(q[at], at == 0 ? 0.0f : last);
        benchmark::DoNotOptimize(last);
    }
}

void BM_LinearScan2000(benchmark::State& state) {
    const auto s = Track200();
    const auto q = Ride(s);
    std::vector<engine::Vector3> samples;
    // Dividing by 1999 puts a sample on both ends: k = 0 gives 0 and k = 1999 gives 1. The table
    // is built before the timed loop, so only the scan is measured.
    for (int k = 0; k < 2000; ++k) samples.push_back(s.EvaluatePosition(k / 1999.0f));
    size_t i = 0;
    for (auto _ : state) {
        const engine::Vector3 p = q[i++ & 4095];
        float best = 1e30f;
        int at = 0;
        for (int k = 0; k < 2000; ++k) {
            const float d = (samples[static_cast<size_t>(k)] - p).sqrMagnitude();
            if (d < best) best = d, at = k;
        }
        benchmark::DoNotOptimize(at);
    }
}

// Largest error of Project against a dense scan (100,000 samples), in percent of the track.
double ProjectError() {
    const auto s = Track200();
    double worst = 0;
    for (const auto& p : Queries(s)) {
        float best = 1e30f, exact = 0;
        // Both ends are included, and samples lie 0.00001 apart. The limit of 0.001 that main
        // prints is a hundred such steps, so the scan's own spacing hardly affects the verdict.
        for (int k = 0; k <= 100000; ++k) {
            const float d = (s.EvaluatePosition(k / 100000.0f) - p).sqrMagnitude();
            if (d < best) best = d, exact = k / 100000.0f;
        }
        worst = std::max(worst, static_cast<double>(std::fabs(s.Project(p) - exact)));
    }
    return worst;
}

// 48 casts for the cows and 6 for the AI racers, 54 per step. The character controllers' casts
// come on top: 14 for each of four racers, 56 more.
constexpr int kCastsPerStep = 12 * 4 + 3 * 2;  // the cows' radars, the AI racers' sensors
// Each racer's controller: a ground sphere, three step rays, eight wall rays, a slope sphere cast,
// a ray down to the ground it would land on.
constexpr int kRacers = 4;
constexpr int kStepRays = 3, kWallRays = 8;
constexpr int kBodiesPerStep = 4 + 12;

void BM_RaceFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Player player(std::make_shared<engine::ManualClock>());
    // Physics steps of 0.02 s against frames of 1/60 s mean that some frames run no step, so the
    // measured time is an average over both kinds of frame.
    engine::Time::SetFixedDeltaTime(0.02f);
    EventBus bus;
    // The bus is a local, so the pointer handed over here has to be cleared before the function
    // returns.
    ActivityEvents::SetBus(&bus);
    engine::Random::InitState(3);
    auto* manager = RaceScene::Build();
    manager->trackOverride = "Map/MapRoot_1002";
    manager->StartGame();
    manager->Controller()->Context().startCount = 0;
    manager->Controller()->Context().totalTime = manager->Controller()->Context().timeLeft = 100000;
    // Two simulated seconds pass before the allocation count is read, which keeps start-up
    // allocations out of allocs/frame.
    for (int i = 0; i < 120; ++i) player.Tick(1.0f / 60);
    const long before = bench::Allocations();
    for (auto _ : state) player.Tick(1.0f / 60);
    bench::SetAllocationCounter(state, "allocs/frame", before);
    manager->StopGame();
    ActivityEvents::SetBus(nullptr);
    engine::Log::SetConsole(true);
}

void BM_PlainCastsAndBodies(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Player player(std::make_shared<engine::ManualClock>());
    engine::Time::SetFixedDeltaTime(0.02f);
    // The same field: the track's static colliders, 16 moving bodies and 40 coin triggers.
    EventBus bus;
    ActivityEvents::SetBus(&bus);
    auto* manager = RaceScene::Build();
    manager->trackOverride = "Map/MapRoot_1002";
    manager->StartGame();
    // Racers go in first because the cast loop below treats the first kRacers entries as the
    // racers. The raw pointers are used in the whole timed loop, so the bodies have to outlive the
    // Stop call.
    std::vector<engine::Rigidbody*> bodies;
    auto& c = manager->Controller()->Context();
    for (auto& [id, r] : c.racers) bodies.push_back(r->View()->Body());
    for (auto& go : c.spawned)
        if (auto* b = go ? go->GetComponent<engine::Rigidbody>() : nullptr) bodies.push_back(b);
    manager->Stop();
    engine::RaycastHit hits[4];
    const int32_t ground = ~((1 << 8) | (1 << 9));  // the racers' layers left out
    // Frames count from 1, so frames 6, 12 and so on skip physics: six frames last 0.1 s, which is
    // five steps of 0.02 s.
    int step = 0;
    for (auto _ : state) {
        // 60 frames/s on 50 Hz: five steps in six frames.
        if (++step % 6 != 0) {
            for (int c = 0; c < kCastsPerStep; ++c)
                benchmark::DoNotOptimize(engine::Physics::RaycastNonAlloc(
                    engine::Ray{{static_cast<float>(c % 8), 0.8f, static_cast<float>(c * 7)}, {0, 0, 1}}, hits, 4, 5));
            for (size_t r = 0; r < bodies.size() && r < kRacers; ++r) {
                // Read afresh each step, since Simulate has moved the bodies since the last one.
                const engine::Vector3 p = bodies[r]->GetTransform()->Position();
                const engine::Vector3 centre = p + engine::Vector3{0, 0.8f, 0};
                benchmark::DoNotOptimize(engine::Physics::CheckSphere(p, 0.1f, ground, false));
                // k - 1 runs over -1, 0 and 1, which fans the rays out to x = -0.5, 0 and 0.5 for
                // z = 1.
                for (int k = 0; k < kStepRays; ++k)
                    benchmark::DoNotOptimize(engine::Physics::Raycast(
                        engine::Ray{p + engine::Vector3{0, 0.05f, 0}, {0.5f * (k - 1), 0, 1}}, nullptr, 0.6f, ground, false));
                for (int k = 0; k < kWallRays; ++k) {
                    // 0.785398 is a quarter of pi, so eight rays 45 degrees apart cover the full
                    // circle; k = 2 points along +x.
                    const float a = k * 0.785398f;
                    benchmark::DoNotOptimize(engine::Physics::Raycast(
                        engine::Ray{p + engine::Vector3{0, 0.5f, 0}, {std::sin(a), 0, std::cos(a)}}, nullptr, 0.8f, ground, false));
                }
                engine::RaycastHit slope;
                benchmark::DoNotOptimize(engine::Physics::SphereCast(centre, 0.51f, {0, -1, 0}, &slope, 1.3f, ground, false));
                engine::RaycastHit below;  // the ground to land on
                // The ray starts 0.8 above the body's position, so a length of 50.8 reaches 50
                // below it.
                benchmark::DoNotOptimize(engine::Physics::Raycast(engine::Ray{centre, {0, -1, 0}}, &below, 50.8f, ground, false));
            }
            // Written before Simulate so that the coming step moves the bodies at this speed,
            // whatever the previous step did to their velocity.
            for (size_t b = 0; b < bodies.size() && b < kBodiesPerStep; ++b) bodies[b]->velocity = {0, 0, 10};
            engine::Physics::Simulate(0.02f);
        }
    }
    ActivityEvents::SetBus(nullptr);
    engine::Log::SetConsole(true);
}

BENCHMARK(BM_ProjectOnTrack);
BENCHMARK(BM_LinearScan2000);
BENCHMARK(BM_RaceFrame);
BENCHMARK(BM_PlainCastsAndBodies);

}  // namespace

int main(int argc, char** argv) {
    // Results are looked up by benchmark name, so renaming a benchmark function means changing the
    // strings here too.
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("track projection / linear scan of 2,000", "BM_ProjectOnTrack", "BM_LinearScan2000", 1.0);
        const double error = ProjectError();
        std::printf("projection error %.5f  (limit 0.001) %s\n", error, error <= 0.001 ? "ok" : "OVER");
        reporter.PrintRatio("race frame / plain casts and body writes", "BM_RaceFrame", "BM_PlainCastsAndBodies", 1.5);
        double allocs = 0;
        // Without this check the initial 0 would print as "ok" when the run holds no such counter.
        // The test is for exactly zero, so a tiny average can print as 0.000 and still be marked
        // OVER.
        if (reporter.Counter("BM_RaceFrame", "allocs/frame", allocs))
            std::printf("allocations per race frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    });
}
