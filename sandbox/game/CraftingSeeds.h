#pragma once
// Seeds of the crafting road in the sandbox's homeland record (after HomelandScenario::Seed).
#include <array>
#include <cstdint>

namespace Core::Model::Base {
struct UserData;
}

namespace sandbox::CraftingSeeds {

constexpr int32_t kLandId = 1001;
constexpr int32_t kWorkshop = 307, kWorkshopTile = 2;
// The land's resource capacity that the main home's level 1 gives ("addCap").
constexpr int32_t kMainHomeCapacity = 200;

// Opens the workshop's tile (its unlock already paid, counted in the land's progress once), so the
// workshop stands at its level 1, and gives the land at least the main home's capacity (a seeded
// land holds 0, so no claim would fit).
// False when the record holds no such land or tile.
bool OpenWorkshop(::Core::Model::Base::UserData& user);

// The guest's animals: the land's roles (cats 802 planting, a dog 803 mining), each with its
// statistic for both of the land's careers (planting 0 for the "farm" elements, mining 3 for the
// "barn" warehouse 203) and that of its next star. None is placed in an element; the slot dialogs
// place them. Their ids stay clear of the shop's drawn animals and the arena's athletes.
struct SeededAnimal {
    int32_t id, modelId, star, careerType;
    int64_t planting, mining;          // careerStatMap
    int64_t nextPlanting, nextMining;  // careerNextStatMap
    int32_t power;
};
inline constexpr std::array<SeededAnimal, 3> kAnimals{{
    {101, 802, 1, 0, 12, 4, 18, 6, 120},
    {102, 803, 2, 3, 6, 20, 8, 26, 210},
    {103, 802, 1, 0, 9, 3, 14, 5, 110},
}};
// Gives the record kAnimals, the display records of their models (with their career) and their
// compendium entries; an id the record already owns is kept as it is. False without an animal
// bundle.
bool GiveAnimals(::Core::Model::Base::UserData& user);

}  // namespace sandbox::CraftingSeeds
