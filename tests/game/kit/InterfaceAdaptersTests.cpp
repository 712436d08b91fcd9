// The interface components: a panel scaled to the root's width, the canvas scaler's match by the
// screen's shape, and the button press effect.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIShiny.h"
#include "game/kit/InterfaceAdapters.h"
#include "game/kit/UIShinyScale.h"

namespace {

using engine::ui::RectTransform;

// Steps a player by hand and checks what the interface components do to scales, canvas match and
// button listeners. Each test builds a small object tree, adds the component under test, lets
// frames pass where the effect takes time, then reads the result back from the tree. The clock is
// manual, so nothing moves between two Tick calls. Components that read their fields at start are
// built on an inactive object and switched on once those fields are set. Each test destroys its
// own tree at the end.
class InterfaceAdaptersTest : public ::testing::Test {
protected:
    // Runs 20 ms frames. The small slack stops float error from adding a frame: Run(0.2f) ticks 10
    // times, not 11. A part of a frame counts as a whole one.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) player.Tick(0.02f);
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
};

TEST_F(InterfaceAdaptersTest, APanelNarrowerThanTheRootIsScaledToItsWidth) {
    // With a root 1000 wide, a panel of 500 gets 1000 / 500 = 2. A panel of 1200 would get 0.83
    // but stays at 1: a panel is enlarged, not shrunk.
    const std::pair<float, float> cases[] = {{500, 2}, {1000, 1}, {1200, 1}};
    for (const auto& [width, scale] : cases) {
        auto* root = engine::GameObject::Create("Root");
        root->AddComponent<RectTransform>()->sizeDelta = {1000, 1600};
        auto* panel = engine::GameObject::Create("Panel", root->GetTransform());
        panel->AddComponent<RectTransform>()->sizeDelta = {width, 100};
        panel->GetTransform()->SetLocalScale({1, 1, 1});
        panel->AddComponent<ScreenFullAdapter>();
        Run(0.02f);
        EXPECT_FLOAT_EQ(panel->GetTransform()->LocalScale().x, scale) << width;
        EXPECT_FLOAT_EQ(panel->GetTransform()->LocalScale().z, scale) << width;
        engine::DestroyImmediate(root);
    }
}

TEST_F(InterfaceAdaptersTest, TheCanvasFollowsTheHeightOnlyOnScreensWiderThanNineBySixteen) {
    // 1080 / 1920 is exactly 9 / 16 and still follows the width (0). One more pixel of width tips
    // it to the height (1). 1536 / 2048 = 0.75 is wider, 720 / 1600 = 0.45 narrower.
    const std::tuple<int, int, float> cases[] = {{1080, 1920, 0}, {1081, 1920, 1}, {1536, 2048, 1}, {720, 1600, 0}};
    for (const auto& [w, h, match] : cases) {
        engine::Screen::SetResolution(w, h);
        auto* go = engine::GameObject::Create("Canvas");
        // Inactive until canvasScaler is filled in, so the adapter does not start with an empty
        // reference. No frame runs afterwards: the match must be right as soon as SetActive(true)
        // returns.
        go->SetActive(false);
        auto* adapter = go->AddComponent<CanvasScalerAdapter>();
        adapter->canvasScaler = engine::Ref<engine::ui::CanvasScaler>(go->AddComponent<engine::ui::CanvasScaler>());
        // Neither 0 nor 1, so an adapter that writes nothing fails in every case.
        adapter->canvasScaler->matchWidthOrHeight = 0.5f;
        go->SetActive(true);
        EXPECT_EQ(adapter->canvasScaler->matchWidthOrHeight, match) << w << "x" << h;
        engine::DestroyImmediate(go);
    }
    // The resolution is set through a static call and outlasts the fixture, so it is put back for
    // later tests.
    engine::Screen::SetResolution(1080, 1920);
}

// A press effect removed from a button takes its press sound off it, nothing else.
TEST_F(InterfaceAdaptersTest, ARemovedPressEffectTakesOnlyItsSoundOffTheButton) {
    auto* go = engine::GameObject::Create("Button");
    go->AddComponent<RectTransform>();
    auto* button = go->AddComponent<engine::ui::Button>();
    // One listener goes in before the effect and one after it, adding 1 and 10, so the sum names
    // the survivors: 11 means both, 1 or 10 means that one was lost.
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    auto* effect = go->AddComponent<ButtonDownEffect>();
    button->onClick.Add([&clicks] { clicks += 10; });
    EXPECT_EQ(button->onClick.Count(), 3);
    engine::DestroyImmediate(effect);
    EXPECT_EQ(button->onClick.Count(), 2);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 11);
    engine::DestroyImmediate(go);
}

TEST_F(InterfaceAdaptersTest, APressShrinksTheButtonAndTheReleaseRestoresIt) {
    auto* go = engine::GameObject::Create("Button");
    go->AddComponent<RectTransform>();
    // Starts at 2 so that the press has to be relative: 2 * 0.9 = 1.8, and the release has to
    // return to 2, not to 1.
    go->GetTransform()->SetLocalScale({2, 2, 2});
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* effect = go->AddComponent<ButtonDownEffect>();
    EXPECT_EQ(button->onClick.Count(), 1);  // the press sound
    engine::ui::PointerEventData e;
    effect->OnPointerDown(e);
    Run(0.2f);
    EXPECT_TRUE(effect->IsPressed());
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.8f, 1e-4f);
    // Sliding off keeps the scale; back on presses again; the release restores the scale.
    effect->OnPointerExit(e);
    // Moved off the pressed scale by hand, so an ignored re-entry would leave 1.9. The target is
    // still 1.8, not 1.9 * 0.9 = 1.71: the resting scale is not taken again in the middle of a
    // press.
    go->GetTransform()->SetLocalScale({1.9f, 1.9f, 1.9f});
    effect->OnPointerEnter(e);
    Run(0.2f);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.8f, 1e-4f);
    effect->OnPointerUp(e);
    Run(0.2f);
    EXPECT_FALSE(effect->IsPressed());
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 2, 1e-4f);
    EXPECT_STREQ(ButtonDownEffect::SoundKey(ButtonSoundType::Fail), "SFX_UI_Button_Fail");

    // Not interactable and no kit button: no scale change.
    button->interactable = false;
    effect->OnPointerDown(e);
    Run(0.2f);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 2, 1e-4f);
    engine::DestroyImmediate(effect);
    EXPECT_EQ(button->onClick.Count(), 0);
    engine::DestroyImmediate(go);
}

TEST_F(InterfaceAdaptersTest, TheShineAndDoublePulseRepeatEveryFourPointFourSeconds) {
    auto* go = engine::GameObject::Create("Shiny");
    // Kept inactive until both references are set, because the effect starts by itself when the
    // object is switched on.
    go->SetActive(false);
    auto* shine = go->AddComponent<engine::ui::UIShiny>();
    auto* pulse = engine::GameObject::Create("Pulse", go->GetTransform());
    auto* effect = go->AddComponent<UIShinyScale>();
    effect->shinyEffect = engine::Ref<engine::ui::UIShiny>(shine);
    effect->scaleTarget = engine::Ref<engine::Transform>(pulse->GetTransform());
    go->SetActive(true);
    // Scale of the pulse at each time of the first cycles (from the start of the loop).
    const std::pair<float, float> timeline[] = {{0.15f, 0.95f}, {0.30f, 1}, {0.45f, 0.95f}, {0.60f, 1}, {4.40f, 1}, {4.55f, 0.95f}, {5.00f, 1}};
    int frame = 0;  // 10 ms frames
    // Two dips to 0.95 fill the first 0.6 s, then the scale rests at 1 until 4.4 s, where the next
    // cycle begins: 4.55 is its first dip and 5.00 falls in its rest.
    for (const auto& [t, scale] : timeline) {
        SCOPED_TRACE(t);
        // The frame count carries over, so the entry for 0.30 runs only 15 more frames. Adding 0.5
        // rounds the product, so 14.9999 still gives frame 15.
        for (; frame < int(t * 100 + 0.5f); ++frame) player.Tick(0.01f);
        EXPECT_NEAR(pulse->GetTransform()->LocalScale().x, scale, 0.008f);
    }
    // At 5.00 s the cycle begun at 4.40 is still running; a third would start at 8.80.
    EXPECT_EQ(shine->PlayCount(), 2);  // once per cycle, from its start
    EXPECT_TRUE(shine->LastReset());
    EXPECT_TRUE(effect->IsPlaying());

    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(shine->IsPlaying());
    // Longer than one 4.4 s cycle, so a loop that survived Stop would have played again.
    Run(5);
    EXPECT_EQ(shine->PlayCount(), 2);

    effect->Play();
    effect->Play();  // a restart, not a second loop
    for (int i = 0; i < 15; ++i) player.Tick(0.01f);
    EXPECT_EQ(shine->PlayCount(), 3);
    EXPECT_NEAR(pulse->GetTransform()->LocalScale().x, 0.95f, 0.008f);
    // The two counters differ: Plays counts the automatic start and both Play calls, while the
    // shine played only once for that pair, going from 2 to 3.
    EXPECT_EQ(effect->Plays(), 3);
    engine::DestroyImmediate(go);

    // Without playOnStart nothing runs until Play.
    auto* quiet = engine::GameObject::Create("Quiet");
    quiet->SetActive(false);
    auto* still = quiet->AddComponent<UIShinyScale>();
    still->playOnStart = false;
    quiet->SetActive(true);
    Run(1);
    EXPECT_FALSE(still->IsPlaying());
    EXPECT_EQ(still->Plays(), 0);
    engine::DestroyImmediate(quiet);
}

}  // namespace
