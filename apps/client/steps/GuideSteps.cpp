// The homeland unlock guide: the server grants the experience of account level 2, the land entry's
// unlock plays; the step confirms it, taps through the conversation and taps the highlighted
// entry, printing each "guide.save" and the server's guide state.
#include <memory>
#include <string>

#include "apps/client/SandboxControl.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "game/guide/ui/HomeGuideRoad.h"
#include "sandbox/game/GuideScenario.h"

namespace client {

namespace {

constexpr int32_t kHomelandGuide = 27;

const StepRegistration kGuide{"guide", "play the homeland guide", 30.0, [](const StepArgs&) -> StepFn {
    struct State {
        std::shared_ptr<HomeGuideRoad> road;
        size_t shown = 0;
        std::string lines;
    };
    auto state = std::make_shared<State>();
    return [state](StepRun& run) {
        State& s = *state;
        const SandboxControl* control = run.Control();
        if (!control) return run.Skip("no sandbox control to grant the experience");
        using sandbox::game::GuideScenario;
        if (run.FirstFrame()) {
            HomeGuideRoad::Register();
            s.road = std::make_shared<HomeGuideRoad>();
            if (!s.road->Open()) return run.Fail("no home screen");
            if (s.road->OpenedUnlocked()) return run.Pass("homeland already unlocked");
            control->ForPlayer("guide_exp", {{"amount", GuideScenario::kLevelTwoExperience}});
            return StepResult::Running;
        }
        s.road->Step();
        for (; s.shown < s.road->Lines().size(); ++s.shown) {
            const auto& line = s.road->Lines()[s.shown];
            engine::Log::Info("client: " + line);
            s.lines += (s.lines.empty() ? "" : "; ") + line;
        }
        if (s.road->CurrentStage() != HomeGuideRoad::Stage::Done) return StepResult::Running;
        const auto server = control->ForPlayer("guide", {{"type", kHomelandGuide}});
        if (server.at("state").get<int32_t>() != 1) return StepResult::Running;
        return run.Pass(s.lines + "; server guideState " + server.at("guideState").get<std::string>());
    };
}};

}  // namespace

}  // namespace client
