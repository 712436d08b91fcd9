#pragma once
// Crafting queues of workshop elements: entries wait, run (at most maxWorkerCnt at once, always
// the earliest unfinished ones), finish at their end time, and wait to be claimed. One timer per
// running entry, "element_crafting_{element}_{number}".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/homeland/ModelAliases.h"
#include "game/homeland/ResourceAccess.h"
#include "proto/game/request.pb.h"
#include "proto/public/public.pb.h"

enum class QueueState : int32_t { Waiting = 0, Crafting = 1, Finish = 2 };

class ElementCraftingLogic {
public:
    CraftingResourceAccess Access;

    static std::string TimerKey(int32_t elementId, int32_t number);

    void InitElement(int32_t elementId);
    void Refresh(int32_t elementId, const std::shared_ptr<homeland_model::ElementCraftingData>& data);
    bool TryStart(int32_t owner, request::OperateElementInfo& info,
                  const std::shared_ptr<homeland_model::ElementCraftingData>& data);
    bool TryStartWithFill(int32_t owner, request::OperateElementInfo& info,
                          const std::shared_ptr<homeland_model::ElementCraftingData>& data);
    // `items`: what was refunded (each cost times the entry's count).
    bool TryCancel(int32_t owner, int32_t elementId, int32_t slotIndex,
                   const std::shared_ptr<homeland_model::ElementCraftingData>& data, std::vector<public_::Item>& items);
    bool TrySpeedUp(int32_t owner, int32_t elementId, int32_t slotIndex,
                    const std::shared_ptr<homeland_model::ElementCraftingData>& data, public_::Item& cost);
    bool TryClaim(int32_t owner, int32_t elementId, const request::OperateElementInfo& info,
                  const std::shared_ptr<homeland_model::ElementCraftingData>& data, public_::Item& item);
    bool TryClaimAll(int32_t owner, int32_t elementId, const std::shared_ptr<homeland_model::ElementCraftingData>& data,
                     std::vector<public_::Item>& items);

    int32_t TimerCounter() const { return timerCounter_; }

private:
    bool Costs(const request::OperateElementInfo& info, engine::Dictionary<int32_t, int64_t>& costs,
               const std::shared_ptr<homeland_model::ElementCraftingData>& data) const;
    void Enqueue(int32_t elementId, int32_t recipeId, const std::shared_ptr<homeland_model::ElementCraftingData>& data,
                 int64_t count);
    void Schedule(int32_t elementId, int64_t endTs, const std::shared_ptr<homeland_model::ElementCraftingData>& data);

    int32_t timerCounter_ = 0;
    std::vector<int32_t> timerNumbers_;
};

// The interface's entry points: one request for one workshop element, submitted through
// ElementDataExtensions::SendOperate with the player character as actor.
class CraftingRequests {
public:
    static void StartCrafting(int32_t elementId, int32_t recipeId, int64_t count, bool isFill);
    static void CancelCrafting(int32_t elementId, int32_t slotIndex);
    static void SpeedUpCrafting(int32_t elementId, int32_t slotIndex);
    static void ClaimCrafting(int32_t elementId, int32_t slotIndex, int64_t count);
    static void ClaimAllCrafting(int32_t elementId);
};
