// Survival mode on the sandbox's fixture land: entered over the game connection, the player
// walked by the scripted "Movement" joystick, the farm prompt confirmed; each step shows what the
// road printed (batches sent, answers, plot stages, the bag). The land's warehouse is walked
// into: the claim sent, the server's answer and push, the icons flown, the counter and the bag.
// The summoned storm harvests the ripe field as the player; its crop updates and the server's
// answers are shown as the road printed them.
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ModelAliases.h"
#include "game/app/ConditionService.h"
#include "game/guide/GuideManager.h"
#include "game/phone/ui/PhoneSteps.h"
#include "model/Component.h"
#include "model/Element.h"
#include "proto/public/public.pb.h"
#include "sandbox/game/StormRoad.h"
#include "sandbox/game/SurvivalRoad.h"
#include "sandbox/game/SurvivalScenario.h"
#include "sandbox/game/WarehouseRoad.h"

namespace client {

namespace {

constexpr int32_t kHomeLandType = 2;

struct Survival {
    std::unique_ptr<sandbox::SurvivalRoad> road;
    std::vector<std::string> lines;

    static Survival& Get() {
        static Survival s;
        return s;
    }
    // The lines printed since `from`, joined.
    std::string Since(size_t from) const {
        std::string out;
        for (size_t i = from; i < lines.size(); ++i) out += (out.empty() ? "" : " | ") + lines[i];
        return out;
    }
};

// Runs `call` on the step's first frame (the road runs its own frames through the session's
// frame); passes with what the road printed.
StepFn Drive(std::function<bool(sandbox::SurvivalRoad&)> call, const char* failure) {
    return [call, failure](StepRun& run) {
        Survival& s = Survival::Get();
        if (!s.road) return run.Fail("survival mode is not entered");
        const size_t from = s.lines.size();
        if (!call(*s.road)) return run.Fail(failure + std::string(": ") + s.Since(from));
        return run.Pass(s.Since(from) + "; batches " + std::to_string(s.road->batchesSent) + ", answers " +
                        std::to_string(s.road->answers));
    };
}

// A scene change through the land switch, its outcome kept for the step that waits on it.
struct SceneChange {
    bool done = false;
    std::string error;
};

engine::Task<void> ChangeLand(int32_t landType, std::shared_ptr<SceneChange> change) {
    try {
        co_await LandSceneSwitcher::EnterLandScene(landType);
    } catch (const std::exception& e) {
        change->error = *e.what() ? e.what() : "failed";
    } catch (...) {
        change->error = "failed";
    }
    change->done = true;
}

// Starts the change to the land type's scene on the first frame; then kRunning until that scene
// is entered, or a failure's text.
constexpr const char* kRunning = "";
std::string AwaitLand(StepRun& run, int32_t landType, std::shared_ptr<SceneChange>& change) {
    if (run.FirstFrame()) {
        change = std::make_shared<SceneChange>();
        ChangeLand(landType, change).Forget();
    }
    if (!change->done) return kRunning;
    if (!change->error.empty()) return "the change to " + LandSceneSwitcher::SceneNameOf(landType) + " failed: " + change->error;
    if (Session::Get().entered != LandSceneSwitcher::SceneNameOf(landType))
        return "entered " + Session::Get().entered + ", not " + LandSceneSwitcher::SceneNameOf(landType);
    return "ok";
}

// Survival mode's land is entered through the land switch into its own scene, the home left.
const StepRegistration kEnterSurvival{"enter_survival", "enter survival mode", 10.0, [](const StepArgs&) -> StepFn {
    auto change = std::make_shared<std::shared_ptr<SceneChange>>();
    return [change](StepRun& run) {
        Survival& s = Survival::Get();
        if (!Session::Get().frame) return run.Fail("no frame to drive the road with");
        if (run.FirstFrame()) Session::Get().LeaveHomeland();
        const std::string entered = AwaitLand(run, sandbox::SurvivalScenario::kLandType, *change);
        if (entered == kRunning) return StepResult::Running;
        if (entered != "ok") return run.Fail(entered);
        if (!s.road) {
            Session::Get().atStop.push_back([] {
                if (auto& road = Survival::Get().road) road->ExitSurvival();
                Survival::Get().road.reset();
            });
            s.road = std::make_unique<sandbox::SurvivalRoad>([] { Session::Get().frame(); }, [](const std::string& line) {
                engine::Log::Info("client: " + line);
                Survival::Get().lines.push_back(line);
            });
        }
        const size_t from = s.lines.size();
        if (!s.road->EnterSurvival()) return run.Fail("survival mode is entered already");
        return run.Pass("entered " + Session::Get().entered + ": " + s.Since(from));
    };
}};

const StepRegistration kMoveTo{"move_to", "move", 20.0, [](const StepArgs& args) -> StepFn {
    const double x = args.Number("x"), z = args.Number("z");
    // A point short of reach (a wall, a plot in the way) is shown on the line, not a failure.
    return Drive([x, z](sandbox::SurvivalRoad& road) {
        road.MoveTo(float(x), float(z));
        return true;
    }, "");
}};

const StepRegistration kAct{"act", "act", 20.0, [](const StepArgs& args) -> StepFn {
    const double seconds = args.Has("seconds") ? args.Number("seconds") : 0.0;
    if (seconds < 0) throw ScriptError("\"seconds\" must be 0 or more");
    const bool wait = args.Has("wait") && args.Json()["wait"] == true;  // runs frames only, no prompt needed
    return Drive(
        [seconds, wait](sandbox::SurvivalRoad& road) {
            if (!wait) return road.Act(float(seconds));
            road.Wait(float(seconds));
            return true;
        },
        "no prompt open");
}};

// {"step":"warehouse"}: walks into the land's warehouse; its idle claim is answered by the
// server's own stock (nothing stored: nothing flies, the step still passes).
const StepRegistration kWarehouse{"warehouse", "claim at the warehouse", 20.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        Survival& s = Survival::Get();
        if (!s.road) return run.Fail("survival mode is not entered");
        const size_t from = s.lines.size();
        sandbox::WarehouseRoad warehouse(*s.road, [](const std::string& line) {
            engine::Log::Info("client: " + line);
            Survival::Get().lines.push_back(line);
        });
        const auto report = warehouse.Visit();
        warehouse.Leave();
        if (!report.ok) return run.Fail(report.error + ": " + s.Since(from));
        return run.Pass(s.Since(from));
    };
}};

constexpr int32_t kFieldCrop = 1101;  // what the fixture's field yields

// {"step":"storm","creature":1,"seconds":10}: summons the creature beside the player on the
// fixture land for that long, then dismisses it; passes once the server answered every batch it
// sent and its grants reached the bag (the stages and the bag are then the server's).
const StepRegistration kStorm{"storm", "summon the storm", 30.0, [](const StepArgs& args) -> StepFn {
    const auto creature = int32_t(args.Int("creature", 1));
    const double seconds = args.Has("seconds") ? args.Number("seconds") : 10.0;
    if (seconds <= 0) throw ScriptError("\"seconds\" must be above 0");
    struct State {
        size_t from = 0;
        int sent = 0, answered = 0;
        int64_t crops = 0;  // the bag's crops before the storm
        std::string line;
    };
    auto state = std::make_shared<State>();
    return [creature, seconds, state](StepRun& run) {
        Survival& s = Survival::Get();
        if (!s.road) return run.Fail("survival mode is not entered");
        State& st = *state;
        if (run.FirstFrame()) {
            if (!HomelandContext::LandDetail) return run.Fail("no land");
            st.from = s.lines.size();
            st.sent = s.road->batchesSent;
            st.answered = s.road->answers;
            st.crops = s.road->BagCount(kFieldCrop);
            st.line = sandbox::StormRoad::Summon(*s.road, creature, float(seconds));
            if (st.line.find(": worked ") == std::string::npos) return run.Fail(st.line);
            if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();  // the storm's last updates
            if (s.road->batchesSent == st.sent) return run.Fail(st.line + ": no crop update sent");
            return StepResult::Running;
        }
        if (s.road->answers - st.answered < s.road->batchesSent - st.sent || s.road->BagCount(kFieldCrop) == st.crops)
            return StepResult::Running;
        return run.Pass(s.Since(st.from) + " | " + st.line + "; answered: stages " + s.road->PlotStages() + "; bag " +
                        s.road->Bag());
    };
}};

// {"step":"phone"}: brings the phone up from its button, opens the mail app on it and puts it
// down again, the frames run as game time on the survival land.
const StepRegistration kPhone{"phone", "use the phone", 10.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        Survival& s = Survival::Get();
        if (!s.road) return run.Fail("survival mode is not entered");
        sandbox::SurvivalRoad& road = *s.road;
        const PhoneSteps::Advance advance = [&road](float seconds) { road.Wait(seconds); };
        // The phone's apps come from the module table: the one synchronised in this session
        // (read once its tables were loaded) replaces the one installed at the start.
        if (auto synced = ConfigLoader::LoadConfig<Core::Model::ModuleGuide::ModuleGuideCfgBundle>("module_guide_config");
            synced && synced->phoneConfig && !synced->phoneConfig->empty()) {
            GuideManager::DropUnknownGuides(*synced);
            ModuleUnlock::ModuleGuideConfig = std::move(synced);
        }
        std::string line = PhoneSteps::Open(engine::Vector3{0, 0, 0}, advance);
        if (line.rfind("phone: up", 0) != 0) return run.Fail(line);
        const std::string app = PhoneSteps::OpenApp(ModuleType::Mail, advance);
        line += " | " + app;
        const std::string down = PhoneSteps::Close(advance);
        line += " | " + down;
        if (app.find("-> front MailBoxDialog(Clone)") == std::string::npos || down != "phone: down") return run.Fail(line);
        return run.Pass(line);
    };
}};

// Leaves survival mode's land and goes back home through the land switch: the home is built again.
const StepRegistration kExitSurvival{"exit_survival", "leave survival mode", 5.0, [](const StepArgs&) -> StepFn {
    auto change = std::make_shared<std::shared_ptr<SceneChange>>();
    auto left = std::make_shared<std::string>();
    return [change, left](StepRun& run) {
        Survival& s = Survival::Get();
        if (run.FirstFrame()) {
            if (!s.road) return run.Fail("survival mode is not entered");
            const size_t from = s.lines.size();
            s.road->ExitSurvival();
            *left = s.Since(from);
        }
        const std::string entered = AwaitLand(run, kHomeLandType, *change);
        if (entered == kRunning) return StepResult::Running;
        if (entered != "ok") return run.Fail(*left + " | " + entered);
        auto* home = HomelandContext::GameAs<HomelandGame>();
        if (!home || !home->Live()) return run.Fail(*left + " | " + Session::Get().entered + " holds no running homeland");
        return run.Pass(*left + " | entered " + Session::Get().entered);
    };
}};

const ValueRegistration kBag{"survival_bag", [] {
    auto& s = Survival::Get();
    return s.road ? s.road->Bag() : std::string();
}};

}  // namespace

}  // namespace client
