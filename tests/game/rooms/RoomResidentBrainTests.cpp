// The room animal's next action from scripted draws.
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/RandomSource.h"
#include "game/rooms/RoomResidentBrain.h"

namespace {

// Serves the queued values from the front. With nothing left, NextDouble gives 0 and Next gives
// lo, so an extra draw does not crash the test. Next also checks the bounds asked for, where hi is
// exclusive.
class ScriptedRandom : public engine::IRandomSource {
public:
    std::deque<int32_t> ints;
    std::deque<double> reals;
    double NextDouble() override {
        const double v = reals.empty() ? 0 : reals.front();
        if (!reals.empty()) reals.pop_front();
        return v;
    }
    int32_t Next(int32_t lo, int32_t hi) override {
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 4) << "r is drawn from 0..3";
        const int32_t v = ints.empty() ? lo : ints.front();
        if (!ints.empty()) ints.pop_front();
        return v;
    }
};

// Logs the calls in order with the radius cut to an int, so one comparison covers which calls
// came, their order and their radii.
class Area : public IRoomWalkArea {
public:
    std::vector<std::string> calls;
    engine::Vector3 RandomPoint(float radius) override {
        calls.push_back("random " + std::to_string(int(radius)));
        return {1, 0, 2};
    }
    engine::Vector3 PointNear(const engine::Vector3& p, float radius) override {
        calls.push_back("near " + std::to_string(int(radius)));
        // The shift of one in x lets the test tell that the second point was derived from the
        // first.
        return {p.x + 1, p.y, p.z};
    }
};

// A rest lasts 3 + 2 * real seconds: a real of 0.5 gives 4. The long walk for r 0 follows the same
// sum, 0.25 giving 3.5, while r 1 lasts 4 even with a real of 0.9.
TEST(RoomResidentBrain, DrawsRestOrOneOfTwoWalks) {
    struct Case {
        int32_t r;
        double real;
        ResidentAction action;
        float timer;
        std::vector<std::string> calls;
        size_t points;
    } cases[] = {
        {2, 0.0, ResidentAction::Idle, 3.0f, {}, 0},
        {3, 1.0, ResidentAction::Idle, 5.0f, {}, 0},
        {3, 0.5, ResidentAction::Idle, 4.0f, {}, 0},
        {1, 0.9, ResidentAction::Moving, 4.0f, {"random 2", "near 2"}, 2},
        {0, 0.25, ResidentAction::Moving, 3.5f, {"random 6"}, 1},
    };
    for (const auto& c : cases) {
        ScriptedRandom random;
        random.ints = {c.r};
        random.reals = {c.real};
        Area area;
        RoomResidentState state;
        // Three stale points: had Think appended to them, r 1 would end with five points instead
        // of two.
        state.path = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}};
        RoomResidentBrain::Think(state, area, random);
        EXPECT_EQ(state.action, c.action) << c.r;
        EXPECT_FLOAT_EQ(state.timer, c.timer) << c.r;
        EXPECT_EQ(area.calls, c.calls) << c.r;
        ASSERT_EQ(state.path.size(), c.points) << "the old path is cleared, r " << c.r;
        if (c.points == 2) { EXPECT_EQ(state.path[1].x, state.path[0].x + 1) << "the second point is near the first"; }
    }
}

TEST(RoomResidentBrain, ARunningTimerIsLeftAlone) {
    ScriptedRandom random;
    random.ints = {1};
    Area area;
    RoomResidentState state;
    // Even 0.01 s left counts as running, so Think must return before it draws or touches the
    // path.
    RoomResidentBrain::SetAction(state, ResidentAction::Moving, 0.01f);
    state.path = {{1, 2, 3}};
    RoomResidentBrain::Think(state, area, random);
    EXPECT_EQ(state.action, ResidentAction::Moving);
    EXPECT_FLOAT_EQ(state.timer, 0.01f);
    EXPECT_EQ(state.path.size(), 1u);
    EXPECT_TRUE(area.calls.empty());
    EXPECT_EQ(random.ints.size(), 1u) << "nothing drawn";
}

TEST(RoomResidentBrain, ASeededSourceRestsAboutHalfOfTheTime) {
    engine::RandomSource random(7);
    Area area;
    int idle = 0;
    for (int i = 0; i < 1000; ++i) {
        // A new state in each round, so no timer carries over.
        RoomResidentState state;
        RoomResidentBrain::Decide(state, area, random);
        idle += state.action == ResidentAction::Idle;
        EXPECT_GE(state.timer, 3.0f);
        EXPECT_LE(state.timer, 5.0f);
    }
    // Two of the four values of r rest, hence 500. The standard deviation is about 16, so 60
    // leaves nearly four of them.
    EXPECT_NEAR(idle, 500, 60);
}

}  // namespace
