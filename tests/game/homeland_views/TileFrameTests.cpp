// The frame over a locked tile: the deposit loop's pacing and ticks, a tile with nothing to pay,
// a loop that runs dry under the player, and a visit that never settles.
#include <gtest/gtest.h>

#include <cmath>

#include "HomelandSceneFixture.h"
#include "game/survivalworld/map/TileEntityUpgrade.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kLockedTile = 3;  // configured without a cost, not in the record
constexpr int32_t kWood = 201;
// Six times shorter than the smallest paced gap of 0.03 s, so a measured gap is off by about one
// tick at most.
constexpr float kDt = 0.005f;

class TileFrameTest : public HomelandSceneTest {
protected:
    void SetUp() override { Enter(); }

    // A cost of 0 leaves the requirements empty instead of adding an item with the amount 0. The
    // frame takes over the model, which is later read through Tile().
    TileEntityUpgrade* Frame(int64_t cost) {
        auto* go = engine::GameObject::Create("TileFrame");
        auto* frame = go->AddComponent<TileEntityUpgrade>();
        auto data = std::make_unique<TileUnlockInvestModel>();
        data->TileId = kLockedTile;
        if (cost > 0) data->Entry.requiredItems.Set(kWood, cost);
        frame->Init(std::move(data));
        return frame;
    }
    // Game times at which the first cost's progress moved, while the player stands.
    std::vector<float> DepositTimes(TileEntityUpgrade* frame, float seconds) {
        // The player has to have entered already. The progress is sampled after each tick, so
        // several units moved within one tick count as a single time.
        std::vector<float> times;
        int64_t last = 0;
        for (float t = 0; t < seconds; t += kDt) {
            frames->Tick(kDt);
            const int64_t now = frame->Tile()->investedShown[kWood];
            if (now != last) times.push_back(static_cast<float>(engine::Time::GameTime()));
            last = now;
        }
        return times;
    }
    // Times t1 to tn enclose n - 1 gaps: 0.1, 0.2 and 0.3 give 0.2 / 2 = 0.1. Fewer than two times
    // give 0 and avoid dividing by zero.
    static float MeanGap(const std::vector<float>& times) {
        return times.size() < 2 ? 0 : (times.back() - times.front()) / static_cast<float>(times.size() - 1);
    }
};

TEST_F(TileFrameTest, SmallCostsArePacedLargerOnesMoveEveryFrame) {
    struct Case {
        int64_t cost;
        float gap;
    } cases[] = {{10, 0.1f}, {20, 0.03f}, {21, kDt}};
    // Costs 20 and 21 sit on both sides of the limit above which pacing stops. Wood is restocked
    // for each case so that the earlier one cannot cut it short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        ItemStorageAccess::SetCount(kWood, 200);
        TileEntityUpgrade* frame = Frame(c.cost);
        frame->OnActorEnter(player);
        const auto times = DepositTimes(frame, 0.3f);
        // The slowest pace, 0.1 s over 0.3 s, still has to give three times, enough for a mean of
        // two gaps.
        ASSERT_GE(times.size(), 3u);
        EXPECT_NEAR(MeanGap(times), c.gap, 0.006f);
        // The visit is ended before the object goes, so the next case starts with no frame that
        // still holds the player.
        frame->OnActorExit(player);
        engine::DestroyImmediate(frame->GetGameObject());
    }
}

TEST_F(TileFrameTest, TicksQuickenAndThePitchRisesAsTheTileFills) {
    ItemStorageAccess::SetCount(kWood, 1000);
    TileEntityUpgrade* frame = Frame(400);
    frame->OnActorEnter(player);
    std::vector<float> ticks;
    size_t seen = 0;
    float maxPitch = 0;
    for (float t = 0; t < 3.0f; t += kDt) {
        frames->Tick(kDt);
        const auto sounds = engine::EffectJournal::Names(engine::EffectJournal::Kind::Sound);
        // The journal is read as a whole each frame, so a count above the previous one means that
        // a tick sounded in this frame.
        const size_t n = std::count(sounds.begin(), sounds.end(), std::string(TileEntityUpgrade::kTick));
        if (n > seen) ticks.push_back(static_cast<float>(engine::Time::GameTime()));
        seen = n;
        maxPitch = std::max(maxPitch, frame->pitch);
        EXPECT_GE(frame->pitch, 1.0f);
    }
    ASSERT_GE(ticks.size(), 10u);
    // The gap between ticks shrinks from 0.15 s at the start to 0.05 s near the end, each measured
    // to within two frames.
    EXPECT_NEAR(ticks[1] - ticks[0], 0.15f, 0.01f);
    EXPECT_NEAR(ticks.back() - ticks[ticks.size() - 2], 0.05f, 0.01f);
    EXPECT_LE(maxPitch, 3.0f);
    // The pitch has to come close to its ceiling of 3 as well as stay below it. A pitch that
    // hardly rose would pass the upper bound alone.
    EXPECT_GT(maxPitch, 2.8f);
    EXPECT_EQ(frame->Tile()->investedShown[kWood], 400);
}

TEST_F(TileFrameTest, ATileWithoutACostRunsNoLoop) {
    TileEntityUpgrade* frame = Frame(0);
    frame->OnActorEnter(player);
    Frames(30);
    // With nothing required the loop does not start, the pitch stays at its resting value of 1,
    // and leaving sends no unlock request.
    EXPECT_FALSE(frame->Allocating());
    EXPECT_FLOAT_EQ(frame->pitch, 1.0f);
    frame->OnActorExit(player);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateUnlockTile).empty());
}

TEST_F(TileFrameTest, RunningDryUnderThePlayerCommitsAndShakes) {
    ItemStorageAccess::SetCount(kWood, 5);
    TileEntityUpgrade* frame = Frame(20);
    frame->OnActorEnter(player);
    // Five units at the 0.03 s pace of a cost of 20 are used up after about 0.15 s, well within
    // this second.
    Seconds(1.0f);
    EXPECT_FALSE(frame->Allocating());
    auto ops = OperationsOf(public_::ElementOperateUnlockTile);
    ASSERT_EQ(ops.size(), 1u);
    // The request goes out while the player still stands there, as no exit was raised. It carries
    // the 5 units paid, not the 20 required.
    EXPECT_EQ(ops[0].operatemap().at(kLockedTile).investmap().at(kWood), 5);
    const auto effects = engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect);
    EXPECT_NE(std::find(effects.begin(), effects.end(), TileEntityUpgrade::kShake), effects.end());
}

TEST_F(TileFrameTest, LeavingBeforeLettingGoPaysNothing) {
    ItemStorageAccess::SetCount(kWood, 200);
    TileEntityUpgrade* frame = Frame(20);
    // The stick is held from before the entry until after the exit, so the visit never counts as
    // standing and no deposit begins.
    stick->DriverPress({0, 1});
    frame->OnActorEnter(player);
    Frames(30);
    EXPECT_FALSE(frame->standing);
    frame->OnActorExit(player);
    // Letting go only after the exit must not start the loop late: no request is sent and the wood
    // is untouched.
    stick->DriverRelease();
    Frames(5);
    EXPECT_FALSE(frame->Allocating());
    EXPECT_TRUE(OperationsOf(public_::ElementOperateUnlockTile).empty());
    EXPECT_EQ(Held(kWood), 200);
}

}  // namespace
}  // namespace homeland_views_test
