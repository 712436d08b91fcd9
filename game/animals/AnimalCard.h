#pragma once
// An animal's card for views outside the animal lists (a mail's reward): the card the grids draw,
// with its icon, rarity frame and stars.
#include <cstdint>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The card's object under `parent`.
engine::GameObject* CreateAnimalCard(engine::Transform* parent, const char* name);
// Shows a new animal record on the card: id 0, `modelId` (the model's item key) and `star`.
void ShowAnimalCard(engine::GameObject* card, int32_t modelId, int32_t star);
