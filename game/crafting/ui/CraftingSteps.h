#pragma once
// The crafting loop as calls a scripted step can make on the running homeland scene: walk into a
// workshop and drop a recipe on its queue, let the clocks run to the job's end, walk in again to
// claim it. Each advances frames through `advance` (seconds of game time) and returns one line:
// the operations sent, the server's answers to them (code and the changed record paths) and the
// count of the recipe's output in the bag.
#include <cstdint>
#include <functional>
#include <string>

class HomelandGame;

namespace CraftingSteps {
using Advance = std::function<void(float seconds)>;
// Moves the server's clock on by `seconds` (the sandbox: HomelandScenario::SetNow).
using MoveServerClock = std::function<void(int64_t seconds)>;

// Walks into the workshop, drops the recipe on its queue in the dialog, closes it, walks out.
std::string Start(HomelandGame& game, int32_t workshopId, int32_t recipeId, const Advance& advance);
// The seconds until the workshop's last crafting job ends (0 when none runs).
int64_t SecondsLeft(int32_t workshopId);
// Moves the server's clock and the game past the end of every running job of the workshop.
std::string Finish(int32_t workshopId, const MoveServerClock& moveServerClock, const Advance& advance);
// Walks into the workshop (claiming what is finished), closes the dialog, walks out.
std::string Claim(HomelandGame& game, int32_t workshopId, int32_t recipeId, const Advance& advance);
}  // namespace CraftingSteps
