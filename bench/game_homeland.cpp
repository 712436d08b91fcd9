// Homeland rules: a timer pass and timer churn against plain containers, and the land detail
// indexer against filling the same tables from a precomputed list.
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/base/HashSet.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/homeland/MapGrid.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/TimerService.h"

namespace {

// Sets the timer service and the land detail indexer beside bare containers doing comparable work.
// The timer benchmarks cover a pass in which nothing is due and the churn of adding and removing
// keys. The land benchmarks fill the same tables twice over, once by deriving the rows from
// profiles and once from rows worked out beforehand in Land. The baselines rely on the id patterns
// chosen there, so ids, regions and types have to be changed together.
constexpr int kTimers = 2000;
constexpr int kPairs = 10000;
constexpr int kElements = 10000;
constexpr int kTiles = 2500;

// Starting at 100000 keeps the number at six digits for the counts used here, so every key is 22
// characters long and costs about the same to hash and compare.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i) keys.push_back("element_upgrade_" + std::to_string(100000 + i));
    return keys;
}

void BM_FloatScan(benchmark::State& state) {
    std::vector<float> due(kTimers);
    // Due times run from 1000 to 2999 against a now of 10, so nothing fires and the loop always
    // visits all 2,000 entries.
    for (int i = 0; i < kTimers; ++i) due[i] = 1000.0f + static_cast<float>(i);
    const float now = 10.0f;
    for (auto _ : state) {
        int fired = 0;
        for (int i = kTimers - 1; i >= 0; --i)
            if (!(due[i] > now)) ++fired;
        benchmark::DoNotOptimize(fired);
    }
}

void BM_TimerPass(benchmark::State& state) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    TimerService timers;
    for (const auto& key : Keys(kTimers)) timers.AddTimer(key, 1000.0f, [] {});
    const long before = bench::Allocations();
    for (auto _ : state) timers.RunPass(10.0f);
    bench::SetAllocationCounter(state, "allocs/pass", before);
    // A timer that fired would leave the service and make later passes shorter, so a changed count
    // voids the measurement.
    if (timers.Count() != kTimers) state.SkipWithError("a timer fired");
}

void BM_HashSetInsertErase(benchmark::State& state) {
    const auto keys = Keys(kPairs);
    engine::HashSet<std::string> set;
    // Matches the timer that stays in BM_TimerAddRemove: both containers swing between one and two
    // entries and never become empty.
    set.Add("keep");
    for (auto _ : state) {
        for (const auto& key : keys) {
            set.Add(key);
            set.Remove(key);
        }
    }
    benchmark::DoNotOptimize(set.Count());
}

void BM_TimerAddRemove(benchmark::State& state) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    const auto keys = Keys(kPairs);
    TimerService timers;
    timers.AddTimer("keep", 1000.0f, nullptr);  // the loop stays alive
    for (auto _ : state) {
        for (const auto& key : keys) {
            timers.AddTimer(key, 5.0f, nullptr);
            timers.RemoveTimer(key);
        }
    }
    benchmark::DoNotOptimize(timers.Count());
}

// Holds the input profiles together with the answers the baseline copies. Both are filled in the
// same loops, so a change to an id formula must be made to the matching row as well.
struct Land {
    LandDetail detail;
    // The precomputed rows the baseline copies: (tile, element), (group, element), (grid key, tile).
    std::vector<std::pair<int32_t, int32_t>> byTile, byGroup, byRequired;
    std::vector<std::pair<std::string, int32_t>> byKey;

    Land() {
        using namespace homeland_model;
        // Tiles form a grid 50 wide with 12 units between neighbours: tile 51 has id 10051, region
        // 3 and position (12, 0, 12).
        for (int i = 0; i < kTiles; ++i) {
            auto t = std::make_shared<TileInfoProfile>();
            t->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
            t->basic->id = 10000 + i;
            t->basic->regionId = i % 8;
            t->basic->worldPos = {static_cast<float>((i % 50) * 12), 0, static_cast<float>((i / 50) * 12)};
            detail.TileProfiles.Set(t->basic->id, t);
            byKey.emplace_back(MapGrid::CellKey(MapGrid::ToVector(t->basic->worldPos, 0.5f)),
                               t->basic->id);
        }
        for (int g = 0; g < 100; ++g) detail.ElementGroups.Set(g, std::make_shared<ElementGroupInfo>());
        // Each tile gets four elements, and every fourth element also names the next tile as its
        // unlock condition: element 4 sits on tile 10004 and requires 10005.
        for (int i = 0; i < kElements; ++i) {
            auto e = std::make_shared<ElementInfoProfile>();
            e->basic->id = 100000 + i;
            e->basic->tileId = 10000 + i % kTiles;
            e->basic->groupId = i % 120;
            if (i % 4 == 0) e->basic->unlock->ids = {10000 + (i + 1) % kTiles};
            e->attr->eleType = i % 10;
            detail.ElementProfiles.Set(e->basic->id, e);
            byTile.emplace_back(e->basic->tileId, e->basic->id);
            // Group numbers run to 119 but only 0 to 99 exist in ElementGroups, so the baseline
            // has no row for an element whose group is missing.
            if (e->basic->groupId < 100) byGroup.emplace_back(e->basic->groupId, e->basic->id);
            if (i % 4 == 0) byRequired.emplace_back(10000 + (i + 1) % kTiles, e->basic->id);
        }
    }
    // Empties the derived tables and keeps the profiles. Without it the vectors in
    // ElementsByRegionAndType would get longer with every iteration.
    void Clear() {
        detail.ElementsByRequiredTile.Clear();
        detail.ElementsByRequiredElement.Clear();
        detail.ElementsByGroup.Clear();
        detail.ElementsByTile.Clear();
        detail.ElementsByRegionAndType.Clear();
        detail.TileByGridKey.Clear();
    }
};

void BM_FillFromList(benchmark::State& state) {
    Land land;
    auto& d = land.detail;
    long before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        land.Clear();
        state.ResumeTiming();
        for (const auto& [tile, id] : land.byRequired) d.ElementsByRequiredTile[tile].Add(id);
        for (const auto& [group, id] : land.byGroup) d.ElementsByGroup[group].Add(id);
        for (const auto& [tile, id] : land.byTile) d.ElementsByTile[tile].Add(id);
        // Region and type come straight from the ids, because 10000 is a multiple of 8 and 100000
        // a multiple of 10. Element 102503 on tile 10003 goes to region 3, type 3, the same values
        // its profile holds.
        for (const auto& [tile, id] : land.byTile) d.ElementsByRegionAndType[tile % 8][id % 10].push_back(id);
        for (const auto& [key, id] : land.byKey) d.TileByGridKey.Add(key, id);
    }
    (void)before;
}

void BM_Indexer(benchmark::State& state) {
    Land land;
    long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        land.Clear();
        // Taken after Clear and read again right after the two builds, so the total leaves out
        // whatever clearing does to the heap.
        const long before = bench::Allocations();
        state.ResumeTiming();
        LandDetailIndexer::BuildElementIndices(land.detail);
        LandDetailIndexer::BuildTileGridIndex(land.detail);
        state.PauseTiming();
        allocs += bench::Allocations() - before;
        state.ResumeTiming();
    }
    // Averaged over iterations and elements: 20,000 allocations in one build would be reported as
    // 2.
    state.counters["allocs/element"] = static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * kElements);
}

BENCHMARK(BM_FloatScan);
BENCHMARK(BM_TimerPass);
BENCHMARK(BM_HashSetInsertErase);
BENCHMARK(BM_TimerAddRemove);
BENCHMARK(BM_FillFromList);
BENCHMARK(BM_Indexer);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        // The names must match the registered functions exactly, since results are looked up by
        // these strings. In each pair our benchmark comes first and its baseline second.
        reporter.PrintRatio("timer pass, 2000 pending", "BM_TimerPass", "BM_FloatScan", 3.0);
        reporter.PrintRatio("timer add+remove", "BM_TimerAddRemove", "BM_HashSetInsertErase", 3.0);
        reporter.PrintRatio("land detail indexer", "BM_Indexer", "BM_FillFromList", 2.0);
    });
}
