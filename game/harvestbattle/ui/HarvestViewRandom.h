#pragma once
// The harvest views' own random source: the views' spawn points, colours and names, the order of
// empty prop points, the crops' turns, the blasts of dropped piles and the transfer points' own
// toggles draw from it, never from the battle's source. Seeded with the battle the views show, so
// a seeded battle replays with its views and the battle's draws are its own with or without them.
#include <cstdint>

#include "engine/core/RandomSource.h"

class HarvestViewRandom {
public:
    static engine::RandomSource& Source();
    // The source of a battle seeded with `battleSeed` (a seed of its own, not the battle's).
    static void Seed(int32_t battleSeed);
    // Uniform in [lo, hi); lo when hi <= lo.
    static int32_t Range(int32_t lo, int32_t hi) { return Source().Next(lo, hi); }
    static float Range(float lo, float hi) { return lo + static_cast<float>(Source().NextDouble()) * (hi - lo); }
    // Uniform in [0, 1).
    static float Value() { return static_cast<float>(Source().NextDouble()); }
};
