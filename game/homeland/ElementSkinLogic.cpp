/*
 * Grants, buys and selects element skins, and creates slot data for elements that have a slot
 * attribute. Ownership is asked of ElementQuery::HasItem, so no separate list of owned skins is
 * kept here. Grants and payments go out through the two callbacks given to SetCallbacks, which
 * must be set before any items can change hands.
 */
#include "game/homeland/ElementSkinLogic.h"

#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemKeys.h"
#include "model/ElementConfig.h"
#include "model/Item.h"

using namespace homeland_model;
using ::Core::Model::WorldV2::ElementConfig::SkinInfo;

namespace {
// Null when the skin table is not loaded, the id is absent or its entry is empty. The table keeps
// ownership of the result.
const SkinInfo* FindSkin(int32_t skinId) {
    const auto& skins = ConfigTables::Skins;
    if (!skins) return nullptr;
    const auto* s = skins->skinCfg.Find(skinId);
    return s && *s ? s->get() : nullptr;
}
}  // namespace

void ElementSkinLogic::SetCallbacks(Change grant, Change pay) {
    grant_ = std::move(grant);
    pay_ = std::move(pay);
}

void ElementSkinLogic::GrantFreeSkins(int32_t owner, ElementData& data) {
    const auto& skins = ConfigTables::Skins;
    if (!skins) return;
    const auto* info = skins->elementSkinInfoCfg.Find(data.id);
    if (!info || !*info || !(*info)->skinList) return;
    int32_t first = 0;
    for (int32_t skinId : *(*info)->skinList) {
        const SkinInfo* skin = FindSkin(skinId);
        if (!skin || ElementQuery::HasItem(skinId)) continue;
        bool free = true;
        // No cost list, or only counts of 0, makes a skin free: counts 0 and 0 pass, 0 and 5 do
        // not.
        if (skin->costs)
            for (const auto& cost : *skin->costs)
                if (cost && cost->count != 0) free = false;
        if (!free) continue;
        if (first == 0) first = skin->skinId;
        if (grant_) grant_(owner, skin->skinId, 1);
    }
    // A skin already chosen is kept; otherwise the element gets the first skin granted in this
    // call, in the order of skinList.
    if (data.skinId == 0) data.skinId = first;
}

bool ElementSkinLogic::SetSkin(int32_t elementId, int32_t skinId) {
    std::shared_ptr<ElementData> data;
    if (!ElementDataExtensions::TryGetElementData(elementId, data) || !ElementQuery::HasItem(skinId)) return false;
    data->skinId = skinId;
    return true;
}

bool ElementSkinLogic::TryUnlockSkin(int32_t owner, int32_t skinId, std::vector<public_::Item>& costs) {
    costs.clear();
    if (ElementQuery::HasItem(skinId)) return false;
    const SkinInfo* skin = FindSkin(skinId);
    if (!skin) return true;
    std::vector<public_::Item> price;
    if (skin->costs)
        for (const auto& cost : *skin->costs) {
            if (!cost) continue;
            const int32_t key = ItemKeys::KeyOf(*cost);
            // The check of the whole price comes before the grant and the payments, so a shortfall
            // at the last cost leaves the items unchanged and costs empty.
            if (cost->count < 0 || ItemStorageAccess::GetCount(key) < cost->count) return false;
            price.push_back(protocol::ItemFromKey(key, cost->count));
        }
    if (grant_) grant_(owner, skinId, 1);
    for (const auto& item : price)
        if (pay_) pay_(owner, protocol::ItemKeyOf(item), item.count());
    costs = std::move(price);
    return true;
}

void ElementSlotInitializer::InitElement(int32_t elementId) {
    std::shared_ptr<ElementSlotData> slot;
    std::shared_ptr<ElementInfoProfile> profile;
    auto land = ElementDataExtensions::LandDetail();
    // Existing slot data is kept, so a repeated call does not reset the unlocked count.
    if (!land || !land->Data || ElementQuery::TryGetSlots(elementId, slot) ||
        !ElementDataExtensions::TryGetProfile(elementId, profile) || !profile->attr || !profile->attr->slot)
        return;
    slot = std::make_shared<ElementSlotData>();
    slot->unlockSlotCnt.SetValueWithoutEvent(profile->attr->slot->initCnt);
    land->Data->elementSlotMap.SetItem(elementId, slot);
}
