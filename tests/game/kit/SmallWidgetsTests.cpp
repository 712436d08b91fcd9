// The spinning decoration, the page-turn button's fades and the audio volume fades, on the frame
// clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/AudioFade.h"
#include "game/kit/ui/PageTurnButtonView.h"
#include "game/kit/ui/UGMRotateAnim.h"

namespace {

// Runs the widgets on a manual clock in frames of 0.01 s, with all test objects below one root.
class SmallWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        root = engine::GameObject::Create("Root");
    }
    void TearDown() override {
        // The time scale is global, and the audio test sets it to 0; time would stand still for
        // the tests after it.
        engine::Time::SetTimeScale(1);
        // Takes the objects made by Child with it, while the player is still there.
        engine::DestroyImmediate(root);
        player.reset();
    }
    void Run(float seconds) {
        // The added 0.5 rounds to the nearest frame, so a product just below a whole number loses
        // none: 0.4 s gives 40 frames.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) player->Tick(0.01f);
    }
    engine::GameObject* Child(const char* name) { return engine::GameObject::Create(name, root->GetTransform()); }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
    engine::GameObject* root = nullptr;
};

// The same turn can be given as an angle about +z or its opposite about -z. The sign is taken from
// the axis, so 30 degrees about -z reads as -30.
float AngleAboutForward(const engine::Quaternion& q) {
    float angle = 0;
    engine::Vector3 axis;
    q.ToAngleAxis(angle, axis);
    return axis.z < 0 ? -angle : angle;
}

TEST_F(SmallWidgetsTest, RotateAnimTurnsAboutForwardOnTheParentSideUnlessPaused) {
    auto* go = Child("Spinner");
    // Tilted first, because from an untilted start a step on the parent's side and one on the
    // child's side would give the same result.
    const engine::Quaternion tilted = engine::Quaternion::Euler(30, 0, 0);
    go->GetTransform()->SetLocalRotation(tilted);
    auto* spin = go->AddComponent<UGMRotateAnim>();
    Run(0.4f);  // -75 degrees a second
    const engine::Quaternion turned = go->GetTransform()->LocalRotation();
    // The default speed of -75 degrees a second over 0.4 s is -30 degrees. The step stands left of
    // the tilt, so it turns about the parent's forward axis.
    const engine::Quaternion expected = engine::Quaternion::AngleAxis(-30, {0, 0, 1}) * tilted;
    const engine::Vector3 probe{0, 1, 0};
    const engine::Vector3 got = turned * probe, want = expected * probe;
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
    // The step on the child's side would differ.
    const engine::Vector3 childSide = (tilted * engine::Quaternion::AngleAxis(-30, {0, 0, 1})) * probe;
    EXPECT_GT(std::fabs(childSide.z - got.z) + std::fabs(childSide.x - got.x), 0.05f);

    spin->Pause();
    // Frames go on during the pause, so an unchanged rotation shows that the widget itself holds
    // still.
    Run(0.5f);
    EXPECT_NEAR((go->GetTransform()->LocalRotation() * probe).x, got.x, 1e-5f);
    spin->Resume();
    // Back to no rotation, so the angle can be read directly: 90 degrees a second over 0.5 s give
    // 45. The turn goes on from whatever rotation the transform holds.
    go->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 0));
    spin->speed = 90;
    Run(0.5f);
    EXPECT_NEAR(AngleAboutForward(go->GetTransform()->LocalRotation()), 45, 0.5f);
}

TEST_F(SmallWidgetsTest, PageTurnButtonShowsAndHides) {
    auto* go = Child("Turn");
    auto* bg = go->AddComponent<engine::ui::Image>();
    auto* label = engine::GameObject::Create("Label", go->GetTransform())->AddComponent<engine::ui::Text>();
    auto* view = go->AddComponent<PageTurnButtonView>();
    // Neither field was set by the test: the view finds the image on its own object and the text
    // on its child.
    ASSERT_EQ(view->bg, bg);
    ASSERT_EQ(view->text, label);

    struct Case {
        const char* what;
        bool visible, animate;
        float after;
        bool active;
        float alpha;
    } cases[] = {
        {"shown at once", true, false, 0, true, 1},
        {"hidden at once", false, false, 0, false, 1},  // ready for full alpha next time
        {"fading in", true, true, 0.5f, true, 0.5f},
        {"faded in", true, true, 1.1f, true, 1},
        {"fading out", false, true, 0.5f, true, 0.5f},
        {"faded out", false, true, 1.1f, false, 0},
    };
    for (const auto& c : cases) {
        // Each case starts fully shown. The fade-in therefore has to begin from 0 itself, or it
        // would not be at half alpha after 0.5 s.
        view->SetVisible(true, false);
        view->SetVisible(c.visible, c.animate);
        // A fade takes about 1 s, so 0.5 s lands in the middle and 1.1 s safely past the end.
        Run(c.after);
        EXPECT_EQ(go->ActiveSelf(), c.active) << c.what;
        // The wide tolerance leaves room for the shape of the fade in the middle. The end values
        // are checked exactly below.
        EXPECT_NEAR(bg->color.a, c.alpha, 0.3f) << c.what;
        EXPECT_NEAR(label->color.a, c.alpha, 0.3f) << c.what;
        if (c.alpha == 1 || c.alpha == 0) {
            EXPECT_FLOAT_EQ(bg->color.a, c.alpha) << c.what;
        }
    }
}

TEST_F(SmallWidgetsTest, PageTurnButtonShownDuringItsFadeOutStaysShown) {
    auto* go = Child("Turn");
    auto* bg = go->AddComponent<engine::ui::Image>();
    auto* view = go->AddComponent<PageTurnButtonView>();
    view->SetVisible(false, true);
    Run(0.5f);
    // Comes in the middle of the fade-out, which must be stopped as a whole: its alpha changes and
    // also the hiding at its end.
    view->SetVisible(true, false);
    // The old fade had about 0.5 s left, so its end would fall well within this time.
    Run(1.0f);  // the stopped fade-out neither hides it nor lowers its alpha
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FLOAT_EQ(bg->color.a, 1);
    view->SetVisible(false, true);  // no text label: only the background fades
    Run(1.1f);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(SmallWidgetsTest, AudioFadesRunOnRealTime) {
    auto* source = Child("Music")->AddComponent<engine::audio::AudioSource>();
    auto clip = std::make_shared<engine::audio::AudioClip>(engine::audio::AudioClip{"BGM_Home", 30});
    // A volume other than 0, so the check for 0 after PlayFadeIn shows that the fade starts from
    // silence and not from the current volume.
    source->volume = 0.8f;
    engine::Time::SetTimeScale(0);  // game time stopped: the fades go on
    AudioFade::PlayFadeIn(source, clip, 0.6f, 2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, clip);
    EXPECT_FLOAT_EQ(source->volume, 0);
    // Half of the 2 s fade to 0.6. The bounds are wide, so they do not depend on the exact curve.
    Run(1);
    EXPECT_GT(source->volume, 0.2f);
    EXPECT_LT(source->volume, 0.6f);
    Run(1.1f);
    EXPECT_FLOAT_EQ(source->volume, 0.6f);

    AudioFade::FadeTo(source, 0.1f, 0.5f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(source->volume, 0.1f);
    // Start 1, end 0.5, within 0.5 s. The current volume is 0.1, so a value above 0.85 shortly
    // afterwards can come only from the given start.
    AudioFade::FadeVolume(source, 1, 0.5f, 0.5f);
    Run(0.05f);
    EXPECT_GT(source->volume, 0.85f);  // from the given start, not the current volume
    Run(0.6f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);

    AudioFade::SetLoop(source, true);
    EXPECT_TRUE(source->loop);
    AudioFade::SetLoop(source, false);
    EXPECT_FALSE(source->loop);
    // Without a source there is nothing to fade and the returned handle is null, so callers that
    // keep it have to expect that. SetLoop simply accepts a null source.
    EXPECT_EQ(AudioFade::FadeTo(nullptr, 1, 1), nullptr);
    AudioFade::SetLoop(nullptr, true);
}

TEST_F(SmallWidgetsTest, AFadeStopsWhenItsSourceGoes) {
    auto* go = Child("Music");
    auto* source = go->AddComponent<engine::audio::AudioSource>();
    auto fade = AudioFade::FadeVolume(source, 0, 1, 1);
    // 0.3 s into a fade of 1 s, so it is still running when its source is destroyed.
    Run(0.3f);
    engine::DestroyImmediate(go);
    // Frames go on after the source is gone; the fade has to end without touching the dead object.
    Run(1);
    EXPECT_FALSE(fade->IsActive());
}

}  // namespace
