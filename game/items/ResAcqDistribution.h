#pragma once
// One channel of a resource's acquisition (or one line of a race score breakdown): its display
// name, a second text, and the amount that came from it.
#include <cstdint>
#include <string>

struct ResAcqDistribution {
    std::string Name;
    std::string Text;
    int32_t Amount = 0;
};
