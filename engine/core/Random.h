#pragma once
// Seedable pseudo-random numbers (xorshift128) for game logic. Main thread only.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    struct State {
        uint32_t s0, s1, s2, s3;
    };

    static void InitState(int32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // [min, max); min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // [min, max], both ends included; works with min > max too.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();

    // Next raw 32 bits.
    static uint32_t NextUInt();
};

}  // namespace engine
