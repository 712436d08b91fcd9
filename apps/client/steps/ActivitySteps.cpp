// The activities' periphery and the animal rooms: the phone's tasks app (a filled task claimed)
// and a room activity joined with its rank page; a piece of furniture bought in
// the current animal room; the prosperity road's reached range claimed. Each runs its frames in
// the step's first frame and prints the requests, the server's answers and the bag.
#include <chrono>
#include <string>

#include "apps/client/SandboxControl.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "game/items/ItemStorageAccess.h"
#include "game/prosperity/ProsperityLookup.h"
#include "model/Activity.h"
#include "sandbox/game/ActivityRoomRoad.h"
#include "sandbox/game/IslandRankRoad.h"
#include "sandbox/game/ProsperityRoad.h"
#include "sandbox/game/ProsperityScenario.h"
#include "sandbox/game/RoomRoad.h"
#include "sandbox/game/TasksRoad.h"

namespace client {

namespace {

// Collects a road's lines for the step's line, logging each.
struct Lines {
    std::string text;
    void operator()(const std::string& line) {
        engine::Log::Info("client: " + line);
        text += (text.empty() ? "" : "; ") + line;
    }
};

void Frame() { Session::Get().frame(); }

// {"step":"tasks","room":"ladybug2"}: the embedded sandbox's server fills a task, the tasks app
// claims it; then the room activity joined and its rank page.
const StepRegistration kTasks{"tasks", "claim a task and join a room activity", 30.0, [](const StepArgs& args) -> StepFn {
    const std::string room = args.Has("room") ? args.Text("room") : "ladybug2";
    return [room](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the tasks app with");
        Lines lines;
        auto print = [&lines](const std::string& line) { lines(line); };
        const SandboxControl* control = run.Control();
        if (!control) return run.Skip("no sandbox control to fill a task");
        sandbox::TasksRoad::Register();
        sandbox::TasksRoad tasks(&Frame, print);
        const auto t = tasks.Play([control](int32_t id, int64_t add) {
            return control->ForPlayer("task", {{"task", id}, {"add", add}}).at("progress").get<int64_t>();
        });
        // Every task claimed already (in earlier sessions of the player): the room activity still runs.
        if (!t.ok && !t.allClaimed) return run.Fail(t.error + " (" + lines.text + ")");
        sandbox::ActivityRoomRoad::Register();
        sandbox::ActivityRoomRoad rooms(&Frame, print);
        // The period's end and its reward are left to the road's tests: a returning player's client
        // can hold a claim of the fresh sandbox's first period.
        const auto r = rooms.Play(room);
        if (!r.ok) return run.Fail(r.error + " (" + lines.text + ")");
        return run.Pass(lines.text);
    };
}};

// {"step":"room"}: the first piece the current animal room offers, bought from its panel.
const StepRegistration kRoom{"room", "furnish an animal room", 30.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the room with");
        Lines lines;
        sandbox::RoomRoad road(&Frame, [&lines](const std::string& line) { lines(line); });
        // A returning player may have spent the coins on earlier pieces: the sandbox gives what is missing.
        if (const SandboxControl* control = run.Control())
            road.beforeBuying = [control, &lines](int32_t key, int64_t price) {
                const int64_t held = control->ForPlayer("count", {{"items", {{key, 0}}}}).at("counts").at(std::to_string(key)).get<int64_t>();
                if (held >= price) return;
                const int64_t after =
                    control->ForPlayer("grant", {{"items", {{key, price - held}}}}).at("counts").at(std::to_string(key)).get<int64_t>();
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (ItemStorageAccess::GetCount(key) != after && std::chrono::steady_clock::now() < deadline) Frame();
                lines("the sandbox gave " + std::to_string(key) + " +" + std::to_string(price - held));
            };
        const auto report = road.BuyOffered();
        if (!report.ok) return run.Fail(report.error + " (" + lines.text + ")");
        return run.Pass(lines.text);
    };
}};

// {"step":"prosperity","raise":250}: the embedded sandbox's server raises the prosperity, the
// highest reached range of the road is claimed.
const StepRegistration kProsperity{"prosperity", "claim a prosperity range", 30.0, [](const StepArgs& args) -> StepFn {
    const int64_t raise = args.Int("raise", 250);
    if (raise < 0) throw ScriptError("\"raise\" must not be negative");
    return [raise](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the prosperity road with");
        Lines lines;
        const SandboxControl* control = run.Control();
        if (!control) return run.Skip("no sandbox control to raise the prosperity");
        if (raise > 0) {
            control->ForPlayer("prosperity", {{"raise", raise}});
            // Frames until the server's change push has raised the task's progress.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            auto reached = [raise] {
                const auto progress = ProsperityLookup::GetActivityProgress();
                return progress.second && progress.second->CurProg.Value() >= raise;
            };
            while (!reached() && std::chrono::steady_clock::now() < deadline) Frame();
        }
        sandbox::ProsperityRoad road(&Frame, [&lines](const std::string& line) { lines(line); });
        const auto report = road.ClaimReached();
        // Every range reached claimed already (in an earlier session of the player).
        if (!report.ok && report.asked == 0 && report.stageBefore > 0) return run.Pass("already claimed: " + lines.text);
        if (!report.ok) return run.Fail(report.error + " (" + lines.text + ")");
        return run.Pass(lines.text);
    };
}};

// {"step":"island_rank"}: the island's world ranking paged to its end, and the own row.
const StepRegistration kIslandRank{"island_rank", "page the island ranking", 30.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the ranking with");
        Lines lines;
        sandbox::IslandRankRoad road(&Frame, [&lines](const std::string& line) { lines(line); });
        const auto report = road.Play();
        if (!report.ok) return run.Fail(report.error + " (" + lines.text + ")");
        return run.Pass(lines.text);
    };
}};

}  // namespace

}  // namespace client
