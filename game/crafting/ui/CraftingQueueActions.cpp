/*
 * Checks a player's crafting action against what they own and can store, then hands it to
 * CraftingRequests. A start or a speed-up that cannot be paid for goes through QuickFillUp first,
 * and the request is submitted from its callback, so in that case the call returns before anything
 * is sent. The caller's hooks run at different points: onStart before the request, onDone after
 * it. Nothing is kept between calls; what a callback needs later is captured by value.
 */
#include "game/crafting/ui/CraftingQueueActions.h"

#include <algorithm>
#include <memory>

#include "engine/l10n/Localization.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/QuickFillUp.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "game/shop/ui/ShopDialogs.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

using namespace homeland_model;

int32_t CraftingQueueActions::PlayerId() {
    auto* game = dynamic_cast<HomelandGame*>(HomelandContext::Game);
    return game ? game->PlayerElementId() : 0;
}

void CraftingQueueActions::StartRecipe(int32_t elementId, const RecipeInfo& recipe, std::function<void()> onStart) {
    // Costs are summed per item key, so a recipe that lists one item twice, say 3 and 2, is
    // checked for 5 at once instead of twice against the same stock.
    QuickFillUp::ItemSet costs;
    for (const auto& item : recipe.costItems) costs[protocol::ItemKeyOf(item)] += item.count();
    const QuickFillUp::ItemSet missing = QuickFillUp::ComputeLacking(costs);
    const int32_t recipeId = recipe.id;
    if (missing.Empty()) {
        if (onStart) onStart();
        CraftingRequests::StartCrafting(elementId, recipeId, 1, false);
        return;
    }
    // With a fill-up already on screen a further tap does nothing: no second dialog, no onStart
    // and no request.
    if (DialogUtil::IsDialogShowing<QuickFillUpDialog>()) return;
    QuickFillUp::FillUp(missing, [elementId, recipeId, onStart] {
        if (onStart) onStart();
        CraftingRequests::StartCrafting(elementId, recipeId, 1, true);
    });
}

bool CraftingQueueActions::ClaimAllFinished(const ElementInfoProfile& profile) {
    const int32_t finished = CountInState(profile, QueueState::Finish);
    if (finished == 0 || !profile.basic) return false;
    // Each finished entry needs one unit of free space, and it is all or nothing: with 3 finished
    // and room for 2 the tip is shown and nothing is claimed. Without the homeland logic the room
    // counts as 0.
    const int64_t room = HomelandContext::Logic ? HomelandContext::Logic->Storages().GetFreeSpace(PlayerId()) : 0;
    if (room >= finished) {
        CraftingRequests::ClaimAllCrafting(profile.basic->id);
        return true;
    }
    TipManager::ShowTip(engine::Localization::Get("label_homeland_warehouse_full"));
    return false;
}

bool CraftingQueueActions::IsWarehouseFull() {
    const int64_t room = HomelandContext::Logic ? HomelandContext::Logic->Storages().GetFreeSpace(PlayerId()) : 0;
    return room < 1;
}

int64_t CraftingQueueActions::RemainingSeconds(int64_t endTs, int64_t now) {
    if (endTs <= now) return 0;
    return endTs - now;
}

public_::Item CraftingQueueActions::SkipPrice(const ElementCraftingSlotData& slot) {
    return ElementDataExtensions::SpeedUpCost(RemainingSeconds(slot.endTs, TimeKit::GetServerTime()));
}

bool CraftingQueueActions::SpeedUpWithConfirm(int32_t elementId, const ElementCraftingData& data, int32_t slot,
                                              std::function<void()> onDone) {
    if (!IsEntryInState(data, slot, QueueState::Crafting)) return false;
    const public_::Item cost = SkipPrice(*data.slotQueue[static_cast<size_t>(slot)]);
    HomelandDialogs::RegisterTemplates();
    auto ctx = std::make_shared<BuyConfirmContext>();
    ctx->Text = engine::Localization::Get("label_ui_warehouse_skip_time");
    ctx->Items = {cost};
    // Runs after this call has returned, so it holds the ids and the price by value and not the
    // reference to data. The price is the one shown at opening; it is not worked out again on
    // confirm.
    ctx->OnConfirm = [elementId, slot, cost, onDone] { PaySpeedUp(elementId, slot, cost, onDone); };
    DialogUtil::ShowDialog<BuyConfirmDialog>(ctx, DialogShowOption::kStack);
    return true;
}

void CraftingQueueActions::PaySpeedUp(int32_t elementId, int32_t slot, const public_::Item& cost, std::function<void()> onDone) {
    const int32_t key = protocol::ItemKeyOf(cost);
    if (ItemStorageAccess::GetCount(key) < cost.count()) {
        // The whole price is offered, not only the part missing.
        QuickFillUp::FillUp(key, cost.count(), [elementId, slot, onDone] {
            CraftingRequests::SpeedUpCrafting(elementId, slot);
            if (onDone) onDone();
        });
        return;
    }
    CraftingRequests::SpeedUpCrafting(elementId, slot);
    if (onDone) onDone();
}

int32_t CraftingQueueActions::CountInState(const ElementInfoProfile& profile, QueueState state) {
    std::shared_ptr<ElementCraftingData> data;
    // A profile without basic or crafting data counts as 0, so ClaimAllFinished stops there
    // without a tip.
    if (!profile.basic || !ElementQuery::TryGetCrafting(profile.basic->id, data) || !data) return 0;
    int32_t n = 0;
    for (const auto& entry : data->slotQueue)
        if (entry && entry->state.Value() == static_cast<int32_t>(state)) ++n;
    return n;
}

bool CraftingQueueActions::IsEntryInState(const ElementCraftingData& data, int32_t index, QueueState state) {
    // The bounds are tested before the cast, as a negative index would turn into a huge size_t.
    if (index < 0 || index >= data.slotQueue.Count()) return false;
    const auto& entry = data.slotQueue[static_cast<size_t>(index)];
    return entry && entry->state.Value() == static_cast<int32_t>(state);
}
