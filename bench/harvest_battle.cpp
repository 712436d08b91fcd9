// A harvest battle frame (60 frames/s, 50 Hz physics; six harvesters of 30 trailers on 54 areas
// of 16 cells, AI and ranks) against a plain loop making the same cell-in-blade tests and trailer
// placements (limit 2x); and 10,000 buff adds, refreshes and expiries against writing the same
// changes into a plain attribute map (limit 3x). Allocations per frame and per tick reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"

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

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("battle frame / plain loop", "BM_BattleFrame", "BM_PlainFrameLoop", 2.0);
        r.PrintRatio("buff changes / plain map", "BM_BuffChanges", "BM_PlainAttributeMap", 3.0);
    });
}
