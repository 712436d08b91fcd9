// The arena: the hub opened from the home screen, the first opponent of the server's match list,
// the battle played out in the arena scene and the settlement the server made, printed line by
// line (requests, both totals, the score before and after, the stage and the own rank).
#include <memory>
#include <string>

#include "apps/client/Steps.h"
#include "engine/tasks/Task.h"
#include "game/arena/ui/ArenaRoad.h"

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

}  // namespace

}  // namespace client
