#pragma once
// The homeland's weighted rolls: a range of integers and picks from a weighted pool. One source,
// seeded from the device clock at first use; tests fix it with SetSeed or replace it.
#include <cstdint>
#include <memory>
#include <vector>

#include "proto/public/public.pb.h"

namespace engine {
class IRandomSource;
}
namespace Core::Model::WorldV2::ElementConfig {
struct ItemWeight;
}

class WeightedRandom {
public:
    using Pool = std::vector<std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ItemWeight>>;

    static engine::IRandomSource& Source();
    static void SetSeed(int32_t seed);
    // Draws from `source` instead (not owned); null goes back to the own source.
    static void SetSource(engine::IRandomSource* source);

    // min when min >= max; else trunc(r * (max - min) + min) with r in [0, 1) (max never comes).
    static int64_t Range(int64_t min, int64_t max);
    // n draws in [1, total] over the entries of positive weight, each found by bisection in the
    // running sums; an entry without item gives an empty item.
    static std::vector<public_::Item> Pick(const Pool& pool, int32_t n);
};
