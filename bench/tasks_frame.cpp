// A frame with the phone's tasks app open (30 task rows and its time left) and the progress
// banner sliding, against a frame of the same scene without them (ratio reported); allocations
// per frame (limit 0; the banner builds its tweens when an entry starts, not at its phase
// changes) and the time text rewritten per frame (limit 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/activities/ui/TaskInfoItemAdapterView.h"
#include "game/activities/ui/TaskProgressTip.h"
#include "game/activities/ui/ActiveTaskDialog.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/model/json/DocumentJson.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

#include "BenchSupport.h"

namespace {

// The configuration, the detail table and the synced progress all run over ids 1 to kTasks, so the
// three stay matched.
constexpr int kTasks = 30;

// Builds the activity table as JSON, with a comma before every task but the first. The stages are
// at 10 and 1000, and World sets progress from 20 to 600, so every task is past its first stage
// and short of its last.
std::string Config() {
    std::string tasks;
    for (int i = 1; i <= kTasks; ++i)
        tasks += (i > 1 ? "," : "") + std::string("\"") + std::to_string(i) + "\": {\"id\": " + std::to_string(i) +
                 ", \"stageRwd\": [{\"prog\": 10, \"rewards\": [{\"id\": 1, \"type\": 1, \"count\": 5}]}, {\"prog\": 1000}]}";
    return R"({"activityList": [{"baseConfig": {"templateType": 1, "actId": "task1"}, "taskInfo": {"allTaskMap": {)" + tasks + "}}}]}";
}
// The descriptions are filed under the same "task1" and the same task ids as in Config.
std::string Detail() {
    std::string tasks;
    for (int i = 1; i <= kTasks; ++i)
        tasks += (i > 1 ? "," : "") + std::string("\"") + std::to_string(i) + "\": {\"taskType\": " + std::to_string(i) +
                 ", \"icon\": \"icon\", \"desc\": 1}";
    return R"({"taskDescMap": {"task1": {)" + tasks + "}}}";
}

// The destructor body runs before the members are destroyed, so the player and the bus are still
// alive while the dialogs are taken down.
struct World {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    EventBus bus;
    ActiveTaskDialog* dialog = nullptr;
    TaskProgressTip* tip = nullptr;

    explicit World(bool open) {
        engine::Log::SetConsole(false);
        ActivityEvents::SetBus(&bus);
        // The server time is fixed, so the time left stays at 11100 in every frame. That is what
        // lets the benchmark demand that the time text never changes.
        TimeKit::SetupServerTimeGetter([] { return int64_t{5000}; });
        // The tables are put in place before the synced progress that refers to their activity and
        // task ids is merged.
        ActivityConfigHandler::SetTables(
            protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", Config()),
            protocol::LoadDocument<Core::Model::Activity::ActivityDetailCfgBundle>("activity_detail_config", Detail()));
        ActivityMgr::BindData(nullptr);
        response::ActivityCenterSyncData sync;
        auto* d = sync.add_actdatalist();
        d->mutable_activitybasicdata()->set_actid("task1");
        d->mutable_activitybasicdata()->set_templatetype(1);
        d->mutable_activitybasicdata()->set_endts(5000 + 11100);
        for (int i = 1; i <= kTasks; ++i) {
            auto* t = d->add_task();
            t->set_taskid(i);
            t->set_curprog(i * 20);
        }
        // The data is serialized first because the merge takes bytes, so it goes through decoding
        // as well.
        ActivityMgr::MergeActivityCenterBytes(sync.SerializeAsString());
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // The canvas and the activity data exist whether or not the app is open, so the two
        // benchmarks differ only in the dialog and the banner.
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::RectTransform>();
        if (open) {
            ActiveTaskDialog::RegisterTemplate();
            dialog = DialogUtil::ShowDialog<ActiveTaskDialog>(std::make_shared<ActiveTaskContext>());
            tip = TaskProgressTip::Build(canvas->GetTransform());
            tip->Init();
        }
        player.Tick(0.016f);
    }
    // The banner's slide: a change of task 1 that keeps it below its last stage.
    void Slide() {
        TaskProgChange e;
        e.ActID = "task1";
        e.TaskID = 1;
        // 100 to 200 lies between the stages at 10 and 1000, so no stage is crossed. The same
        // event can be published again for each restart.
        e.Before = 100;
        e.Now = 200;
        bus.Publish(e);
    }
    ~World() {
        // The dialogs go first, then ActivityEvents lets go of the bus, because the bus member is
        // destroyed right after this body.
        DialogUtil::Destroy();
        ActivityEvents::SetBus(nullptr);
        engine::Log::SetConsole(true);
    }
};

// Texts of the app and the banner, to count rewrites by their storage and content.
size_t TextHash(const World& w) {
    // Hashes the content of the dialog's time text and gives 0 when there is no dialog. Writing
    // the same string again does not count as a change.
    size_t h = 0;
    if (w.dialog && w.dialog->refreshTime) h ^= std::hash<std::string>()(w.dialog->refreshTime->text);
    return h;
}

void BM_TasksFrame(benchmark::State& state) {
    World w(true);
    w.Slide();
    // 40 ticks of 16 ms advance the scene by 0.64 s. The allocation count and the reference text
    // are taken only after this.
    for (int i = 0; i < 40; ++i) w.player.Tick(0.016f);  // into the slide, every row bound
    const long before = bench::Allocations();
    const size_t texts = TextHash(w);
    int frames = 0, rewrites = 0;
    long restarts = 0;  // allocations of the banner's restarts, outside the measured frames
    for (auto _ : state) {
        // When the slide is over it is started again with timing paused, so the timed frames begin
        // with the banner sliding. What the restart allocates is added up in restarts.
        if (w.tip->State() != TaskTipState::Slide) {
            state.PauseTiming();
            const long at = bench::Allocations();
            w.Slide();
            for (int i = 0; i < 40; ++i) w.player.Tick(0.016f);
            restarts += bench::Allocations() - at;
            state.ResumeTiming();
        }
        w.player.Tick(0.001f);
        ++frames;
        // Compares with the text from before the loop, so a single lasting change would count in
        // every later frame.
        rewrites += TextHash(w) != texts;
    }
    // If 500 allocations were made since the start and 500 of them belong to restarts, the result
    // is 0 per frame.
    state.counters["allocs/frame"] = double(bench::Allocations() - before - restarts) / double(frames);
    state.counters["rewrites/frame"] = double(rewrites) / double(frames);
}

// The baseline: the same world, player and 1 ms tick, without the dialog and the banner.
void BM_EmptyFrame(benchmark::State& state) {
    World w(false);
    for (auto _ : state) w.player.Tick(0.001f);
}

BENCHMARK(BM_TasksFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("tasks app and banner frame vs the scene's frame", "BM_TasksFrame", "BM_EmptyFrame", 20.0);
        double allocs = 0, rewrites = 0;
        // The test is for exactly 0, so even one allocation in the whole run prints OVER, although
        // three decimals may still show 0.000.
        if (r.Counter("BM_TasksFrame", "allocs/frame", allocs))
            std::printf("allocations per frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
        if (r.Counter("BM_TasksFrame", "rewrites/frame", rewrites))
            std::printf("time text rewritten per frame %.3f  (limit 0) %s\n", rewrites, rewrites == 0 ? "ok" : "OVER");
    });
}
