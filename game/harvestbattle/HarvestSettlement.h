#pragma once
// How a harvest battle ended for the local player: win or loss, the seconds left and the
// player's rank and harvested share.
#include <cstdint>
#include <string>

enum class HarvestResult : int32_t { Win = 0, Lose = 1 };

struct HarvestSettlementData {
    int32_t secondsLeft = 0;
    HarvestResult result = HarvestResult::Win;
    struct RankData {
        std::string uid;
        int32_t rank = 0;
        float percent = 0.0f;
    } rankData;
};
