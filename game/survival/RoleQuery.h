#pragma once
// Lookups around roles (the player's characters and the animals that work as non-player
// characters) and the text keys of careers, relationship levels and attributes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Core::Model::WorldV2::RoleConfig {
struct RoleCfgBundle;
struct RoleCfg;
struct NpcRoleCfg;
}  // namespace Core::Model::WorldV2::RoleConfig

class RoleQuery {
public:
    using RoleCfgBundle = ::Core::Model::WorldV2::RoleConfig::RoleCfgBundle;
    // The role tables (null before they are installed).
    static const RoleCfgBundle* GetRoleCfg();
    static bool IsPlayerRole(int32_t roleId);
    static bool TryGetPlayerRole(int32_t roleId, std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg>& role);
    static bool TryGetNpcRole(int32_t animalModelId, std::shared_ptr<::Core::Model::WorldV2::RoleConfig::NpcRoleCfg>& role);
    // The model's asset name ("model_quest" without one) followed by "_npc".
    static std::string GetNpcAssetName(int32_t modelId);
    // The first item key of the element's storage configuration; 0 without one.
    static int32_t GetFirstStorageItem(int32_t elementId);
    // The crop elements of the storage's region whose products it stores, in index order.
    static std::vector<int32_t> GetCropsForStorage(int32_t elementId);
    static std::string GetCareerLabel(int32_t career);
    static std::string GetCareerIcon(int32_t career);
    static std::string GetCareerIconOutline(int32_t career);
    static std::string GetRelationshipLevelUpText(int32_t level);
    static std::string FormatAttribute(int32_t attributeId, float value);
};
