// The activity merge: a full sync from bytes (40 activities x 30 tasks x 20 stages, two 50-tier
// passes) against decoding the same bytes alone, and the same sync again with nothing changed.
#include "BenchSupport.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityMgr.h"
#include "proto/game/response.pb.h"

namespace {

using namespace Core::Model::Activity;

// The config and the sync are both built from these sizes and must agree. They make 40 x 30 = 1200
// tasks with 24,000 stages; the loops add two more activities, indices 40 and 41, for the passes.
constexpr int kActivities = 40, kTasks = 30, kStages = 20, kTiers = 50;

void InstallConfig() {
    auto cfg = std::make_shared<ActivityCfgBundle>();
    for (int a = 0; a < kActivities + 2; ++a) {
        auto c = std::make_shared<ActivityConfig>();
        c->baseConfig = std::make_shared<ActivityBaseCfg>();
        c->baseConfig->actId = "act" + std::to_string(a);
        // Index 40 gets type 7 and index 41 type 13; below them odd indices get 1 and even ones 4.
        // The two last are those that SyncBytes fills with tiers instead of tasks.
        c->baseConfig->templateType = a >= kActivities ? (a == kActivities ? 7 : 13) : (a % 2 ? 1 : 4);
        c->taskInfo = std::make_shared<TaskInfo>();
        for (int t = 0; t < kTasks; ++t) {
            auto task = std::make_shared<SingleTaskConfig>();
            task->id = t;
            for (int s = 0; s < kStages; ++s) {
                auto stage = std::make_shared<RangeReward>();
                // Thresholds 10, 20 ... 200, the same values SyncBytes sends for the stages.
                stage->prog = (s + 1) * 10;
                task->stageRwd.push_back(stage);
            }
            c->taskInfo->allTaskMap.Set(t, task);
        }
        cfg->activityIdMap.Set(*c->baseConfig->actId, c);
    }
    ActivityConfigHandler::SetTables(cfg, std::make_shared<ActivityDetailCfgBundle>());
}

std::string SyncBytes() {
    response::ActivityCenterSyncData sync;
    for (int a = 0; a < kActivities + 2; ++a) {
        auto* e = sync.add_actdatalist();
        auto* b = e->mutable_activitybasicdata();
        // Has to match the actId keys set by InstallConfig, "act0" to "act41".
        b->set_actid("act" + std::to_string(a));
        b->set_pid(3);
        b->set_startts(1);
        if (a >= kActivities) {
            auto* p = e->mutable_paytaskdata();
            p->set_curprog(777);
            for (int i = 0; i < kTiers; ++i) {
                // Adds one tier to the free and one to the paid list in each round. Tiers stand at
                // 100, 200 ... 5000, so a progress of 777 has reached the first seven, which are
                // the ones given status 1.
                for (auto* d : {p->mutable_freedetail(), p->mutable_paiddetail()}) {
                    auto* s = d->add_stageinfo();
                    s->set_prog((i + 1) * 100);
                    s->set_status(i < 7 ? 1 : 0);
                    auto* item = s->add_rewards();
                    item->set_id(1);
                    item->set_type(1);
                    item->set_count(5);
                }
            }
            continue;
        }
        for (int t = 0; t < kTasks; ++t) {
            auto* task = e->add_task();
            task->set_taskid(t);
            // Progress 95 has passed the stages at 10 to 90. The first three stages get status 2,
            // in step with claimprog 3, and the rest 0.
            task->set_curprog(95);
            task->set_claimprog(3);
            for (int s = 0; s < kStages; ++s) {
                auto* st = task->add_stageinfo();
                st->set_prog((s + 1) * 10);
                st->set_status(s < 3 ? 2 : 0);
            }
        }
    }
    return sync.SerializeAsString();
}

const std::string& Bytes() {
    // The comma operator runs left to right: console logging goes off, the config is installed,
    // then the bytes are built. Being a static, this happens once, in whichever benchmark runs
    // first, so a filtered run is set up as well.
    static const std::string bytes = (engine::Log::SetConsole(false), InstallConfig(), SyncBytes());
    return bytes;
}

void BM_ParseOnly(benchmark::State& state) {
    const auto& bytes = Bytes();
    for (auto _ : state) {
        // A new message each time, so no memory is reused from the previous parse.
        response::ActivityCenterSyncData sync;
        benchmark::DoNotOptimize(sync.ParseFromString(bytes));
    }
}

void BM_FullSyncIntoEmpty(benchmark::State& state) {
    const auto& bytes = Bytes();
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Done with the clock paused and before the allocation count is read, so neither figure
        // includes the reset. This is why the allocations are summed by hand here rather than
        // taken as one span.
        ActivityMgr::BindData(nullptr);
        state.ResumeTiming();
        const long before = bench::Allocations();
        ActivityMgr::MergeActivityCenterBytes(bytes);
        allocations += bench::Allocations() - before;
    }
    // Divided by the 1200 tasks only; allocations made for the pass tiers are counted in as well.
    state.counters["allocs/task"] = static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kActivities * kTasks);
}

void BM_SameSyncAgain(benchmark::State& state) {
    const auto& bytes = Bytes();
    ActivityMgr::BindData(nullptr);
    // The first merge fills the data outside the timed loop and before the count starts, leaving
    // only repeat merges to be measured.
    ActivityMgr::MergeActivityCenterBytes(bytes);
    const long since = bench::Allocations();
    for (auto _ : state) ActivityMgr::MergeActivityCenterBytes(bytes);
    bench::SetAllocationCounter(state, "allocs/task", since, kActivities * kTasks);
}

}  // namespace

// PrintRatio finds runs by these function names and prints nothing for a name it does not know. It
// divides the adjusted times, which are in the benchmark's own unit, so both sides of a ratio need
// the same unit.
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSyncIntoEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameSyncAgain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter(32, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // With a parse of 2 ms and a sync of 5 ms this prints 2.50 and "ok"; above 3.0 it prints
        // "OVER". The exit code stays 0 either way.
        r.PrintRatio("full activity sync vs parse", "BM_FullSyncIntoEmpty", "BM_ParseOnly", 3.0);
        r.PrintRatio("unchanged sync vs parse", "BM_SameSyncAgain", "BM_ParseOnly", 1.5);
    });
}
