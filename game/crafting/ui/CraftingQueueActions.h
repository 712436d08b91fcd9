#pragma once
// The player's actions on a crafting queue, as the crafting views offer them: start one unit of a
// recipe (or offer the quick fill-up for what is missing), claim everything finished, speed up a
// running entry after a buy confirmation. Each checks what the player can afford or store and then
// submits through CraftingRequests; the local rules apply the operation.
#include <cstdint>
#include <functional>

#include "game/crafting/ElementCraftingLogic.h"
#include "game/homeland/ModelAliases.h"
#include "proto/public/public.pb.h"

class CraftingQueueActions {
public:
    // The homeland player's character id (0 without a running land game).
    static int32_t PlayerId();

    static void StartRecipe(int32_t elementId, const homeland_model::RecipeInfo& recipe, std::function<void()> onStart = nullptr);
    // False when nothing is finished or the warehouse has less room than the finished entries.
    static bool ClaimAllFinished(const homeland_model::ElementInfoProfile& profile);
    static bool IsWarehouseFull();
    // Opens the buy confirmation of the entry's skip price; false (nothing opened) unless the entry is crafting.
    static bool SpeedUpWithConfirm(int32_t elementId, const homeland_model::ElementCraftingData& data, int32_t slot,
                                   std::function<void()> onDone = nullptr);
    static void PaySpeedUp(int32_t elementId, int32_t slot, const public_::Item& cost, std::function<void()> onDone = nullptr);
    static int32_t CountInState(const homeland_model::ElementInfoProfile& profile, QueueState state);
    static bool IsEntryInState(const homeland_model::ElementCraftingData& data, int32_t index, QueueState state);

    // Seconds from now to endTs in 64 bits, never below 0.
    static int64_t RemainingSeconds(int64_t endTs, int64_t now);
    // The skip price of an entry at the server's time now.
    static public_::Item SkipPrice(const homeland_model::ElementCraftingSlotData& slot);
};
