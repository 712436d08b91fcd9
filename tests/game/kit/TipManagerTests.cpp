// The toast tip on the frame clock: the quiet window for a repeated text and the toast's timing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"

namespace {

// Drives the toast by hand: Run steps frames for its animation, while a test can also advance the
// clock directly to reach a given real time.
class TipManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        // TipManager keeps static state, so it is cleared before the new manager is made and again
        // in TearDown.
        TipManager::Reset();
        root = engine::GameObject::Create("Tips");
        tips = root->AddComponent<TipManager>();
        auto* toast = engine::GameObject::Create("Toast", root->GetTransform());
        // The toast starts hidden, so a visible one proves that ShowTip activated it.
        toast->SetActive(false);
        tips->tipCanvasGroup = toast->AddComponent<engine::ui::CanvasGroup>();
        tips->textDescrip = toast->AddComponent<engine::ui::Text>();
    }
    void TearDown() override {
        engine::DestroyImmediate(root);
        TipManager::Reset();
        player.reset();
    }
    void Run(float seconds) {
        // Steps of 10 ms. Adding 0.5 rounds to the nearest frame, so 4.05 s gives 405 steps even
        // if the float product falls just short.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) player->Tick(0.01f);
    }
    float Alpha() const { return tips->tipCanvasGroup->alpha; }
    bool Visible() const { return tips->tipCanvasGroup->GetGameObject()->ActiveSelf(); }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
    engine::GameObject* root = nullptr;
    TipManager* tips = nullptr;
};

TEST_F(TipManagerTest, RepeatsAreQuietForUpToTwoSeconds) {
    // Only the latest text is held back: "a" shows again at 1.7 because "b" came in between. The
    // time of showing is cut to whole seconds, so the "a" from 1.7 counts from 1: at 2.9 that is
    // 1.9 s and quiet, at 3.0 it is 2 s and shown. Empty text is not shown.
    struct Case {
        double at;  // real seconds since start-up
        const char* text;
        bool shown;
    } cases[] = {
        {0.2, "a", true},  {1.1, "a", false}, {1.15, "b", true}, {1.2, "b", false}, {1.7, "a", true},
        {2.9, "a", false},  // shown at 1.7, counted from 1
        {3.0, "a", true},  {3.0, "", false},
    };
    for (const auto& c : cases) {
        // Times are absolute, so the clock moves by the difference and the cases must stay in
        // ascending order.
        clock->Advance(c.at - engine::Time::RealtimeSinceStartup());
        const size_t before = TipManager::Shown.size();
        TipManager::ShowTip(c.text);
        EXPECT_EQ(TipManager::Shown.size() - before, c.shown ? 1u : 0u) << c.at << " " << c.text;
    }
    // The empty tip at the end did not overwrite the text.
    EXPECT_EQ(tips->textDescrip->text, "a");
}

TEST_F(TipManagerTest, ToastStaysForItsDurationThenFadesForASecond) {
    TipManager::ShowTip("Warehouse full", 3);
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(Alpha(), 0.3f);
    EXPECT_EQ(tips->textDescrip->text, "Warehouse full");
    Run(0.1f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // This is 4.15 s after the start, just before the fade begins at 1.2 + 3 = 4.2 s.
    Run(4.05f);  // risen by 1.2 s, then 3 s at full
    EXPECT_NEAR(Alpha(), 1.0f, 1e-3f);
    // Now at 4.65 s, about halfway through the one-second fade.
    Run(0.5f);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    // At 5.25 s the fade, due to end at 5.2 s, is over and the toast is inactive.
    Run(0.6f);
    EXPECT_FALSE(Visible());

    // A new text restarts the toast from its start.
    TipManager::ShowTip("One");
    Run(1.0f);
    TipManager::ShowTip("Two");
    EXPECT_FLOAT_EQ(Alpha(), 0.3f);
    // Rise, hold without a given duration, and fade, with 0.05 s to spare, all counted from "Two"
    // and not from "One".
    Run(1.2f + 0.5f + 1.05f);
    EXPECT_FALSE(Visible());
}

}  // namespace
