// A pond's fishing tick with 30 fish swimming about its area (each moving towards its target,
// turning towards its heading, picking a new target on arrival) against a plain loop stepping 30
// transforms towards their targets the same way; allocations per tick (limit 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/fishing/PondFish.h"
#include "game/fishing/ui/PondFishingGame.h"
#include "game/app/ConfigTables.h"
#include "game/survival/RandomArea.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "model/Resource.h"
#include "protocol/model/json/DocumentJson.h"

#include "BenchSupport.h"

namespace {

constexpr int kFish = 30;
constexpr float kDelta = 1.0f / 60;

// The scene both benchmarks start from. The vector owns the fish, while pond->Fishing.fish holds
// plain pointers to them. The player is declared first, so it exists before the constructor builds
// any object and is destroyed after the other members.
struct Pond {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    CropFishPondEntity* pond = nullptr;
    std::vector<std::unique_ptr<PondFish>> fish;

    Pond() {
        engine::Log::SetConsole(false);
        // A fixed seed before anything random is drawn, so each Pond starts from the same random
        // sequence.
        engine::Random::InitState(7);
        // The table holds one model, 1701. Its prefab name must equal the template registered
        // below, and its id the one the fish are made with.
        ConfigTables::Res = protocol::LoadDocument<::Core::Model::WorldV2::Resource::ResCfgBundle>(
            "resource_config", R"({"assetsModel": {"1701": {"id": 1701, "modelPrefab": "Bench/PondFish"}}})");
        // A Pond is built anew each time a benchmark function is called, and the library may call
        // one several times, so the template is registered only if it is absent.
        if (!engine::Template::IsRegistered("Bench/PondFish"))
            engine::Template::Register("Bench/PondFish", [](engine::GameObject& root) {
                auto* v = root.AddComponent<FishView>();
                v->mouth = engine::GameObject::Create("Mouth", root.GetTransform())->GetTransform();
            });
        auto* go = engine::GameObject::Create("Pond");
        pond = go->AddComponent<CropFishPondEntity>();
        auto* area = engine::GameObject::Create("SwimArea", go->GetTransform());
        area->GetTransform()->SetLocalScale({8, 1, 6});
        pond->swimArea = area->AddComponent<RandomArea>();
        pond->fishRoot = engine::GameObject::Create("Fish", go->GetTransform())->GetTransform();
        pond->Fishing.SetPond(pond);
        for (int i = 0; i < kFish; ++i) {
            auto f = std::make_unique<PondFish>(1701, 1, &pond->Fishing);
            // The plain pointer is taken before the unique_ptr moves into the vector; the move
            // passes on ownership and leaves the fish at the same address.
            pond->Fishing.fish.push_back(f.get());
            fish.push_back(std::move(f));
        }
        pond->SetEnabled(false);  // ticked by the benchmark only
        // Comes after the pond is disabled. The player is not ticked again, so all later steps
        // work with the delta of this one frame.
        player.Tick(kDelta);       // the frame's delta set for the ticks
    }
    ~Pond() {
        // The plain pointers go before the fish they point to are destroyed, and the fish go
        // before the resource table is dropped.
        pond->Fishing.fish.clear();
        fish.clear();
        ConfigTables::Res.reset();
        engine::Log::SetConsole(true);
    }
};

void BM_PondTick(benchmark::State& state) {
    Pond p;
    for (int i = 0; i < 600; ++i) p.pond->Fishing.Tick();  // every fish past its first targets
    // Read after the 600 warm-up ticks (10 s of pond time), so what the fish allocate while
    // settling in is not held against the limit of 0.
    const long before = bench::Allocations();
    for (auto _ : state) p.pond->Fishing.Tick();
    bench::SetAllocationCounter(state, "allocs/tick", before);
}

// 30 transforms stepped towards targets in the same area: moved by speed x delta, turned towards
// their heading, a new random target on arrival.
void BM_PlainTransformSteps(benchmark::State& state) {
    // The same scene, but Fishing is never ticked here: the loop below alone moves the fish's
    // transforms.
    Pond p;
    std::vector<engine::Transform*> t;
    std::vector<engine::Vector3> target;
    for (const auto& f : p.fish) {
        t.push_back(f->view->GetTransform());
        target.push_back(p.pond->swimArea->RandomPoint());
    }
    // Both are read once, outside the timed loop. The move limit is dt itself, a speed of 1 unit
    // per second, or about 0.0167 units a step. The turn limit comes from the fixed delta, not the
    // frame's.
    const float dt = engine::Time::DeltaTime(), turn = 300 * engine::Time::FixedDeltaTime();
    for (auto _ : state) {
        for (size_t i = 0; i < t.size(); ++i) {
            const engine::Vector3 at = t[i]->Position();
            // On arrival, within 0.01 units, the step only picks the next target; moving and
            // turning resume with the following step.
            if ((at - target[i]).magnitude() <= 0.01f) {
                target[i] = p.pond->swimArea->RandomPoint();
                continue;
            }
            const engine::Vector3 next = engine::Vector3::MoveTowards(at, target[i], dt);
            t[i]->SetPosition(next);
            const engine::Vector3 heading = (target[i] - next).normalized();
            t[i]->SetRotation(engine::Quaternion::RotateTowards(t[i]->Rotation(), engine::Quaternion::LookRotation(heading, engine::Vector3::up), turn));
        }
        benchmark::DoNotOptimize(t.data());
    }
}

BENCHMARK(BM_PondTick);
BENCHMARK(BM_PlainTransformSteps);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("pond tick / plain transform steps", "BM_PondTick", "BM_PlainTransformSteps", 2.0);
        double allocs = 0;
        // Counter gives false when there is no such result, for example when a filter left the
        // pond benchmark out, and the line is then not printed. The comparison is exact: 0.001
        // allocations per tick already prints OVER.
        if (reporter.Counter("BM_PondTick", "allocs/tick", allocs))
            std::printf("allocations per pond tick %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    });
}
