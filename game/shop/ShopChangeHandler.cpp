/*
 * Turns the item-change notices of shop sources into a reward box for what was gained and a
 * refresh of the counters for what was not. It works on the notice alone, in that order, and
 * ignores other sources.
 */
#include "game/shop/ShopChangeHandler.h"

#include <unordered_set>
#include <vector>

#include "engine/l10n/Localization.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/items/ItemChangeHandler.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameData.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

namespace {
// The comma expression makes the call while this constant is initialised, so the handler is
// installed without a registration function.
const bool presentationInstalled = (ItemChangeHandler::SetPresentation(&ShopChangeHandler::OnItemChange), true);
}  // namespace

std::string ShopChangeHandler::GetTabName(int32_t tabNumber) {
    return engine::Localization::Get("label_store_tab_" + std::to_string(tabNumber));
}

bool ShopChangeHandler::IsShopSource(const std::string& source) {
    return source == "shop" || source == "shop.item.convert" || source == "shop.item.convert.cost";
}

void ShopChangeHandler::OnItemChange(const response::ItemChangeInfo& info) {
    if (!IsShopSource(info.source())) return;
    if (info.changes_size() > 0 || info.animalinfo_size() > 0) {
        std::vector<public_::Item> gains;
        for (const auto& change : info.changes())
            if (change.item().count() > 0) gains.push_back(change.item());
        auto& marks = GameData::User().drawCardInfo->newAnimal;
        for (const auto& animal : info.animalinfo()) marks.SetItem(animal.id(), 0);
        std::vector<response::AnimalInfo> animals(info.animalinfo().begin(), info.animalinfo().end());
        if (!gains.empty() || !animals.empty()) RewardPresenter::ShowRewardBox(gains, animals).Forget();
    }
    if (info.balance_size() == 0) return;
    // Keys that gained are collected first, because their counters are left alone below. If a
    // purchase takes 100 of one item and gives 5 of another, and both balances arrive, only the
    // counter of the spent item is refreshed here.
    std::unordered_set<int32_t> grown;
    for (const auto& change : info.changes())
        if (change.item().count() > 0) grown.insert(ItemKeys::KeyOf(change.item()));
    for (const auto& balance : info.balance()) {
        const int32_t key = ItemKeys::KeyOf(balance);
        if (grown.count(key)) continue;
        if (IResourceCounter* counter = CollectTargetRegistry::Find(key)) counter->RefreshNow();
    }
}
