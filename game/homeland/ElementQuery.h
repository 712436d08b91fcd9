#pragma once
// Derived facts about the current land's elements (HomelandContext::LandDetail): their records,
// levels, tiles, slots, bags and exchange rewards. Stateless; lookups give false and null or 0
// when something is missing.
#include <cstdint>
#include <memory>

#include "engine/base/Dictionary.h"
#include "game/homeland/ModelAliases.h"
#include "proto/public/public.pb.h"

namespace Core::Model::WorldV2::Element {
struct ElementDataProfile;
}
namespace Core::Model::WorldV2::ElementConfig {
struct LevelInfo;
struct ProductInfo;
struct StorageInfo;
struct CraftingInfo;
struct ExchangeItemInfo;
}
namespace Core::Model::WorldV2::Resource {
struct ElementDescInfo;
}

class ElementQuery {
public:
    using Recipes = engine::Dictionary<int32_t, std::shared_ptr<homeland_model::RecipeInfo>>;
    using ElementModels = engine::Dictionary<int32_t, std::shared_ptr<::Core::Model::WorldV2::Resource::ElementDescInfo>>;

    // The element's data with its product stage, bag, slots and crafting queue; null without data.
    static std::shared_ptr<::Core::Model::WorldV2::Element::ElementDataProfile> GetElementProfile(int32_t id);
    static bool IsVisibleWhenLocked(int32_t id);
    static bool IsBuilt(int32_t id);
    static bool IsBuiltData(const homeland_model::ElementData& data);
    // Every interaction condition holds (none holds).
    static bool CanInteract(const homeland_model::ElementInfoProfile& profile);
    static bool HasItem(int32_t itemKey);
    static bool TryGetSlots(int32_t id, std::shared_ptr<homeland_model::ElementSlotData>& slots);
    static bool TryGetBag(int32_t id, std::shared_ptr<homeland_model::ElementBagData>& bag);
    static bool TryGetCrafting(int32_t id, std::shared_ptr<homeland_model::ElementCraftingData>& crafting);
    static bool TryGetAnimalElement(int32_t animalId, int32_t& elementId);
    // An unlocked slot beyond the entries, or an entry without occupant.
    static bool HasFreeSlot(const homeland_model::ElementSlotData& slots);
    static int32_t ComposeKey(int32_t type, int32_t id);
    // 0 at or past the last configured level, 2 while an upgrade runs, 1 otherwise.
    static bool TryGetLevelState(int32_t id, int32_t& state);
    // The runtime tile, else the configured one; 0 is none.
    static bool TryGetTileOf(int32_t id, int32_t& tileId);
    static bool TryGetProductInfo(int32_t id, std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ProductInfo>& info);
    static bool TryGetStorageInfo(int32_t id, std::shared_ptr<::Core::Model::WorldV2::ElementConfig::StorageInfo>& info);
    static bool TryGetCraftingInfo(int32_t id, std::shared_ptr<::Core::Model::WorldV2::ElementConfig::CraftingInfo>& info);
    static int32_t GetMaxLevel(const homeland_model::ElementAttrInfo& attr);
    // maxLevel, or with -1 the last configured level; 0 without configured levels.
    static int32_t GetMaxLevelOf(const ::Core::Model::WorldV2::ElementConfig::LevelInfo* level);
    // Bit (bit mod 32) of value.
    static bool HasBit(int32_t value, int32_t bit);
    // Stored plus accrued earnings at or above the bag's capacity; false without a bag (beside
    // the warehouse's idle output, in WarehouseIdleOutput.cpp).
    static bool IsBagFull(int32_t id);
    // The reward's count plus the sale bonus of the exchange (truncated).
    static int64_t GetExchangeRewardCount(const ::Core::Model::WorldV2::ElementConfig::ExchangeItemInfo& info);
    // Empty before the configuration is loaded.
    static const ElementModels& GetElementModels();
    static const Recipes& GetRecipes();
    // One operation on one element, carrying only its id, not filling.
    static void SendSimpleOperate(public_::ElementOperate behavior, int32_t operatorId, int32_t elementId);
};
