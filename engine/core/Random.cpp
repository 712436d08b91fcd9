/*
 * Draws random numbers from one process-wide xorshift state, seeded from std::random_device at
 * first use until InitState or SetState replaces it. The draws all go through NextUInt, so they
 * share and advance one sequence.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

Random::State MakeState(uint32_t seed) {
    Random::State s;
    s.s0 = seed;
    // The + 1 keeps the state from being all zero, where xorshift would stay forever: seed 0 gives
    // s1 = 1.
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State& Current() {
    static Random::State state = MakeState(std::random_device{}());
    return state;
}

}  // namespace

void Random::InitState(int32_t seed) { Current() = MakeState(uint32_t(seed)); }
Random::State Random::GetState() { return Current(); }
void Random::SetState(const State& state) { Current() = state; }

uint32_t Random::NextUInt() {
    State& s = Current();
    uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can exceed int32_t. Range(-2, 3) has span 5, so a raw
    // draw of 12 gives -2 + 12 % 5 = 0.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int32_t(int64_t(min) + int64_t(uint64_t(NextUInt()) % span));
}

float Random::Value() { return float(NextUInt() & 0x7FFFFFu) / float(0x7FFFFFu); }

float Random::Range(float min, float max) {
    float t = Value();
    if (t >= 1.0f) return max;
    float v = min + (max - min) * t;
    // Rounding must not step past either end.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : v > hi ? hi : v;
}

Vector3 Random::InsideUnitSphere() {
    // Draws points in the enclosing cube until one falls within the sphere, so the number of draws
    // used varies.
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        float sq = v.sqrMagnitude();
        // Very short vectors are redrawn, which also rules out dividing by zero.
        if (sq > 1e-6f) return v / std::sqrt(sq);
    }
}

}  // namespace engine
