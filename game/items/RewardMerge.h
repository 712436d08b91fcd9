#pragma once
// One line per item of a reward list: treasure boxes (item type 5) are opened into their
// configured rewards, counts summed per item key in the order of first appearance. A box without
// a configuration stays its own line (warned).
#include <vector>

#include "proto/public/public.pb.h"

class RewardMerge {
public:
    static std::vector<public_::Item> MergeRewards(const std::vector<public_::Item>& items);
};
