// The mini-games: the race from the phone's mini-game list, ridden with the stick held towards a
// guide on the track until the result panel shows (the settle request, the server's score, the
// panel and the bag, then back to the land); photo mode at the homeland's perched birds and
// fishing at its pond, on the birds' own homeland scene.
#include <memory>
#include <string>

#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "sandbox/game/BirdRoad.h"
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

// The birds' road, kept from the photo to the fish; left at the session's stop.
std::unique_ptr<sandbox::BirdRoad>& Birds() {
    static std::unique_ptr<sandbox::BirdRoad> road;
    return road;
}

// Runs one call of the birds' road in the step's first frame (the road runs its own frames);
// passes with what it printed.
StepFn BirdStep(bool (sandbox::BirdRoad::*call)(), bool leaveAfter) {
    return [call, leaveAfter](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the birds with");
        static std::string printed;  // what the road printed during the current step
        printed.clear();
        auto* lines = &printed;
        auto& road = Birds();
        if (!road) {
            Session::Get().LeaveHomeland();  // the birds' scene has its own operations
            road = std::make_unique<sandbox::BirdRoad>([] { Session::Get().frame(); }, [](const std::string& line) {
                engine::Log::Info("client: " + line);
                printed += (printed.empty() ? "" : "; ") + line;
            });
            Session::Get().atStop.push_back([] {
                if (auto& r = Birds()) r->Exit();
                Birds().reset();
            });
            if (!road->Enter()) return run.Fail("the birds' homeland cannot be entered: " + *lines);
        }
        const bool ok = (road.get()->*call)();
        if (leaveAfter) {
            road->Exit();
            road.reset();
        }
        if (!ok) return run.Fail(*lines);
        return run.Pass(*lines);
    };
}

const StepRegistration kPhoto{"photo", "photograph birds", 120.0,
                              [](const StepArgs&) -> StepFn { return BirdStep(&sandbox::BirdRoad::Photo, false); }};
const StepRegistration kFish{"fish", "fish at the pond", 120.0,
                             [](const StepArgs&) -> StepFn { return BirdStep(&sandbox::BirdRoad::Fish, true); }};

}  // namespace

}  // namespace client
