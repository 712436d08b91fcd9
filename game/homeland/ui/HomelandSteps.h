#pragma once
// The homeland's first loop as calls a scripted step can make on the running scene: each walks
// the player into an element's trigger area and does what the player would (the dialog's upgrade,
// standing at a site, sowing and working a field, a producer's crop update), advancing the frames
// through `advance` (seconds of game time). Each returns one line naming the operations it sent.
#include <cstdint>
#include <functional>
#include <string>

class HomelandGame;

namespace HomelandSteps {
using Advance = std::function<void(float seconds)>;
// The dialog's upgrade of a building (its level's cost).
std::string Upgrade(HomelandGame& game, int32_t buildingId, const Advance& advance);
// Stands at a building's construction site until nothing more moves, then walks out.
std::string VisitSite(HomelandGame& game, int32_t buildingId, const Advance& advance);
// Sows the field with a recipe and works every cell.
std::string Plant(HomelandGame& game, int32_t fieldId, int32_t recipeId, const Advance& advance);
// Harvests every ripe cell of the field (its growth must have finished).
std::string Harvest(HomelandGame& game, int32_t fieldId, const Advance& advance);
// A producer's crop update, as the gathering sends it.
std::string HarvestProducer(HomelandGame& game, int32_t elementId);
// Sends what waits for the server (the release of "Movement").
void Flush();
}  // namespace HomelandSteps
