// The mini-games: the race from the phone's mini-game list, ridden with the stick held towards a
// guide on the track until the result panel shows; the settle request, the server's score, the
// panel and the bag, then back to the land.
#include <memory>
#include <string>

#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "sandbox/game/RaceRoad.h"

namespace client {

namespace {

const StepRegistration kRace{"race", "race", 300.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the race with");
        std::string lines;
        auto print = [&lines](const std::string& line) {
            engine::Log::Info("client: " + line);
            lines += (lines.empty() ? "" : "; ") + line;
        };
        sandbox::RaceRoad road([] { Session::Get().frame(); }, print);
        const auto report = road.Play();
        const bool back = road.Exit();
        if (!report.ok) return run.Fail(report.error + " (" + lines + ")");
        if (!back) return run.Fail("no way back from the race (" + lines + ")");
        return run.Pass(lines);
    };
}};

}  // namespace

}  // namespace client
