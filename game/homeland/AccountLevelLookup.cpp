/*
 * Reads the count of the experience item and finds the first configured level range that holds it,
 * giving level 0 when the configuration or a match is absent.
 */
#include "game/homeland/AccountLevelLookup.h"

#include <limits>

#include "game/items/ItemStorageAccess.h"
#include "game/app/ConfigTables.h"
#include "model/Component.h"
#include "model/SocialMail.h"
#include "protocol/model/component/utils/RangeModelUtils.h"

int64_t AccountLevelLookup::CurrentExp() { return ItemStorageAccess::GetCount(ExpItemKey); }

std::shared_ptr<::Core::Model::Account::AccountLevelCfg> AccountLevelLookup::FindLevel(int64_t value) {
    const auto& account = ConfigTables::Account;
    if (!account || !account->accountLevelCfg) return nullptr;
    // Checked before the cast to 32 bits, where 4294967297 would become 1 and could match a wrong
    // level.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return nullptr;
    for (const auto& cfg : *account->accountLevelCfg)
        if (cfg && ::Core::Model::Component::Utils::RangeModelUtils::InRange(*cfg, static_cast<int32_t>(value))) return cfg;
    return nullptr;
}

int32_t AccountLevelLookup::CurrentLevel() {
    auto cfg = FindLevel(CurrentExp());
    return cfg ? cfg->lv : 0;
}
