/*
 * Runs the crafting queue of an element, whose entries go from waiting through crafting to
 * finished. Commands check everything they can before they move items through the Access
 * callbacks, then change the queue and call Refresh. Refresh is where waiting entries are started,
 * due ones are finished and timers are set; each timer leads back into it. CraftingRequests is
 * separate: it only packs the player's wishes into operate messages and does not touch the queue.
 */
#include "game/crafting/ElementCraftingLogic.h"

#include <algorithm>
#include <limits>

#include "foundation/kit/TimeKit.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/CostSettlement.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/TimerService.h"
#include "game/app/ConditionService.h"
#include "game/homeland/HomelandGame.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;

namespace {
int32_t StateOf(const ElementCraftingSlotData& s) { return s.state.Value(); }
constexpr int32_t kWaiting = static_cast<int32_t>(QueueState::Waiting);
constexpr int32_t kCrafting = static_cast<int32_t>(QueueState::Crafting);
constexpr int32_t kFinish = static_cast<int32_t>(QueueState::Finish);

// a * b, or false when it would not fit in 64 bits or either is negative.
bool Multiply(int64_t a, int64_t b, int64_t& out) {
    if (a < 0 || b < 0) return false;
    // Dividing the limit avoids the overflow itself, which is undefined for signed numbers; the
    // test for zero guards the division.
    if (a != 0 && b > std::numeric_limits<int64_t>::max() / a) return false;
    out = a * b;
    return true;
}
}  // namespace

// The number tells apart several timers of one element: element 12 and number 3 give
// "element_crafting_12_3".
std::string ElementCraftingLogic::TimerKey(int32_t elementId, int32_t number) {
    return "element_crafting_" + std::to_string(elementId) + "_" + std::to_string(number);
}

void ElementCraftingLogic::InitElement(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    auto land = ElementDataExtensions::LandDetail();
    if (!land || !land->Data || !ElementDataExtensions::TryGetProfile(elementId, profile) || !profile->attr ||
        !ElementDataExtensions::HasCapability(*profile->attr, public_::Capability_Crafting))
        return;
    std::shared_ptr<ElementCraftingData> data;
    // An existing queue is kept, so calling this again updates the limits without losing entries.
    if (!ElementQuery::TryGetCrafting(elementId, data)) {
        data = std::make_shared<ElementCraftingData>();
        land->Data->craftingQueueMap.SetItem(elementId, data);
    }
    int32_t slots = 0, workers = 0;
    if (const auto& craft = profile->attr->craft) {
        // Slots add up: each entry whose conditions are met gives one more.
        for (const auto& cond : craft->conditionSlots)
            if (cond && ConditionService::AreAllMet(cond->condList)) ++slots;
        // Workers do not add up: the last entry that is met wins. With entries for 1, 2 and 3
        // workers and the first two met, the result is 2, so the order of the configuration
        // matters.
        for (const auto& cond : craft->maxWorkerCond)
            if (cond && ConditionService::AreAllMet(cond->condList)) workers = cond->workerCnt;
    }
    data->maxSlotCnt.SetValue(slots);
    data->maxWorkerCnt.SetValue(workers);
    // Comes after the limits are set, because Refresh reads the worker count.
    Refresh(elementId, data);
}

void ElementCraftingLogic::Refresh(int32_t elementId, const std::shared_ptr<ElementCraftingData>& data) {
    if (!data) return;
    for (int32_t n : timerNumbers_)
        if (Access.Timers) Access.Timers->RemoveTimer(TimerKey(elementId, n));
    timerNumbers_.clear();
    const int64_t now = TimeKit::GetServerTime();
    // Workers still free in this pass. With 2 workers and a queue of finished, crafting, waiting,
    // waiting, the first entry takes none, the second takes one, the third starts and takes the
    // other, and the fourth goes on waiting.
    int32_t workers = data->maxWorkerCnt.Value();
    bool changed = false;
    auto& queue = data->slotQueue;
    for (int32_t i = 0; i < queue.Count(); ++i) {
        const auto& entry = queue[static_cast<size_t>(i)];
        if (!entry) continue;
        const int32_t state = StateOf(*entry);
        if (state == kFinish) continue;
        // A due entry is finished without taking a worker, so a waiting entry behind it can start
        // in the same pass.
        if (state == kCrafting && now >= entry->endTs) {
            entry->state.SetValue(kFinish);
            changed = true;
            continue;
        }
        if (state == kWaiting) {
            // An entry whose recipe is not found stays waiting and takes no worker.
            if (const RecipeInfo* recipe = ElementDataExtensions::FindRecipe(entry->recipeId)) {
                int64_t duration;
                // The time covers the whole batch: cd 30 and count 4 end at now + 120. If the
                // product does not fit, the 32-bit maximum is used.
                if (!Multiply(recipe->cd, entry->count, duration)) duration = std::numeric_limits<int32_t>::max();
                entry->endTs = now + duration;
                entry->state.SetValue(kCrafting);
                changed = true;
            }
        }
        if (StateOf(*entry) == kCrafting && now < entry->endTs) {
            Schedule(elementId, entry->endTs, data);
            --workers;
        }
        if (workers <= 0) break;
    }
    // Called once after the loop, so observers of the queue see the finished pass and not each
    // step of it.
    if (changed) Vantor::Observables::Runtime::PropertyObserver::Invoke(data->slotQueue);
}

void ElementCraftingLogic::Schedule(int32_t elementId, int64_t endTs, const std::shared_ptr<ElementCraftingData>& data) {
    // Without a timer service, entries move on only when some other call reaches Refresh.
    if (!Access.Timers) return;
    const int32_t number = ++timerCounter_;
    timerNumbers_.push_back(number);
    // The timer must not keep a dropped queue alive; if the data is gone, the callback does
    // nothing. It also captures this, so the logic object has to outlive its timers.
    std::weak_ptr<ElementCraftingData> weak = data;
    Access.Timers->AddTimer(TimerKey(elementId, number), static_cast<float>(endTs - TimeKit::GetServerTime()),
                            [this, elementId, weak] {
                                if (auto d = weak.lock()) Refresh(elementId, d);
                            });
}

// One slot holds the whole batch. Nothing is checked or paid here; both callers do that first.
void ElementCraftingLogic::Enqueue(int32_t elementId, int32_t recipeId, const std::shared_ptr<ElementCraftingData>& data,
                                   int64_t count) {
    auto entry = std::make_shared<ElementCraftingSlotData>();
    entry->recipeId = recipeId;
    entry->count = count;
    data->slotQueue.Add(entry);
    Refresh(elementId, data);
}

// Checks a start and adds up its price without changing the queue or the items. After false, costs
// may be partly filled and must not be used.
bool ElementCraftingLogic::Costs(const request::OperateElementInfo& info, engine::Dictionary<int32_t, int64_t>& costs,
                                 const std::shared_ptr<ElementCraftingData>& data) const {
    const RecipeInfo* recipe = ElementDataExtensions::FindRecipe(info.recipeid());
    // Finished entries that have not been claimed still occupy their slots.
    if (!data || !recipe || info.recipecnt() < 1 || data->slotQueue.Count() >= data->maxSlotCnt.Value()) return false;
    for (const auto& item : recipe->costItems) {
        int64_t cost;
        if (!Multiply(item.count(), info.recipecnt(), cost)) return false;
        // Adding merges cost lines of the same item: lines of 2 and 3 with a batch of 4 give 8 +
        // 12 = 20, so the holdings check sees the full need.
        costs[protocol::ItemKeyOf(item)] += cost;
    }
    return true;
}

bool ElementCraftingLogic::TryStart(int32_t owner, request::OperateElementInfo& info,
                                    const std::shared_ptr<ElementCraftingData>& data) {
    engine::Dictionary<int32_t, int64_t> costs;
    if (!Costs(info, costs, data)) return false;
    // All holdings are checked before the first removal, so a refusal takes nothing. Without
    // GetHeld, a recipe that has costs is refused.
    for (const auto& [key, cost] : costs)
        if (!Access.GetHeld || Access.GetHeld(owner, key) < cost) return false;
    for (const auto& [key, cost] : costs) {
        if (Access.Remove) Access.Remove(owner, key, cost);
        (*info.mutable_investmap())[key] += cost;
    }
    Enqueue(info.eleid(), info.recipeid(), data, info.recipecnt());
    return true;
}

// Leaves payment to CostSettlement, which gets the same callbacks and a pointer to the request's
// investmap. The entry is queued only when the settlement succeeds.
bool ElementCraftingLogic::TryStartWithFill(int32_t owner, request::OperateElementInfo& info,
                                            const std::shared_ptr<ElementCraftingData>& data) {
    engine::Dictionary<int32_t, int64_t> costs;
    if (!Costs(info, costs, data)) return false;
    ResourceCost cost;
    cost.payerId = owner;
    cost.required = costs;
    cost.invested = info.mutable_investmap();
    cost.GetHeld = Access.GetHeld;
    cost.Remove = Access.Remove;
    engine::Dictionary<int32_t, int64_t> converted;
    if (!CostSettlement::TrySettle(cost, converted)) return false;
    Enqueue(info.eleid(), info.recipeid(), data, info.recipecnt());
    return true;
}

bool ElementCraftingLogic::TryCancel(int32_t owner, int32_t elementId, int32_t slotIndex,
                                     const std::shared_ptr<ElementCraftingData>& data, std::vector<public_::Item>& items) {
    items.clear();
    if (!data || slotIndex < 0 || slotIndex >= data->slotQueue.Count()) return false;
    // Holding the shared pointer keeps the entry valid after it leaves the queue.
    const auto entry = data->slotQueue[static_cast<size_t>(slotIndex)];
    const RecipeInfo* recipe = entry ? ElementDataExtensions::FindRecipe(entry->recipeId) : nullptr;
    if (!recipe) return false;
    std::vector<public_::Item> refunded;
    // The complete refund is worked out before anything is handed back, so a product that does not
    // fit leaves items and queue unchanged. A count of 4 at a cost of 3 refunds 12.
    for (const auto& item : recipe->costItems) {
        int64_t count;
        if (!Multiply(entry->count, item.count(), count)) return false;
        refunded.push_back(protocol::ItemFromKey(protocol::ItemKeyOf(item), count));
    }
    for (const auto& item : refunded)
        if (Access.Add) Access.Add(owner, protocol::ItemKeyOf(item), item.count());
    data->slotQueue.RemoveAt(slotIndex);
    // Lets a waiting entry use the worker this one may have held.
    Refresh(elementId, data);
    items = std::move(refunded);
    return true;
}

bool ElementCraftingLogic::TrySpeedUp(int32_t owner, int32_t elementId, int32_t slotIndex,
                                      const std::shared_ptr<ElementCraftingData>& data, public_::Item& cost) {
    if (!data || slotIndex < 0 || slotIndex >= data->slotQueue.Count()) return false;
    const auto entry = data->slotQueue[static_cast<size_t>(slotIndex)];
    if (!entry || StateOf(*entry) != kCrafting) return false;
    const auto remaining = static_cast<int32_t>(entry->endTs - TimeKit::GetServerTime());
    public_::Item price;
    // Time already past counts as 0, not as a negative remainder.
    if (!ElementDataExtensions::TrySpeedUpCost(std::max(0, remaining), price)) return false;
    const int32_t key = protocol::ItemKeyOf(price);
    if (ItemStorageAccess::GetCount(key) - price.count() < 0) return false;
    // Set before Refresh, which then skips this entry and can give its worker to the next one.
    entry->state.SetValue(kFinish);
    if (Access.Remove) Access.Remove(owner, key, price.count());
    Refresh(elementId, data);
    cost = price;
    return true;
}

// Claims all or part of a finished batch. From a count of 5, claiming 2 leaves 3 in the same slot.
bool ElementCraftingLogic::TryClaim(int32_t owner, int32_t elementId, const request::OperateElementInfo& info,
                                    const std::shared_ptr<ElementCraftingData>& data, public_::Item& item) {
    const int32_t index = info.slotindex();
    if (!data || index < 0 || index >= data->slotQueue.Count() || info.recipecnt() < 1) return false;
    const auto entry = data->slotQueue[static_cast<size_t>(index)];
    if (!entry || StateOf(*entry) != kFinish || entry->count < info.recipecnt()) return false;
    const RecipeInfo* recipe = ElementDataExtensions::FindRecipe(entry->recipeId);
    // The recipe's output is per unit: an output of 2 and a claim of 3 give 6 items.
    int64_t count;
    if (!recipe || !Multiply(recipe->outputItem.count(), info.recipecnt(), count)) return false;
    // The full amount must fit, and this is the last check before items are added. Without
    // GetFreeSpace nothing can be claimed.
    if (!Access.GetFreeSpace || Access.GetFreeSpace(owner) < count) return false;
    item = recipe->outputItem;
    item.set_count(count);
    if (Access.Add) Access.Add(owner, protocol::ItemKeyOf(item), count);
    entry->count -= info.recipecnt();
    // Only an emptied slot needs a Refresh; a finished entry with units left uses no worker.
    if (entry->count < 1) {
        data->slotQueue.RemoveAt(index);
        Refresh(elementId, data);
    }
    return true;
}

bool ElementCraftingLogic::TryClaimAll(int32_t owner, int32_t elementId, const std::shared_ptr<ElementCraftingData>& data,
                                       std::vector<public_::Item>& items) {
    items.clear();
    if (!data) return false;
    // The index moves only past skipped entries, because RemoveAt shifts the next entry into
    // position i.
    for (int32_t i = 0; i < data->slotQueue.Count();) {
        const auto entry = data->slotQueue[static_cast<size_t>(i)];
        const RecipeInfo* recipe = entry ? ElementDataExtensions::FindRecipe(entry->recipeId) : nullptr;
        if (!entry || StateOf(*entry) != kFinish || !recipe) {
            ++i;
            continue;
        }
        int64_t count;
        // Stops at the first batch that does not fit, even if a later one would. Batches claimed
        // before it stay claimed, and space is asked for again each turn because Add has used
        // some.
        if (!Multiply(recipe->outputItem.count(), entry->count, count) || !Access.GetFreeSpace ||
            Access.GetFreeSpace(owner) < count)
            break;
        public_::Item item = recipe->outputItem;
        item.set_count(count);
        items.push_back(item);
        data->slotQueue.RemoveAt(i);
        if (Access.Add) Access.Add(owner, protocol::ItemKeyOf(item), count);
    }
    Refresh(elementId, data);
    // True means at least one batch was claimed, not that none is left.
    return !items.empty();
}

namespace {
// The operating element is 0 when no homeland game is running.
int32_t Actor() {
    auto* game = HomelandContext::GameAs<HomelandGame>();
    return game ? game->PlayerElementId() : 0;
}
void Send(public_::ElementOperate behavior, const request::OperateElementInfo& info, bool isFill) {
    ElementDataExtensions::SendOperate(behavior, Actor(), info, isFill);
}
}  // namespace

// The only request that passes on the caller's isFill; the others send false.
void CraftingRequests::StartCrafting(int32_t elementId, int32_t recipeId, int64_t count, bool isFill) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    info.set_recipeid(recipeId);
    info.set_recipecnt(count);
    Send(public_::ElementOperateCrafting, info, isFill);
}

void CraftingRequests::CancelCrafting(int32_t elementId, int32_t slotIndex) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    info.set_slotindex(slotIndex);
    Send(public_::ElementOperateCancelCrafting, info, false);
}

void CraftingRequests::SpeedUpCrafting(int32_t elementId, int32_t slotIndex) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    info.set_slotindex(slotIndex);
    Send(public_::ElementOperateSpeedCrafting, info, false);
}

// The count may be smaller than the batch. The slot index is a position in the queue, and
// positions behind a removed entry move down by one, so read it just before sending.
void CraftingRequests::ClaimCrafting(int32_t elementId, int32_t slotIndex, int64_t count) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    info.set_slotindex(slotIndex);
    info.set_recipecnt(count);
    Send(public_::ElementOperateClaimCrafting, info, false);
}

void CraftingRequests::ClaimAllCrafting(int32_t elementId) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    Send(public_::ElementOperateCraftingClaimAll, info, false);
}
