/*
 * Drives AnimatedButton and UGMButton with simulated pointer input and checks which gestures count
 * as a click, a long click or a drag, and how the button looks meanwhile. Listeners count into
 * locals of the test, and both sound hooks count into the fixture's sounds. Each button family has
 * a static block that a click switches on for a short time, so one tap can swallow the next, even
 * on another button. Tests therefore run about half a second between taps that must both count,
 * and SetUp clears the blocks left by an earlier test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ui/UiFixture.h"
#include "ui/widgets/AnimatedButton.h"
#include "ui/widgets/UGMButton.h"

using namespace engine;
using Vantor::UI::Button::ActionCallbackMode;
using Vantor::UI::Button::AnimatedButton;
using Vantor::UI::Button::UGMBtnInteract;
using Vantor::UI::Button::UGMButton;
using Vantor::UI::Button::UGMButtonSoundSetter;

namespace {

class ButtonTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The static state outlives a test. A block still on from the previous one would swallow
        // the first tap here, and network functions set by a test refer to its locals.
        AnimatedButton::SetBlockInput(false);
        AnimatedButton::SetClickAudioAction([this] { ++sounds; });
        AnimatedButton::SetCheckNetworkFunc(nullptr);
        AnimatedButton::SetNoNetworkAction(nullptr);
        UGMButton::SetBlockInput(false);
        UGMButton::callbackMode = ActionCallbackMode::CLick;
        UGMButtonSoundSetter::PlayCommonSoundAction() = [this] { ++sounds; };
    }
    void TearDown() override {
        // Both sound hooks capture this fixture, so they are removed before it ends.
        AnimatedButton::SetClickAudioAction(nullptr);
        UGMButtonSoundSetter::PlayCommonSoundAction() = nullptr;
        UGMButton::callbackMode = ActionCallbackMode::CLick;
        UiFixture::TearDown();
    }
    // A button of 200 x 100 at `pos`, counting its clicks.
    AnimatedButton* Animated(const char* name, Vector2 pos, int* clicks) {
        auto* b = Widget(name, pos, {200, 100})->AddComponent<AnimatedButton>();
        // The button keeps the bare pointer, so the counter must live for as long as the button
        // can be clicked.
        b->m_onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    UGMButton* Ugm(const char* name, Vector2 pos, int* clicks) {
        auto* b = Widget(name, pos, {200, 100})->AddComponent<UGMButton>();
        if (clicks) b->m_onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Presses and releases at one point with no time between, so neither a drag nor a long press
    // can arise.
    void Tap(Vector2 p) {
        driver_->Down(p);
        driver_->Up(p);
        Flush();
    }
    float ScaleX(Component* c) { return c->GetTransform()->LocalScale().x; }
    int sounds = 0;
};

// A normal first click blocks the other button 0.2 s later; a quickClick does not set the block.
// The expected counts for B are therefore 0 and then 1 in the first case, 1 and then 2 in the
// second.
TEST_F(ButtonTest, GlobalBlockDropsASecondTapWithinTheWindow) {
    struct Case {
        bool quickFirst;
        int expectSecond;
    };
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.quickFirst ? "quickClick" : "normal");
        int a = 0, b = 0;
        AnimatedButton* first = Animated("A", {100, 100}, &a);
        first->quickClick = c.quickFirst;
        Animated("B", {400, 100}, &b);
        sounds = 0;
        Tap({150, 150});
        EXPECT_EQ(a, 1);
        EXPECT_EQ(sounds, 1);
        Run(0.2f);
        Tap({450, 150});
        EXPECT_EQ(b, c.expectSecond);
        // A blocked release asks for no click sound.
        EXPECT_EQ(sounds, 1 + c.expectSecond);
        // Long enough for the block to run out, whichever tap set it.
        Run(0.5f);
        EXPECT_FALSE(AnimatedButton::blockInput());
        Tap({450, 150});
        EXPECT_EQ(b, c.expectSecond + 1);
        Run(0.5f);
        // a and b end with each pass of the loop while the listeners still point at them. Both
        // buttons must be gone before the next case puts new ones in the same places.
        Destroy(first->GetGameObject());
        Destroy(GameObject::Create("x"));
        for (auto* go : {canvas_->GetTransform()->Find("B")}) Destroy(go->GetGameObject());
        Tick();
    }
}

TEST_F(ButtonTest, TheTwoButtonFamiliesBlockSeparately) {
    int a = 0, u = 0;
    Animated("A", {100, 100}, &a);
    Ugm("U", {400, 100}, &u);
    Tap({150, 150});
    // Follows the first tap at once. It counts because the block set by the animated button does
    // not hold for the other family.
    Tap({450, 150});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(u, 1);
    EXPECT_TRUE(AnimatedButton::blockInput());
    EXPECT_TRUE(UGMButton::blockInput());
}

TEST_F(ButtonTest, DraggedGesturesGiveNoClick) {
    struct Case {
        const char* name;
        float beyondStart;  // distance of the release from where the drag began
        float step;         // length of each drag step
        int clicks;
    };
    // The drag begins once the pointer is past 10 units; begin and end positions are those of
    // the drag, not of the press.
    const Case cases[] = {
        {"63 units from the drag start", 63, 1, 1},
        {"64 units from the drag start", 64, 1, 0},
        {"a last step over 3.2 units", 4, 4, 0},
        {"a last step of 3 units", 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click in the previous case leaves the block on, which would turn an expected 1 into 0.
        Run(0.5f);
        int clicks = 0;
        AnimatedButton* b = Animated("A", {0, 0}, &clicks);
        const Vector2 start{20, 50};
        driver_->Down(start);
        Vector2 p = start;
        // Reach the drag threshold in single units, then the measured steps.
        for (int i = 0; i < 11; ++i) driver_->MoveTo(p = p + Vector2{1, 0});
        const Vector2 dragStart = p;
        // Gives 63 or 64 steps of one unit for the distance cases and a single step of 4 or 3 for
        // the other two, where the length of the last step decides.
        const int steps = static_cast<int>(c.beyondStart / c.step);
        for (int i = 0; i < steps; ++i) driver_->MoveTo(p = p + Vector2{c.step, 0});
        ASSERT_FLOAT_EQ(p.x - dragStart.x, c.beyondStart);
        driver_->Idle();
        driver_->Up(p);
        Flush();
        EXPECT_EQ(clicks, c.clicks);
        DestroyImmediate(b->GetGameObject());
    }
}

TEST_F(ButtonTest, ScaleAnimationOnPressAndRelease) {
    int clicks = 0;
    AnimatedButton* b = Animated("A", {100, 100}, &clicks);
    driver_->Down({150, 150});
    Tick();
    Run(1.0f / 15.0f);
    Tick();
    // The press shrinks the button to 0.9 within 1/15 s. The release first overshoots to 1.12 in
    // another 1/15 s and then settles at 1 during the next 2/15 s.
    EXPECT_NEAR(ScaleX(b), 0.9f, 1e-4f);
    driver_->Up({150, 150});
    Run(1.0f / 15.0f);  // the release's frame is the tween's first
    EXPECT_NEAR(ScaleX(b), 1.12f, 1e-4f);
    Run(2.0f / 15.0f);
    EXPECT_NEAR(ScaleX(b), 1.0f, 1e-4f);
    // The finished sequence is let go, not kept for the next press.
    EXPECT_EQ(b->btnSequence, nullptr);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, LongClicksRepeatWhileHeldAndTheReleaseIsNoClick) {
    int clicks = 0, longClicks = 0;
    AnimatedButton* b = Animated("A", {100, 100}, &clicks);
    b->longClickable = true;
    b->m_onLongClick.AddListener([&] { ++longClicks; });
    driver_->Down({150, 150});
    Tick(0.1f);
    // 0.5 s have passed in all, but the frame that delivers the press does not count towards the
    // hold. Only 0.4 s are counted so far, so nothing fires yet.
    Run(0.4f, 0.1f);
    EXPECT_EQ(longClicks, 0);
    Tick(0.1f);  // 0.5 s counted
    EXPECT_EQ(longClicks, 1);
    int perFrame = 0;
    for (int i = 0; i < 10; ++i) {
        const int before = longClicks;
        Tick(0.1f);  // longer than the interval: still one a frame
        perFrame = std::max(perFrame, longClicks - before);
    }
    EXPECT_EQ(perFrame, 1);
    // The first long click plus one for each of the ten frames.
    EXPECT_EQ(longClicks, 11);
    // Finer frames: one about every 0.08 s.
    const int before = longClicks;
    Run(0.8f, 0.01f);
    // 0.8 s / 0.08 s = 10, with one either way for where the interval falls within the frames.
    EXPECT_NEAR(longClicks - before, 10, 1);
    driver_->Up({150, 150});
    Flush();
    // Once a long click has fired, the release no longer counts as a click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, LongClickActionEffectEndsThePressLook) {
    int clicks = 0;
    AnimatedButton* b = Animated("A", {100, 100}, &clicks);
    b->longClickable = true;
    b->longClickActionEffect = true;
    driver_->Down({150, 150});
    // Held past the 0.5 s of the long click, which with longClickActionEffect returns the button
    // to full size while the pointer is still down.
    Run(0.6f);
    EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
    EXPECT_TRUE(b->isPressEffectOver);
    driver_->Up({150, 150});
    float maxScale = 0;
    for (int i = 0; i < 20; ++i) {
        Tick();
        // Watches every frame, because the overshoot to 1.12 of a normal release would be over by
        // the end of the loop.
        maxScale = std::max(maxScale, ScaleX(b));
    }
    EXPECT_FLOAT_EQ(maxScale, 1.0f);  // no release animation
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, LoadingMaskKeepsTheAnimationButDropsTheClick) {
    int clicks = 0;
    AnimatedButton* b = Animated("A", {100, 100}, &clicks);
    auto* mask = GameObject::Create("Mask", b->GetTransform());
    b->clickLoading = true;
    b->loadingMask = Ref<GameObject>(mask);
    mask->SetActive(false);
    b->ShowLoadingMask();
    EXPECT_TRUE(b->isShowLoadingMask());
    Tap({150, 150});
    float maxScale = 0;
    for (int i = 0; i < 10; ++i) {
        Tick();
        maxScale = std::max(maxScale, ScaleX(b));
    }
    // Half way to the peak of 1.12 or more proves that the release animation ran although the
    // click is dropped.
    EXPECT_GT(maxScale, 1.05f);
    EXPECT_EQ(clicks, 0);
    b->CloseLoadingMask();
    Tap({150, 150});
    // The dropped click must not have left a block on, or this tap would be lost as well.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NoNetworkRetryFiresOnceAndLeavesTheBlockAlone) {
    int clicks = 0;
    AnimatedButton* b = Animated("A", {100, 100}, &clicks);
    b->onlyHandleClickOnNetworkOK = true;
    bool online = false;
    std::function<void()> retry;
    AnimatedButton::SetCheckNetworkFunc([&] { return online; });
    // Keeps the retry instead of calling it, so the test decides when the network is back.
    AnimatedButton::SetNoNetworkAction([&](std::function<void()> r) { retry = std::move(r); });
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(retry);
    // Lets the block of the tap run out first, so that a block seen after r() could only have been
    // set by the retry.
    Run(0.5f);
    EXPECT_FALSE(AnimatedButton::blockInput());
    online = true;
    // If the retry asked for the network action again, a new function would be stored in retry;
    // the check after the call looks for that.
    auto r = std::move(retry);
    r();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(AnimatedButton::blockInput());
    EXPECT_FALSE(retry);
    // A retry kept past the button's life does nothing.
    DestroyImmediate(b->GetGameObject());
    r();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, RightButtonOnlyReportsDownAndUp) {
    int clicks = 0, downs = 0, ups = 0;
    AnimatedButton* b = Animated("A", {100, 100}, &clicks);
    b->OnPointDown.Add([&] { ++downs; });
    b->OnPointUp.Add([&] { ++ups; });
    driver_->Down({150, 150}, PointerButton::Right);
    // Longer than the 1/15 s of the press animation, so a scale still at 1 means that none was
    // started.
    Run(0.1f);
    EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
    EXPECT_FALSE(b->isButtonDown);
    driver_->Up({150, 150}, PointerButton::Right);
    Flush();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(sounds, 0);
}

TEST_F(ButtonTest, BlockLiftsWhenTheButtonIsDestroyedDuringIt) {
    int a = 0, u = 0;
    AnimatedButton* anim = Animated("A", {100, 100}, &a);
    UGMButton* ugm = Ugm("U", {400, 100}, &u);
    Tap({150, 150});
    Tap({450, 150});
    ASSERT_TRUE(AnimatedButton::blockInput());
    ASSERT_TRUE(UGMButton::blockInput());
    // The block belongs to the whole family. If lifting it depended on the clicked button still
    // existing, all other buttons would stay dead.
    Destroy(anim->GetGameObject());
    Destroy(ugm->GetGameObject());
    Run(0.4f);
    EXPECT_FALSE(AnimatedButton::blockInput());
    EXPECT_FALSE(UGMButton::blockInput());
}

// Counts the drags it receives.
class DragCounter : public Behaviour, public ui::IBeginDragHandler, public ui::IDragHandler, public ui::IEndDragHandler {
public:
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(ui::PointerEventData&) override { ++begins; }
    void OnDrag(ui::PointerEventData&) override { ++drags; }
    void OnEndDrag(ui::PointerEventData&) override { ++ends; }
};

TEST_F(ButtonTest, GesturesReachTheViewsAround) {
    // Animated buttons hand a drag to every ancestor that handles drags; interface buttons to
    // the nearest one only.
    auto* outer = Widget("Outer", {0, 0}, {1000, 1000});
    auto* outerDrags = outer->AddComponent<DragCounter>();
    auto* inner = Widget("Inner", {0, 0}, {1000, 1000}, outer);
    auto* innerDrags = inner->AddComponent<DragCounter>();
    int clicks = 0;
    auto* anim = Widget("Anim", {0, 0}, {300, 300}, inner)->AddComponent<AnimatedButton>();
    anim->m_onClick.AddListener([&] { ++clicks; });
    auto* ugm = Widget("Ugm", {500, 0}, {300, 300}, inner)->AddComponent<UGMButton>();
    ugm->m_onClick.AddListener([&] { ++clicks; });
    // A drag of 200 units, far beyond the 64 at which an animated button gives up its click. The
    // interface button must not click after the same distance either.
    driver_->DragSteps({50, 50}, {50, 250}, 10);
    driver_->Up({50, 250});
    Flush();
    EXPECT_EQ(outerDrags->begins, 1);
    EXPECT_EQ(innerDrags->begins, 1);
    EXPECT_EQ(outerDrags->drags, innerDrags->drags);
    EXPECT_EQ(outerDrags->ends, 1);
    const int outerBefore = outerDrags->drags;
    driver_->DragSteps({550, 50}, {550, 250}, 10);
    driver_->Up({550, 250});
    Flush();
    // Inner now has one begin from each button, while Outer's drags stay at the count from the
    // first gesture.
    EXPECT_EQ(innerDrags->begins, 2);
    EXPECT_EQ(outerDrags->drags, outerBefore);
    EXPECT_EQ(innerDrags->ends, 2);
    EXPECT_EQ(clicks, 0);
}

// ---- UGMButton ----

TEST_F(ButtonTest, UgmLongPressWhileHeldThenLongClick) {
    int clicks = 0, longClicks = 0, longPresses = 0;
    UGMButton* b = Ugm("U", {100, 100}, &clicks);
    b->m_onLongClick.AddListener([&] { ++longClicks; });
    b->m_onLongPress.AddListener([&] { ++longPresses; });
    driver_->Down({150, 150});
    Run(0.45f);
    // The long press has not come at 0.45 s but has by 0.95 s, with the pointer still down. The
    // release adds the long click and neither a second long press nor a click.
    EXPECT_EQ(longPresses, 0);
    Run(0.5f);
    EXPECT_EQ(longPresses, 1);
    driver_->Up({150, 150});
    Flush();
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(longClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, UgmLeavingEarlyPreventsTheLongPressButNotTheLongClick) {
    int clicks = 0, longClicks = 0, longPresses = 0;
    UGMButton* b = Ugm("U", {100, 100}, &clicks);
    b->m_onLongClick.AddListener([&] { ++longClicks; });
    b->m_onLongPress.AddListener([&] { ++longPresses; });
    driver_->Down({102, 150});
    // The button starts at x = 100, so 96 is outside it, yet only 6 units from the press and short
    // of the 10 that begin a drag.
    driver_->MoveTo({96, 150});  // off the button, under the drag threshold
    driver_->MoveTo({102, 150});
    Flush();
    Run(0.7f);
    EXPECT_EQ(longPresses, 0);
    driver_->Up({102, 150});
    Flush();
    // Leaving cancels only the event raised during the hold. The long click is decided at the
    // release, after 0.7 s and back on the button.
    EXPECT_EQ(longClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, UgmLoadingMaskByCallbackMode) {
    for (ActionCallbackMode mode : {ActionCallbackMode::CLick, ActionCallbackMode::PointerUp}) {
        SCOPED_TRACE(static_cast<int>(mode));
        UGMButton::callbackMode = mode;
        int clicks = 0;
        UGMButton* b = Ugm("U", {100, 100}, &clicks);
        // A new object is active, so loading is already showing when the tap comes. CLick mode
        // then drops the click and PointerUp mode lets it through.
        auto* mask = GameObject::Create("Mask", b->GetTransform());
        b->clickLoading = true;
        b->loadingMask = Ref<GameObject>(mask);
        Tap({150, 150});
        EXPECT_EQ(clicks, mode == ActionCallbackMode::PointerUp ? 1 : 0);
        Run(0.5f);
        DestroyImmediate(b->GetGameObject());
    }
}

TEST_F(ButtonTest, UgmThrowingListenerIsLoggedAndTheBlockCleared) {
    UGMButton* b = Ugm("U", {100, 100}, nullptr);
    b->m_onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    // Created before the tap, so that it catches the message logged during the click.
    LogCapture log;
    Tap({150, 150});
    EXPECT_TRUE(log.Contains("listener failed"));
    EXPECT_TRUE(UGMButton::blockInput());
    // The exception must not skip the step that ends the block, or no button of this family would
    // react again.
    Run(0.4f);
    EXPECT_FALSE(UGMButton::blockInput());
}

TEST_F(ButtonTest, UgmLargeDragAbortsAndRestoresTheIdleLook) {
    int clicks = 0;
    UGMButton* b = Ugm("U", {0, 0}, &clicks);
    auto* image = b->GetComponent<ui::Image>();
    b->colorTint = true;
    // Eight steps of 10 units, ending at x = 90 and still on the button. The tint of 0.78
    // therefore lasts until the release, which then restores the colour without click or sound.
    driver_->DragSteps({10, 50}, {90, 50}, 8);
    Flush();
    EXPECT_FLOAT_EQ(image->color.r, 0.78f);
    driver_->Up({90, 50});
    Flush();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(sounds, 0);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
}

TEST_F(ButtonTest, UgmCompanionNotInteractable) {
    auto* go = Widget("U", {100, 100}, {200, 100});
    auto* image = go->GetComponent<ui::Image>();
    auto normal = std::make_shared<ui::Sprite>(ui::Sprite{"normal", {200, 100}, nullptr, {0.5f, 0.5f}, {}});
    auto disabled = std::make_shared<ui::Sprite>(ui::Sprite{"disabled", {200, 100}, nullptr, {0.5f, 0.5f}, {}});
    image->sprite = normal;
    // Inactive until both components are set up, so that activation already sees interactable as
    // false and swaps the sprite.
    go->SetActive(false);
    auto* b = go->AddComponent<UGMButton>();
    b->spriteSwap = true;
    b->colorTint = true;
    b->disableSprite = disabled;
    int stray = 0;
    b->m_onClick.AddListener([&] { ++stray; });  // a run-time listener the companion removes
    auto* companion = go->AddComponent<UGMBtnInteract>();
    companion->interactable = false;
    int companionClicks = 0;
    companion->OnClickEvent().AddListener([&] { ++companionClicks; });
    go->SetActive(true);
    EXPECT_EQ(image->sprite, disabled);
    driver_->Down({150, 150});
    Flush();
    EXPECT_FLOAT_EQ(image->color.r, 0.78f);  // the press look still plays
    driver_->Up({150, 150});
    Flush();
    EXPECT_EQ(companionClicks, 0);
    EXPECT_EQ(stray, 0);
    // The button itself still treats the tap as a click and plays its sound; the companion only
    // withholds its own event.
    EXPECT_EQ(sounds, 1);
    // That tap has also set the block, which must run out before the next tap can count.
    Run(0.5f);
    companion->SetInteractable(true);
    EXPECT_EQ(image->sprite, normal);
    Tap({150, 150});
    EXPECT_EQ(companionClicks, 1);
}

}  // namespace
