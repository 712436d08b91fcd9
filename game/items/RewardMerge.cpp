/*
 * Flattens a reward list in one pass. Plain items and the contents of opened boxes go through the
 * same lambda, which sums counts in a map and notes each new key in a vector beside it.
 */
#include "game/items/RewardMerge.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/items/BoxConfigs.h"
#include "game/items/ItemKeys.h"
#include "model/Resource.h"

namespace {
constexpr int32_t kBoxType = 5;
}

std::vector<public_::Item> RewardMerge::MergeRewards(const std::vector<public_::Item>& items) {
    // An unordered map has no stable order, so this vector alone decides the order of the result.
    std::vector<int32_t> order;
    std::unordered_map<int32_t, int64_t> sums;
    auto take = [&](const public_::Item& item) {
        const int32_t key = ItemKeys::KeyOf(item);
        auto [it, fresh] = sums.try_emplace(key, 0);
        if (fresh) order.push_back(key);
        // Key 7 with count 2 and later 3 ends as one entry of 5, at the place of the first.
        it->second += item.count();
    };
    for (const auto& item : items) {
        if (item.type() != kBoxType) {
            take(item);
            continue;
        }
        const int32_t key = ItemKeys::KeyOf(item);
        auto box = BoxConfigs::FindBox(key);
        if (!box) {
            engine::Log::Warning("rewards: no configuration of box " + std::to_string(key) + "; kept as it is");
            take(item);
            continue;
        }
        // Opens one level only: a box among the rewards is summed like a plain item.
        for (const auto& reward : box->rewards) take(reward);
    }
    std::vector<public_::Item> merged;
    merged.reserve(order.size());
    for (int32_t key : order) merged.push_back(ItemKeys::MakeProtoItem(key, sums[key]));
    return merged;
}
