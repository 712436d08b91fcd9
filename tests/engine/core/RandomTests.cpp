/*
 * Checks the shared random generator in two ways: replaying a seed or a saved state has to
 * reproduce the same output, and the samplers have to stay within their bounds. The state is
 * static and carries over between calls, so each test seeds it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::Random;

namespace {

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<uint32_t> a;
    for (int i = 0; i < 8; ++i) a.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::NextUInt(), a[size_t(i)]);
    Random::InitState(43);
    EXPECT_NE(Random::NextUInt(), a[0]);

    // The state is taken before the draw, so restoring it rewinds the generator by that one draw.
    auto state = Random::GetState();
    float v = Random::Value();
    Random::SetState(state);
    EXPECT_EQ(Random::Value(), v);
}

TEST(RandomTest, RangesAndShapes) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
        float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_LE(Random::InsideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::InsideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::OnUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An inverted range gives back its first argument, just as the empty range 5 to 5 does.
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    // The full int range does not overflow.
    int wide = Random::Range(INT32_MIN, INT32_MAX);
    // The span here is 4294967295, too wide for a signed int, and the upper bound still has to
    // stay exclusive.
    EXPECT_LT(wide, INT32_MAX);
}

}  // namespace
