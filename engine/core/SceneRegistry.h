#pragma once
// Taking the recipes out of the scene registry, as the Player that loaded them ends.

namespace engine {

// Removes every registered scene recipe; scenes already loaded stay.
void ClearSceneRecipes();

}  // namespace engine
