#include "game/harvestbattle/ui/HarvestViewRandom.h"

engine::RandomSource& HarvestViewRandom::Source() {
    static engine::RandomSource source;
    return source;
}

void HarvestViewRandom::Seed(int32_t battleSeed) {
    // Apart from the battle's stream: the same seed would make the views repeat the battle's draws.
    Source().SetSeed(static_cast<int32_t>(static_cast<uint32_t>(battleSeed) * 2654435761u ^ 0x5bd1e995u));
}
