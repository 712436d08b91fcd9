// A harvest battle frame (60 frames/s, 50 Hz physics; six harvesters of 30 trailers on 54 areas
// of 16 cells, AI and ranks) against a plain loop making the same cell-in-blade tests and trailer
// placements (limit 2x); and 10,000 buff adds, refreshes and expiries against writing the same
// changes into a plain attribute map (limit 3x). Allocations per frame and per tick reported.
// Then a seeded battle followed by its views as the scripted road plays it (a second of battle, 60
// ticks, per engine frame): the allocations of its steady frames (after the first, while it runs:
// deaths, respawns, trains growing and dropping, props, level-ups) against a limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityEvents.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/harvestbattle/ui/HarvestViewMgr.h"

#include "BenchSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

HarvestCoreMgr& Battle() {
    static std::unique_ptr<HarvestCoreMgr> core = [] {
        engine::Log::SetConsole(false);
        auto c = std::make_unique<HarvestCoreMgr>(11);
        c->StartBattle(3);
        while (c->StateMachine().Current() == HarvestGameState::CountDown) c->Tick(kFrame);
        for (auto& [id, e] : c->BattleData().Participants()) {
            auto* a = e->GetComponent<AttributeComponent>();
            a->Set(HarvestAttribute::Unharmed, FixedPoint64(1));
            a->Set(HarvestAttribute::Uncheckable, FixedPoint64(1));
            for (int i = 0; i < 30; ++i) e->Bundles().push_back({2101, 25});
        }
        c->BattleData().SetRemainingSeconds(1 << 30);
        for (int i = 0; i < 120; ++i) c->Tick(kFrame);  // trails long enough for every trailer
        return c;
    }();
    return *core;
}

void BM_BattleFrame(benchmark::State& state) {
    auto& core = Battle();
    std::vector<HarvesterEntity*> harvesters;
    for (auto& [id, e] : core.BattleData().Participants()) harvesters.push_back(e.get());
    long allocations = 0;  // made inside the frames only (not by the benchmark library's loop)
    for (auto _ : state) {
        const long before = bench::Allocations();
        core.Tick(kFrame);
        allocations += bench::Allocations() - before;
        // The harvesters keep cutting regrown plants for as long as the bench runs: their trains
        // are held at 30 trailers, the load measured (shrinking frees nothing).
        for (HarvesterEntity* e : harvesters)
            if (e->Bundles().size() > 30) e->Bundles().resize(30);
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    size_t most = 0;
    for (HarvesterEntity* e : harvesters) most = std::max(most, e->Bundles().size());
    state.counters["trailers"] = double(most);
}
BENCHMARK(BM_BattleFrame);

void BM_PlainFrameLoop(benchmark::State& state) {
    auto& core = Battle();
    std::vector<std::pair<float, float>> cells;
    for (const auto& a : core.Field().AreasList())
        for (const auto& c : a.cells) cells.emplace_back(c.x, c.z);
    std::vector<FieldHarvester> views;
    for (const auto& [id, v] : core.Field().Views()) views.push_back(v);
    std::vector<std::pair<float, float>> trail(200), out(30);
    for (size_t i = 0; i < trail.size(); ++i) trail[i] = {float(i) * 0.1f, 0};
    int hits = 0;
    float acc = 0;
    for (auto _ : state) {
        acc += kFrame;
        while (acc >= 0.02f) {  // the physics steps of this frame
            acc -= 0.02f;
            for (const auto& v : views) {
                HarvestBattleQueries::Frame f{v.x + v.fx, v.z + v.fz, v.fx, v.fz, v.fz, -v.fx};
                for (const auto& c : cells) hits += HarvestBattleQueries::InRectangle(c.first, c.second, f, 2.3f, 2.0f);
                float walked = 0;
                size_t next = 0;
                for (size_t i = 1; i < trail.size() && next < out.size(); ++i) {
                    const float step = std::hypot(trail[i].first - trail[i - 1].first, trail[i].second - trail[i - 1].second);
                    while (next < out.size() && walked + step >= 1.5f * float(next + 1)) out[next++] = trail[i];
                    walked += step;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainFrameLoop);

constexpr int kBuffOps = 10000;

void BM_BuffChanges(benchmark::State& state) {
    auto& core = Battle();
    auto* e = HarvestBattleQueries::GetEntity(&core.BattleData(), core.BattleData().PlayerId());
    auto* buffs = e->GetComponent<HarvestBuffComponent>();
    long tickAllocs = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBuffOps; ++i) {
            buffs->Add(602);  // an add, then refreshes
            if (i % 3 == 2) buffs->Remove(602);
        }
        const long before = bench::Allocations();
        buffs->Tick();
        tickAllocs += bench::Allocations() - before;
    }
    state.counters["allocs/tick"] = double(tickAllocs) / double(state.iterations());
}
BENCHMARK(BM_BuffChanges);

void BM_PlainAttributeMap(benchmark::State& state) {
    std::map<int32_t, FixedPoint64> values;
    std::map<int32_t, float> ends;
    for (auto _ : state) {
        for (int i = 0; i < kBuffOps; ++i) {
            if (!ends.count(602)) {
                values[63] += FixedPoint64(0.2f);
                values[60] = values[61] + values[62] + values[61] * values[63];
            }
            ends[602] = float(i) + 5;
            if (i % 3 == 2) {
                ends.erase(602);
                values[63] -= FixedPoint64(0.2f);
                values[60] = values[61] + values[62] + values[61] * values[63];
            }
        }
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_PlainAttributeMap);

// The other mini-games' steady frames stay under 5, and so do these.
constexpr double kFollowedFrameLimit = 5;

void BM_FollowedBattleFrames(benchmark::State& state) {
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        engine::Log::SetConsole(false);
        const auto saved = engine::Time::ClockPtr();
        {
            engine::Player player(std::make_shared<engine::ManualClock>());
            engine::Time::SetFixedDeltaTime(0.02f);
            engine::LayerMask::SetLayerName(9, "Harvester");
            engine::LayerMask::SetLayerName(12, "Player");
            engine::LayerMask::SetLayerName(10, "TileWall");
            EventBus bus;
            ActivityEvents::SetBus(&bus);
            HarvestCoreMgr core(3);
            engine::GameObject* root = engine::GameObject::Create(HarvestSceneRoot::kRootName);
            engine::GameObject* cameras = HarvestSceneRoot::CreateCameras();
            auto* views = root->AddComponent<HarvestViewMgr>();
            views->watched = false;
            views->FollowBattle(core);
            core.StartBattle(3);
            auto second = [&] {
                for (int i = 0; i < 60 && core.StateMachine().Current() != HarvestGameState::None; ++i) {
                    core.Tick(kFrame);
                    views->Sync();
                }
                player.Tick(kFrame);
            };
            while (core.StateMachine().Current() == HarvestGameState::CountDown) second();
            second();  // the battle's first second
            while (core.StateMachine().Current() == HarvestGameState::Battle && core.BattleData().Elapsed() < 115) {
                const long before = bench::Allocations();
                second();
                allocations += bench::Allocations() - before;
                ++frames;
            }
            core.Quit();
            engine::Destroy(root);
            engine::Destroy(cameras);
            player.Tick(kFrame);
            ActivityEvents::SetBus(nullptr);
        }
        engine::Time::SetClock(saved);
        engine::LayerMask::ResetNames();
    }
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_FollowedBattleFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("battle frame / plain loop", "BM_BattleFrame", "BM_PlainFrameLoop", 2.0);
        r.PrintRatio("buff changes / plain map", "BM_BuffChanges", "BM_PlainAttributeMap", 3.0);
        double allocs = 0;
        if (r.Counter("BM_FollowedBattleFrames/iterations:1", "allocs/frame", allocs))
            std::printf("allocations per followed battle frame %.1f  (limit %.0f) %s\n", allocs, kFollowedFrameLimit,
                        allocs <= kFollowedFrameLimit ? "ok" : "OVER");
    });
}
