// The arena battle's scoring against its baseline, measured in the same run: 10,000 athlete
// operations of three products each through ArenaScoreKeeper (side and athlete totals, the
// land's observable maps, the change event into the athletes' head labels) against a plain loop
// summing the same itemScore lookups; allocations per operation (a battle frame of 12 athletes
// at work allocates nothing once the entries exist). Prints the ratio after the table.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/observables/ObservableDictionary.h"
#include "engine/core/Log.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/arena/ArenaScoreKeeper.h"
#include "game/homeland/LandDetail.h"
#include "proto/game/response.pb.h"

namespace {

constexpr int kOps = 10'000;
constexpr int kAthletes = 12;
constexpr int32_t kKeys[3] = {1101, 1201, 1301};

response::ArenaBattleStartResp Battle() {
    response::ArenaBattleStartResp resp;
    for (int i = 0; i < kAthletes; ++i) {
        auto* side = i % 2 ? resp.mutable_other() : resp.mutable_self();
        side->add_athletelist()->set_id(i + 1);
    }
    for (int k = 0; k < 3; ++k) (*resp.mutable_calcrule()->mutable_itemscore())[kKeys[k]].set_score(k + 1);
    return resp;
}

// Operations by the 12 athletes in turn (keys 105, 205, ...), three products each.
std::vector<response::ElementOperateResp> Operations(const ArenaNpcRoster& roster) {
    std::vector<int32_t> keys;
    for (const auto& [key, npc] : roster.Npcs()) keys.push_back(key);
    std::vector<response::ElementOperateResp> ops(kOps);
    for (int i = 0; i < kOps; ++i) {
        ops[size_t(i)].set_operatefromid(keys[size_t(i) % keys.size()]);
        auto* detail = ops[size_t(i)].add_resplist();
        for (int32_t key : kKeys) {
            auto* item = detail->add_products();
            item->set_id(key / 100);
            item->set_type(key % 100);
            item->set_count(1);
        }
    }
    return ops;
}

void BM_ScoreKeeper(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const auto resp = Battle();
    ArenaNpcRoster roster;
    roster.Init(resp);
    auto land = std::make_shared<ArenaLandData>();
    ArenaScoreKeeper keeper;
    keeper.Init(resp, land, &roster);
    keeper.ScoreChanged.Add([&roster](const ArenaScoreKeeper::ScoreChange& c) { roster.OnScoreChange(c.Team, c.NpcId, c.NpcScore); });
    const auto ops = Operations(roster);
    for (const auto& op : ops) keeper.OnAfterOperate(op);  // every entry exists from here on
    const long before = bench::Allocations();
    for (auto _ : state)
        for (const auto& op : ops) keeper.OnAfterOperate(op);
    bench::SetAllocationCounter(state, "allocs/op", before, kOps);
    benchmark::DoNotOptimize(keeper.SideTotal(0));
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_PlainSum(benchmark::State& state) {
    const auto resp = Battle();
    ArenaNpcRoster roster;
    roster.Init(resp);
    const auto ops = Operations(roster);
    const auto& scores = resp.calcrule().itemscore();
    std::array<int64_t, 2048> totals{};
    const long before = bench::Allocations();
    for (auto _ : state)
        for (const auto& op : ops)
            for (const auto& detail : op.resplist())
                for (const auto& item : detail.products()) {
                    auto entry = scores.find(item.id() * 100 + item.type());
                    if (entry != scores.end()) totals[size_t(op.operatefromid()) % totals.size()] += entry->second.score();
                }
    bench::SetAllocationCounter(state, "allocs/op", before, kOps);
    benchmark::DoNotOptimize(totals);
    state.SetItemsProcessed(state.iterations() * kOps);
}

BENCHMARK(BM_ScoreKeeper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("score keeper vs plain sum", "BM_ScoreKeeper", "BM_PlainSum", 2.0);
    });
}
