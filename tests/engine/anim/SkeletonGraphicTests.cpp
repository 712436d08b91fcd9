// The skeletal-animation graphic's tracks: time moves by frame, a clip completes at its length
// (once and held when played once, every cycle when looping), and a handler may set the next
// clip from its completion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"

namespace {

using engine::SkeletonGraphic;
using engine::TrackEntry;

class SkeletonGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphic = engine::GameObject::Create("Skeleton")->AddComponent<SkeletonGraphic>();
        graphic->clips = {{"Idle", 1.0f}, {"Open", 0.5f}, {"Open_Idle", 2.0f}};
    }
    void TearDown() override { engine::DestroyImmediate(graphic->GetGameObject()); }
    engine::Player player{std::make_shared<engine::ManualClock>()};
    SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkeletonGraphicTest, ClipsCompleteByTheirLength) {
    struct Case {
        const char* clip;
        bool loop;
        std::vector<float> steps;
        int completions;
        float time;
    };
    const Case cases[] = {
        {"Open", false, {0.2f, 0.2f}, 0, 0.4f},
        {"Open", false, {0.2f, 0.4f, 1.0f}, 1, 0.5f},  // once, held at its end
        {"Idle", true, {0.6f, 0.6f}, 1, 0.2f},
        {"Idle", true, {2.5f}, 2, 0.5f},             // two cycles in one step
        {"Missing", false, {0.1f, 0.1f}, 1, 0.0f},   // an unknown clip ends at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.loop ? " loop" : " once"));
        TrackEntry* entry = graphic->SetAnimation(0, c.clip, c.loop);
        int completions = 0;
        entry->Complete.Add([&](TrackEntry*) { ++completions; });
        for (float s : c.steps) graphic->Advance(s);
        EXPECT_EQ(completions, c.completions);
        EXPECT_NEAR(graphic->Current(0)->time, c.time, 1e-4f);
    }
}

TEST_F(SkeletonGraphicTest, ACompletionMaySetTheNextClip) {
    TrackEntry* open = graphic->SetAnimation(0, "Open", false);
    open->Complete.Add([this](TrackEntry*) { graphic->SetAnimation(0, "Open_Idle", true); });
    graphic->Advance(0.6f);
    ASSERT_NE(graphic->Current(0), nullptr);
    EXPECT_EQ(graphic->Current(0)->animation, "Open_Idle");
    EXPECT_TRUE(graphic->Current(0)->loop);
    graphic->Advance(0.5f);
    EXPECT_NEAR(graphic->Current(0)->time, 0.5f, 1e-4f);
}

TEST_F(SkeletonGraphicTest, TheStartingClipPlaysOnTheFrames) {
    graphic->startingAnimation = "Idle";
    player.Tick(0.25f);
    ASSERT_NE(graphic->Current(0), nullptr);
    EXPECT_EQ(graphic->Current(0)->animation, "Idle");
    player.Tick(0.25f);
    EXPECT_GT(graphic->Current(0)->time, 0.0f);
}

}  // namespace
