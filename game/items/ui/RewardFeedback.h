#pragma once
// Small feedback routines shared by the homeland's buildings: the flight of gained items and the
// counting rate of investment counters and the gain tip.
#include <cstdint>
#include <vector>

#include "proto/public/public.pb.h"

namespace engine {
class GameObject;
}

namespace RewardFeedback {
// Units a second: the rest in 2.5 s below 1001 remaining, else a tenth (ratio up to 0.5) or a
// half of what remains.
float CountingRate(int64_t remaining, float ratio);
// With anything gained: a 10 ms pulse, the player's "warehouse" sound at 0.7 and one flight per
// gained item from `from`; nothing otherwise.
void FlyRewards(const std::vector<public_::Item>& consumed, const std::vector<public_::Item>& gained, engine::GameObject* from);
// One exchange flight from `from` per `before` item with an `after` item at its index; the last
// `before` item's flight ends in the gain tip of its `after` item with the sum of the flown
// `after` counts (none when the last has no partner). The flight is a recorded "ExchangeFly"
// effect that lands at once.
void FlyItemChanges(const std::vector<public_::Item>& before, const std::vector<public_::Item>& after, engine::GameObject* from);
// Publishes the gain tip of the item's normal icon with the amount.
void ShowGainTip(int32_t itemKey, int64_t amount);
}  // namespace RewardFeedback
