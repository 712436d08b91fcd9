#pragma once
// Sends the player to where an item can be obtained (least form: the requests are recorded).
#include <cstdint>
#include <vector>

class SourceGuide {
public:
    static inline std::vector<int32_t> Requested;  // item keys, in order
    static void GoToItemSource(int32_t itemKey) { Requested.push_back(itemKey); }
};
