// Steps that reshape what the sandbox does (the client's recovery paths).
#include <string>

#include "apps/client/SandboxControl.h"
#include "apps/client/Steps.h"

namespace client {

namespace {

// {"step": "sandbox_fault", "close_after_push": "<event>"}: the game server drops the connection
// right after pushing that event, once.
const StepRegistration kSandboxFault{"sandbox_fault", "sandbox fault", 0.0, [](const StepArgs& args) -> StepFn {
    const std::string event = args.String("close_after_push");
    if (event.empty()) throw ScriptError("\"close_after_push\" is empty");
    return [event](StepRun& run) {
        if (!run.Control()) return run.Fail("needs the sandbox control");
        run.Control()->Call("fault", {{"close_after_push", event}});
        return run.Pass("drop after " + event);
    };
}};

}  // namespace

}  // namespace client
