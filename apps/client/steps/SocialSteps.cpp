// Friend gifts: one gift to a friend, counted by the game server, whose change push alone moves
// the gifts left in the player's data.
#include <memory>
#include <string>

#include "apps/client/Steps.h"
#include "game/classes2/services/GiftService.h"
#include "model/Social.h"
#include "sandbox/game/SocialGiftScenario.h"
#include "sandbox/host/SandboxHost.h"

namespace client {

namespace {

// {"step": "gift", "to": "<friend>"}: sends one gift; passes when the gifts left went down by one.
const StepRegistration kGift{"gift", "send a gift", 10.0, [](const StepArgs& args) -> StepFn {
    const std::string to = args.String("to", sandbox::SandboxHost::kPeerUserId);
    if (to.empty()) throw ScriptError("\"to\" is empty");
    auto before = std::make_shared<int32_t>(-1);
    return [to, before](StepRun& run) {
        const int32_t left = GiftService::GetGiftData().remainingCnt.Value();
        if (run.FirstFrame()) {
            if (GiftService::IsDailyLimitReached()) return run.Fail("no gifts left today (" + std::to_string(left) + ")");
            *before = left;
            GiftService::SendGift(to);
            return StepResult::Running;
        }
        if (left == *before) return StepResult::Running;
        std::string detail = "user.gift.send " + to + "; gifts left " + std::to_string(*before) + " -> " + std::to_string(left);
        if (auto* host = run.Sandbox())
            detail += " (server " + std::to_string(host->Gifts().RemainingOf(std::to_string(sandbox::SandboxHost::kFirstGuest))) + ")";
        if (left != *before - 1) return run.Fail(detail);
        return run.Pass(detail);
    };
}};

}  // namespace

}  // namespace client
