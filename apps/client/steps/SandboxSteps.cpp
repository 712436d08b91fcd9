// Steps that reshape what the sandbox does (the client's recovery paths).
#include <string>

#include "apps/client/SandboxControl.h"
#include "apps/client/Steps.h"
#include "game/account/AccountSetup.h"

namespace client {

namespace {

// {"step": "sandbox_fault", "close_after_push": "<event>"}: the game server drops this player's
// connection right after pushing that event, once (before a first login: the guest of this device).
const StepRegistration kSandboxFault{"sandbox_fault", "sandbox fault", 0.0, [](const StepArgs& args) -> StepFn {
    const std::string event = args.String("close_after_push");
    if (event.empty()) throw ScriptError("\"close_after_push\" is empty");
    return [event](StepRun& run) {
        if (!run.Control()) return run.Fail("needs the sandbox control");
        nlohmann::json body{{"close_after_push", event}};
        if (const int32_t user = SandboxControl::Player(); user > 0) body["user"] = user;
        else body["device"] = AccountSetup::GetDeviceId();
        run.Control()->Call("fault", body);
        return run.Pass("drop after " + event);
    };
}};

}  // namespace

}  // namespace client
