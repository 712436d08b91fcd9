// The arena: the hub opened from the home screen, the first opponent of the server's match list,
// the battle played out in the arena scene and the settlement the server made, printed line by
// line (requests, both totals, the score before and after, the stage and the own rank).
#include <memory>
#include <string>

#include "apps/client/SandboxControl.h"
#include "apps/client/Steps.h"
#include "game/items/ItemStorageAccess.h"
#include "sandbox/game/ArenaServer.h"
#include "engine/tasks/Task.h"
#include "game/arena/ui/ArenaRoad.h"

namespace client {

namespace {

const StepRegistration kArena{"arena", "play an arena battle", 300.0, [](const StepArgs& args) -> StepFn {
    const int64_t opponent = args.Int("opponent", 0);
    if (opponent < 0) throw ScriptError("\"opponent\" must be 0 or more");
    struct State {
        std::unique_ptr<engine::Task<ArenaRoad::Report>> task;
        bool refilled = false;
    };
    auto state = std::make_shared<State>();
    return [state, opponent](StepRun& run) {
        if (!state->task) {
            // A returning player may have spent every ticket in earlier sessions: the sandbox gives
            // them back, as their recovery over time would, and the frames run until the bag shows them.
            const bool noTicket = ItemStorageAccess::GetCount(sandbox::game::ArenaServer::kTicketKey) == 0;
            if (noTicket && run.Control() && !state->refilled) {
                run.Control()->ForPlayer("arena_tickets");
                state->refilled = true;
            }
            if (noTicket && state->refilled && run.Elapsed() < 5) return StepResult::Running;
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
