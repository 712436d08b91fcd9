/*
 * Draws integers and weighted picks from one shared source: the override while one is set, else a
 * static own source. SetSeed reaches only the own source, so it does not affect draws made through
 * an override.
 */
#include "game/homeland/WeightedRandom.h"

#include <algorithm>
#include <limits>

#include "engine/core/RandomSource.h"
#include "model/ElementConfig.h"

namespace {
engine::RandomSource& Own() {
    static engine::RandomSource source;
    return source;
}
engine::IRandomSource*& Override() {
    static engine::IRandomSource* source = nullptr;
    return source;
}
}  // namespace

engine::IRandomSource& WeightedRandom::Source() { return Override() ? *Override() : Own(); }
void WeightedRandom::SetSeed(int32_t seed) { Own().SetSeed(seed); }
void WeightedRandom::SetSource(engine::IRandomSource* source) { Override() = source; }

int64_t WeightedRandom::Range(int64_t min, int64_t max) {
    if (min >= max) return min;
    const double r = Source().NextDouble();
    const double v = r * static_cast<double>(max - min) + static_cast<double>(min);
    // With min 10, max 14 and r 0.6, v is 12.4 and the result 12. The clamp catches wide ranges,
    // where rounding to double could reach max.
    return std::clamp(static_cast<int64_t>(v), min, max - 1);
}

std::vector<public_::Item> WeightedRandom::Pick(const Pool& pool, int32_t n) {
    std::vector<public_::Item> result;
    if (n <= 0) return result;
    std::vector<const ::Core::Model::WorldV2::ElementConfig::ItemWeight*> kept;
    std::vector<int64_t> sums;
    int64_t total = 0;
    for (const auto& e : pool) {
        if (!e || e->weight <= 0) continue;
        total += e->weight;
        kept.push_back(e.get());
        // Weights 2, 0, 3 give sums 2, 5: x of 1 or 2 picks the first entry, 3 to 5 the third.
        sums.push_back(total);
    }
    if (total == 0) return result;
    result.reserve(static_cast<size_t>(n));
    auto& source = Source();
    for (int32_t i = 0; i < n; ++i) {
        // The strict test keeps total + 1 within int32; larger totals are drawn through a double.
        const int64_t x = total < std::numeric_limits<int32_t>::max()
                              ? source.Next(1, static_cast<int32_t>(total + 1))
                              : 1 + static_cast<int64_t>(source.NextDouble() * static_cast<double>(total));
        auto at = static_cast<size_t>(std::lower_bound(sums.begin(), sums.end(), x) - sums.begin());
        // Guards against a rounded draw above the last sum.
        if (at >= kept.size()) at = kept.size() - 1;
        const auto* entry = kept[at];
        result.push_back(entry->item ? *entry->item : public_::Item());
    }
    return result;
}
