/*
 * Answers questions about roles, storages and crops from the configuration tables and the land's
 * indexes, and builds the keys for role texts and icons. The functions keep no state of their own:
 * each call reads the tables afresh and reports a missing table or entry as false, zero, an empty
 * list or a fallback name. The storage lookups go through ElementQuery, and the crop search also
 * walks the land detail.
 */
#include "game/survival/RoleQuery.h"

#include <algorithm>

#include "engine/l10n/Localization.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;

const RoleQuery::RoleCfgBundle* RoleQuery::GetRoleCfg() { return ConfigTables::Roles.get(); }

// Tests only that the key exists; TryGetPlayerRole also needs a non-null entry behind it.
bool RoleQuery::IsPlayerRole(int32_t id) {
    const auto* roles = GetRoleCfg();
    return roles && roles->playerRoleCfg.ContainsKey(id);
}

bool RoleQuery::TryGetPlayerRole(int32_t id, std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg>& role) {
    // Cleared first, so a failed lookup never leaves the caller with the role from an earlier
    // call.
    role.reset();
    const auto* roles = GetRoleCfg();
    const auto* found = roles ? roles->playerRoleCfg.Find(id) : nullptr;
    if (found) role = *found;
    return static_cast<bool>(role);
}

// Searches by animal model id in the animal table, with the same clearing and null handling as
// TryGetPlayerRole.
bool RoleQuery::TryGetNpcRole(int32_t modelId, std::shared_ptr<::Core::Model::WorldV2::RoleConfig::NpcRoleCfg>& role) {
    role.reset();
    const auto* roles = GetRoleCfg();
    const auto* found = roles ? roles->animalModelCfg.Find(modelId) : nullptr;
    if (found) role = *found;
    return static_cast<bool>(role);
}

std::string RoleQuery::GetNpcAssetName(int32_t modelId) {
    std::string name;
    if (ConfigTables::Res)
        if (const auto* m = ConfigTables::Res->assetsModel.Find(modelId); m && *m) name = (*m)->modelPrefab;
    // The fallback covers a missing table, a missing or null record and a record with an empty
    // prefab name; all of them give "model_quest_npc".
    return (name.empty() ? std::string("model_quest") : name) + "_npc";
}

int32_t RoleQuery::GetFirstStorageItem(int32_t elementId) {
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::StorageInfo> storage;
    if (!ElementQuery::TryGetStorageInfo(elementId, storage) || !storage) return 0;
    for (int32_t key : storage->storageItems) return key;  // in configuration order
    return 0;
}

// Walks from the storage's profile to its tile, from the tile to its region, and from the region
// to the crops indexed there. A break anywhere in that chain returns an empty list, so callers
// can't tell it from a region without matching crops.
std::vector<int32_t> RoleQuery::GetCropsForStorage(int32_t elementId) {
    std::vector<int32_t> out;
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::StorageInfo> storage;
    std::shared_ptr<ElementInfoProfile> profile;
    auto land = ElementDataExtensions::LandDetail();
    if (!land || !ElementQuery::TryGetStorageInfo(elementId, storage) || !storage || !ElementDataExtensions::TryGetProfile(elementId, profile))
        return out;
    const auto* tile = land->TileProfiles.Find(profile->basic->tileId);
    if (!tile || !*tile || !(*tile)->basic) return out;
    const auto* byType = land->ElementsByRegionAndType.Find((*tile)->basic->regionId);
    const auto* crops = byType ? byType->Find(static_cast<int32_t>(public_::ElementTypeCrop)) : nullptr;
    if (!crops) return out;
    const auto& stored = storage->storageItems;
    for (int32_t crop : *crops) {
        std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ProductInfo> product;
        if (!ElementQuery::TryGetProductInfo(crop, product) || !product) continue;
        // One matching item in the crop's random pool is enough, whatever the others are. Null
        // pool entries and entries without an item are passed over.
        const bool feeds = std::any_of(product->randomPool.begin(), product->randomPool.end(), [&](const auto& w) {
            return w && w->item && stored.Contains(protocol::ItemKeyOf(*w->item));
        });
        if (feeds) out.push_back(crop);
    }
    return out;
}

// Label keys count from one and icon names from zero: career 0 reads "label_ui_profession_1" but
// uses "Icon_Careers_0".
std::string RoleQuery::GetCareerLabel(int32_t career) { return engine::Localization::Get("label_ui_profession_" + std::to_string(career + 1)); }

std::string RoleQuery::GetCareerIcon(int32_t career) { return "Icon_Careers_" + std::to_string(career); }

std::string RoleQuery::GetCareerIconOutline(int32_t career) { return GetCareerIcon(career) + "_outline"; }

std::string RoleQuery::GetRelationshipLevelUpText(int32_t level) {
    return engine::Localization::Get("label_relationship_levelup_dia_" + std::to_string(level));
}

std::string RoleQuery::FormatAttribute(int32_t attributeId, float value) {
    // The attribute id selects the localized pattern, so how the value is written is decided by
    // the text tables and not here.
    return engine::Localization::Format("label_attr_format_" + std::to_string(attributeId), value);
}
