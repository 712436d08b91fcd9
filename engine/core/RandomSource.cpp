/*
 * Runs a xorshift generator on per-object state; the draws all pass through NextUInt, which seeds
 * first if needed. Given the same seed, NextUInt yields the same sequence as engine::Random.
 */
#include "engine/core/RandomSource.h"

#include <chrono>

namespace engine {

void RandomSource::SetSeed(int32_t seed) {
    s0_ = static_cast<uint32_t>(seed);
    s1_ = s0_ * 1812433253u + 1u;
    s2_ = s1_ * 1812433253u + 1u;
    s3_ = s2_ * 1812433253u + 1u;
    seeded_ = true;
}

void RandomSource::EnsureSeeded() {
    if (seeded_) return;
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the high half of the tick count into the low half, so both affect the 32-bit seed.
    SetSeed(static_cast<int32_t>(static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(ticks) >> 32)));
}

uint32_t RandomSource::NextUInt() {
    EnsureSeeded();
    const uint32_t t = s0_ ^ (s0_ << 11);
    s0_ = s1_;
    s1_ = s2_;
    s2_ = s3_;
    s3_ = s3_ ^ (s3_ >> 19) ^ t ^ (t >> 8);
    return s3_;
}

double RandomSource::NextDouble() {
    const uint64_t hi = NextUInt() >> 5;  // 27 bits
    const uint64_t lo = NextUInt() >> 6;  // 26 bits
    // Joins the two draws into a 53-bit integer and divides by 2^53, so the largest result stays
    // just below 1.
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

int32_t RandomSource::Next(int32_t lo, int32_t hi) {
    if (lo >= hi) return lo;
    const uint64_t span = static_cast<uint64_t>(int64_t(hi) - int64_t(lo));
    // Next(10, 15) has span 5: a draw of 0.5 gives 2.5, cut to 2, so the result is 12.
    auto step = static_cast<uint64_t>(NextDouble() * static_cast<double>(span));
    if (step >= span) step = span - 1;  // the product can round up to the span
    return static_cast<int32_t>(int64_t(lo) + static_cast<int64_t>(step));
}

}  // namespace engine
