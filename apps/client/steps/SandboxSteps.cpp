// Steps that reshape what the embedded sandbox does (the client's recovery paths).
#include <string>

#include "apps/client/Steps.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/host/SandboxHost.h"

namespace client {

namespace {

// {"step": "sandbox_fault", "close_after_push": "<event>"}: the game server drops the connection
// right after pushing that event, once.
const StepRegistration kSandboxFault{"sandbox_fault", "sandbox fault", 0.0, [](const StepArgs& args) -> StepFn {
    const std::string event = args.String("close_after_push");
    if (event.empty()) throw ScriptError("\"close_after_push\" is empty");
    return [event](StepRun& run) {
        if (!run.Sandbox()) return run.Fail("needs the embedded sandbox");
        sandbox::GameServer::Faults faults;
        faults.closeAfterPush = event;
        run.Sandbox()->Game().SetFaults(faults);
        return run.Pass("drop after " + event);
    };
}};

}  // namespace

}  // namespace client
