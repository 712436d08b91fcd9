/*
 * Computes when gained stars pop and which attribute rows appear, from its arguments alone and
 * without touching a view.
 */
#include "game/views/animals/AnimalReveal.h"

#include <algorithm>

std::vector<DrawCardAnimalView::StarPop> DrawCardAnimalView::StarPops(int32_t oldStar, int32_t star, int32_t maxStar) {
    std::vector<StarPop> pops;
    const int32_t last = std::min(star, maxStar);
    // Going from 2 stars to 4 with 5 slots yields index 2 at 0.82 s and index 3 at 1.18 s; no gain
    // yields no pops.
    for (int32_t i = std::max(0, oldStar); i < last; ++i) pops.push_back({i, 0.36f * float(i) + 0.1f});
    return pops;
}

std::vector<std::pair<int32_t, int64_t>> BaseAnimalAttrTab::Rows(const std::map<int32_t, int64_t>& stats,
                                                                 const std::vector<int32_t>& showStatSort) {
    std::vector<std::pair<int32_t, int64_t>> rows;
    rows.reserve(showStatSort.size());
    for (int32_t career : showStatSort) {
        auto it = stats.find(career);
        rows.emplace_back(career, it == stats.end() ? 0 : it->second);
    }
    return rows;
}
