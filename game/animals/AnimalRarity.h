#pragma once
#include <cstdint>

// Rarity levels of an animal model.
enum class AnimalRarity : int32_t { Invalid = -1, None = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4 };
