// The pop-up base: the frame's pop-in on unscaled time, the completion hook once, the mask click.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/kit/ui/AnimatedDialog.h"

namespace {

using engine::GameObject;

class PopContext : public DialogContext {};

// Counts calls at two points. The completion override replaces the base hook with a counter, while
// Close counts first and then hands on to the base, so the real closing, with the context's close
// action, still runs.
class PopDialog : public AnimatedDialog<PopContext> {
public:
    int completions = 0;
    int closes = 0;
    void Close() override {
        ++closes;
        AnimatedDialog<PopContext>::Close();
    }

protected:
    void OnShowAnimationComplete() override { ++completions; }
};

class AnimatedDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is read before the player and its manual clock are made, and TearDown puts it
        // back after the player is gone, so the next test finds the clock this one found.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void TearDown() override {
        // The time scale is global and the first test sets it to 0, so it goes back to 1 here even
        // if that test stopped early at an ASSERT.
        engine::Time::SetTimeScale(1.0f);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Builds a dialog by hand. A part that is not asked for leaves its reference unset, which is
    // how the tests reach the paths without a frame or a mask.
    PopDialog* Make(bool frame, bool mask) {
        auto* root = GameObject::Create("PopDialog");
        auto* d = root->AddComponent<PopDialog>();
        if (frame) d->frameImage = engine::Ref<engine::Transform>(GameObject::Create("Frame", root->GetTransform())->GetTransform());
        if (mask) d->bgMask = GameObject::Create("Mask", root->GetTransform())->AddComponent<engine::ui::Image>();
        return d;
    }
    // Steps of 0.01 s, so tweens pass through their middle values. Rounding in the float sum can
    // add one step, so use it for "at least this long".
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.01f) player_->Tick(0.01f);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(AnimatedDialogTest, FramePopsInOnUnscaledTimeAndTheHookRunsOnce) {
    engine::Time::SetTimeScale(0.0f);  // game time stopped
    auto* d = Make(true, false);
    d->ShowWithContext(std::make_shared<PopContext>());
    auto* frame = d->frameImage.Get();
    auto* group = frame->GetGameObject()->GetComponent<engine::ui::CanvasGroup>();
    // Make puts no CanvasGroup on the frame, so the show itself has to supply one for the fade.
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(frame->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(frame->LocalScale().z, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    float peak = 0;
    // Thirty steps make 0.3 s. The peak is taken on each frame because the overshoot is gone again
    // by the end, where the scale is exactly 1.
    for (int i = 0; i < 30; ++i) {
        player_->Tick(0.01f);
        peak = std::max(peak, frame->LocalScale().x);
    }
    EXPECT_GT(peak, 1.0f);  // the overshoot
    EXPECT_FLOAT_EQ(frame->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(d->completions, 1);
    Tick(0.5f);
    EXPECT_EQ(d->completions, 1);
}

TEST_F(AnimatedDialogTest, WithoutAnimationTheFrameShowsAtOnceAndTheHookStillRuns) {
    struct Case {
        bool frame, scale, fade;
    };
    // Two ways to have no animation: both effects on but no frame to play them on, and a frame
    // with both effects off.
    for (const Case c : {Case{false, true, true}, Case{true, false, false}}) {
        auto* d = Make(c.frame, false);
        d->isScale = c.scale;
        d->isFade = c.fade;
        d->ShowWithContext(std::make_shared<PopContext>());
        if (c.frame) {
            EXPECT_FLOAT_EQ(d->frameImage->LocalScale().x, 1.0f);
            EXPECT_FLOAT_EQ(d->frameImage->GetGameObject()->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
        }
        // The frame was checked before any tick, but the hook gets a few frames, so it need not
        // run inside the show call.
        Tick(0.05f);
        EXPECT_EQ(d->completions, 1) << c.frame;
    }
}

TEST_F(AnimatedDialogTest, MaskClickClosesOnlyWhenAllowedAndRunsTheCloseAction) {
    for (bool allowed : {false, true}) {
        auto* d = Make(true, true);
        d->closeOnMaskClick = allowed;
        int closedActions = 0;
        auto context = std::make_shared<PopContext>();
        context->onCloseAction = [&] { ++closedActions; };
        d->ShowWithContext(context);
        d->ShowWithContext(context);  // a second show keeps one trigger
        auto* mask = d->bgMask->GetGameObject();
        ASSERT_EQ(mask->GetComponents<DialogMaskClick>().size(), 1u);
        engine::ui::PointerEventData click;
        mask->GetComponent<DialogMaskClick>()->OnPointerClick(click);
        EXPECT_EQ(d->closes, allowed ? 1 : 0);
        EXPECT_EQ(closedActions, allowed ? 1 : 0);
    }
}

TEST_F(AnimatedDialogTest, DestroyedBeforeThePopInEndsTheHookNeverRuns) {
    auto* d = Make(true, false);
    d->ShowWithContext(std::make_shared<PopContext>());
    int completions = 0;
    // The sequence handle is copied because d is gone after DestroyImmediate. For the same reason
    // the kill is noted in a local variable, with -1 meaning killed.
    auto sequence = d->showSequence;
    sequence->OnKill([&] { completions = -1; });
    engine::DestroyImmediate(d->GetGameObject());
    // Longer than the 0.3 s in which the first test sees the pop-in finish, so a sequence left
    // running would have completed.
    Tick(0.5f);
    EXPECT_EQ(completions, -1);
    EXPECT_FALSE(sequence->IsComplete());
}

}  // namespace
