#pragma once
// The player's animals as the animal views read them: records, career statistics, star rules,
// the standard order and the merge orders, new marks, and the star-upgrade request. Stateless:
// the player's data of GameData, the role configuration and the asset rarities.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game/animals/AnimalListItemData.h"
#include "game/animals/AnimalRarity.h"

namespace Core::Model::Animal {
struct AnimalData;
struct AnimalDataBundle;
struct AnimalCompendium;
}  // namespace Core::Model::Animal
namespace Core::Model::DrawCard {
struct DrawCardDataBundle;
}
namespace Core::Model::WorldV2::RoleConfig {
struct AnimalStarConfig;
struct AnimalStarReqRule;
struct RoleCfgBundle;
}  // namespace Core::Model::WorldV2::RoleConfig
namespace request {
class UpdateAnimal;
}
namespace response {
class AnimalInfo;
}


class AnimalQuery {
public:
    using AnimalData = Core::Model::Animal::AnimalData;
    using Item = std::shared_ptr<AnimalListItemData>;
    using ItemSet = std::unordered_set<const AnimalListItemData*>;

    // A role configuration (its animalStarCfg) that replaces the configuration tables' one.
    static inline std::shared_ptr<Core::Model::WorldV2::RoleConfig::RoleCfgBundle> RoleConfig;

    static Core::Model::Animal::AnimalDataBundle& GetAnimalData();
    static Core::Model::DrawCard::DrawCardDataBundle& GetDrawCardData();
    static const Core::Model::WorldV2::RoleConfig::AnimalStarConfig* GetStarConfig();
    static int32_t GetMaxStar();
    static std::shared_ptr<AnimalData> TryGetAnimal(int32_t animalId);
    static int64_t GetCareerStat(int32_t careerType, const AnimalData& animal);
    static int64_t GetNextCareerStat(int32_t careerType, const AnimalData& animal);
    static int64_t GetCareerStatById(int32_t careerType, int32_t animalId);
    static int32_t GetModelCareerType(int32_t modelId);
    static std::shared_ptr<Core::Model::Animal::AnimalCompendium> TryGetCompendium(int32_t modelId);
    static bool HasCompendium(int32_t modelId);
    // The best statistic of that career among the animals that work nowhere; 0 when none.
    static int64_t GetBestIdleCareerStat(int32_t careerType);
    // Some (model, star) below the highest star occurs twice among the player's animals.
    static bool HasMergeableAnimals();
    // The red dot of a slot building: an idle animal could fill a free slot or beat an occupant
    // at the element's career.
    static bool CanImproveSlot(int32_t elementId);
    // Some built element of the land passes CanImproveSlot.
    static bool HasSlotImprovement();
    static const Core::Model::WorldV2::RoleConfig::AnimalStarReqRule* TryGetStarRule(int32_t star);
    static bool IsMaterialStar(int32_t targetStar, int32_t candidateStar);
    // The model's rarity (an AnimalRarity) from its asset configuration; None without one.
    static int32_t GetRarity(int32_t modelId);

    // Standard order: rarity, star, model id, animal id, each descending.
    static std::vector<std::shared_ptr<AnimalData>> SortAnimals(const std::vector<std::shared_ptr<AnimalData>>& animals);
    static std::vector<Item> SortListItems(const std::vector<Item>& items);
    // Items whose (model, star) occurs at least twice in the list, below the highest star.
    static ItemSet GetMergeableItems(const std::vector<Item>& items);
    // Mergeable first, then the standard order; `mergeable` (optional) receives the set.
    static std::vector<Item> SortForUpgrade(const std::vector<Item>& items, ItemSet* mergeable = nullptr);
    // Valid materials of the target first, then the target, then mergeable, then the standard order.
    static std::vector<Item> SortForMaterialPick(const std::vector<Item>& items, int32_t targetId);

    // "animal.upgrade.star" with AnimalUpgradeStarReq{updateAnimalStar}.
    static void SendUpgradeStar(const std::vector<request::UpdateAnimal>& updates);
    static std::shared_ptr<AnimalData> ToAnimalData(const response::AnimalInfo& info);
    static void MarkNew(int32_t animalId);
    static void ClearNewMark(int32_t animalId);
    static void ClearAllNewMarks();
    static bool IsNew(int32_t animalId);
};
