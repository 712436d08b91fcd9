#pragma once
// A random source that answers scripted values, in order (the last one repeats).
#include <cstdint>
#include <vector>

#include "engine/core/RandomSource.h"

namespace homeland_test {

class ScriptedRandom final : public engine::IRandomSource {
public:
    std::vector<double> doubles;
    std::vector<int32_t> ints;  // answers of Next(lo, hi), clamped into [lo, hi)
    double NextDouble() override { return Take(doubles, di_, 0.0); }
    int32_t Next(int32_t lo, int32_t hi) override {
        if (lo >= hi) return lo;
        const int32_t v = Take(ints, ii_, lo);
        return v < lo ? lo : v >= hi ? hi - 1 : v;
    }

private:
    template <class T>
    static T Take(const std::vector<T>& list, size_t& i, T fallback) {
        if (list.empty()) return fallback;
        const T v = list[i < list.size() ? i : list.size() - 1];
        ++i;
        return v;
    }
    size_t di_ = 0, ii_ = 0;
};

}  // namespace homeland_test
