#pragma once
// The summoned storm on the survival road: a creature of the land's active summoned list works
// beside the player for a while, then is dismissed. Its crop updates leave as the player's.
#include <cstdint>
#include <string>

namespace sandbox {
class SurvivalRoad;
}

namespace sandbox::StormRoad {

// Summons `creatureId` for `seconds` of frames, then dismisses it. The line names the unit,
// the plots' stages and the bag, or why nothing was summoned (not in survival, no
// configuration for the creature, no unit made).
std::string Summon(SurvivalRoad& road, int32_t creatureId, float seconds);

}  // namespace sandbox::StormRoad
