#pragma once
// Seeds of the crafting road in the sandbox's homeland record (after HomelandScenario::Seed).
#include <cstdint>

namespace Core::Model::Base {
struct UserData;
}

namespace sandbox::CraftingSeeds {

constexpr int32_t kLandId = 1001;
constexpr int32_t kWorkshop = 307, kWorkshopTile = 2;
// The land's resource capacity that the main home's level 1 gives ("addCap").
constexpr int32_t kMainHomeCapacity = 200;

// Opens the workshop's tile (its unlock already paid), so the workshop stands at its level 1, and
// gives the land at least the main home's capacity (a seeded land holds 0, so no claim would fit).
// False when the record holds no such land or tile.
bool OpenWorkshop(::Core::Model::Base::UserData& user);

}  // namespace sandbox::CraftingSeeds
