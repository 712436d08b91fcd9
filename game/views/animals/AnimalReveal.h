#pragma once
// What the draw and upgrade results reveal of an animal: its stars popping in after the ones it
// had, and its production rows by career in the configured order.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "proto/game/response.pb.h"

// The reveal of one animal: the stars it had before (0 for a draw) show at once.
struct RevealRequest {
    response::AnimalInfo Info;
    bool Celebrate = false;
    std::function<void()> OnShown;
    std::function<void()> OnStarsDone;
    int32_t OldStar = 0;
};

class DrawCardAnimalView {
public:
    struct StarPop {
        int32_t index;
        float at;  // seconds after the name and stars appear
    };
    // Stars from oldStar up to star (at most maxStar slots) pop at 0.36 x i + 0.1 s.
    static std::vector<StarPop> StarPops(int32_t oldStar, int32_t star, int32_t maxStar);
};

class BaseAnimalAttrTab {
public:
    // One row per career of `showStatSort`, in that order, with the map's value (0 when absent).
    static std::vector<std::pair<int32_t, int64_t>> Rows(const std::map<int32_t, int64_t>& stats,
                                                         const std::vector<int32_t>& showStatSort);
};
