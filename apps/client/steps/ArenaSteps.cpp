// The arena: the hub opened from the home screen, the first opponent of the server's match list,
// the battle played out in the arena scene and the settlement the server made, printed line by
// line (requests, both totals, the score before and after, the stage and the own rank); the
// harvest battle, played with a simple steering policy, its settle and the server's score.
#include <memory>
#include <string>

#include "apps/client/Steps.h"
#include "engine/tasks/Task.h"
#include "game/classes1/harvestbattle/HarvestRoad.h"
#include "game/classes1/harvestbattle/HarvestScene.h"
#include "game/views/arena/ArenaRoad.h"

namespace client {

namespace {

const StepRegistration kArena{"arena", "play an arena battle", 300.0, [](const StepArgs& args) -> StepFn {
    const int64_t opponent = args.Int("opponent", 0);
    if (opponent < 0) throw ScriptError("\"opponent\" must be 0 or more");
    struct State {
        std::unique_ptr<engine::Task<ArenaRoad::Report>> task;
    };
    auto state = std::make_shared<State>();
    return [state, opponent](StepRun& run) {
        if (run.FirstFrame()) {
            ArenaRoad::Register();
            state->task = std::make_unique<engine::Task<ArenaRoad::Report>>(ArenaRoad::Play(size_t(opponent), 300));
        }
        if (!state->task->IsCompleted()) return StepResult::Running;
        const auto report = state->task->GetResult();
        // One line per fact, joined for the step's line.
        std::string text = ArenaRoad::Format(report);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
        if (!report.ok) return run.Fail(report.error + (text.empty() ? "" : " (" + text + ")"));
        return run.Pass(text);
    };
}};

// Joins a report's lines for the step's line.
std::string OneLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
    return text;
}

const StepRegistration kHarvestBattle{"harvest_battle", "play the harvest battle", 120.0, [](const StepArgs& args) -> StepFn {
    HarvestRoad::Options options;
    options.seed = int32_t(args.Int("seed", 3));
    options.mapId = int32_t(args.Int("map", 3));
    options.seconds = args.Has("seconds") ? args.Number("seconds") : 130;
    if (!(options.seconds > 0)) throw ScriptError("\"seconds\" must be above 0");
    auto task = std::make_shared<std::unique_ptr<engine::Task<HarvestRoad::Report>>>();
    return [task, options](StepRun& run) {
        if (run.FirstFrame()) {
            HarvestSceneRoot::Register();
            *task = std::make_unique<engine::Task<HarvestRoad::Report>>(HarvestRoad::Play(options));
        }
        if (!(*task)->IsCompleted()) return StepResult::Running;
        const auto report = (*task)->GetResult();
        const std::string text = OneLine(HarvestRoad::Format(report));
        if (!report.ok) return run.Fail(report.error + " (" + text + ")");
        return run.Pass(text);
    };
}};

}  // namespace

}  // namespace client
