/*
 * Covers helpers that adapt the view to the screen, along with animation helpers and a counting
 * dictionary. The screen tests set a resolution, and in some cases a safe area, build a scene
 * object and read the size, anchors or rotation that its component applied. Objects are often
 * built inactive, so that fields are set before activation runs the component. Resolution, safe
 * area, the initialized flag and the camera getter are static state shared by the tests, which the
 * fixture resets.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenSafeArea.h"
#include "engine/core/Transform.h"
#include "foundation/kit/AnimationKit.h"
#include "foundation/kit/CameraKit.h"
#include "foundation/kit/DictCounter.h"
#include "foundation/kit/ScreenKit.h"

namespace {

// The screen settings outlive a test, so TearDown puts them back to fixed values. The initialized
// flag is cleared at both ends so that anchors worked out for one resolution are not reused for
// another.
class ScreenKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        AdjustSafeArea::initialized = false;
    }
    void TearDown() override {
        engine::Screen::SetResolution(1080, 1920);
        engine::ScreenSafeArea::Clear();
        AdjustSafeArea::initialized = false;
        // The getter may hold a lambda that captured a camera from the finished test; clearing it
        // keeps that pointer from being used later.
        LookAtCamera::SetGetLookCameraFunc(nullptr);
    }
    std::unique_ptr<engine::Player> player_;
};

}  // namespace

TEST_F(ScreenKitTest, CanvasSizeAndMatchType) {
    // The reference is 1080 by 1920, aspect 0.5625. A wider screen matches the height: 1920 * 0.75
    // = 1440 units across. A narrower one matches the width: 1080 / 0.45 = 2400 units down.
    struct Case {
        int w, h;
        ScreenKit::ScreenMatchType match;
        float cw, ch;
    } cases[] = {
        {1080, 1920, ScreenKit::ScreenMatchType::Width, 1080, 1920},
        {1440, 1920, ScreenKit::ScreenMatchType::Height, 1440, 1920},
        {1080, 2400, ScreenKit::ScreenMatchType::Width, 1080, 2400},
    };
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        EXPECT_EQ(ScreenKit::CalcScreenMatchType(), c.match) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(ScreenKit::GetCanvasWidth(), c.cw);
        EXPECT_FLOAT_EQ(ScreenKit::GetCanvasHeight(), c.ch);
    }
    engine::Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(ScreenKit::GetAspectRatio(), 0.5625f);
}

TEST_F(ScreenKitTest, SafeAreaBands) {
    // Reads the vertical anchors back from the rectangle itself, so it shows what was applied, not
    // just what the component calculated.
    auto bandOf = [](auto* c) {
        auto* r = engine::ui::RectTransform::Of(c->GetGameObject());
        return std::pair<float, float>(r->anchorMin.y, r->anchorMax.y);
    };
    engine::Screen::SetResolution(1200, 2400);  // aspect 0.5, no inset reported
    {
        auto* go = engine::GameObject::Create("Top");
        engine::ui::RectTransform::Of(go);
        // Both components are added while the object is inactive, so activation runs them together
        // in the order they were added.
        go->SetActive(false);
        auto* a = go->AddComponent<AdjustSafeArea>();
        auto* b = go->AddComponent<AdjustSafeAreaCust>();
        go->SetActive(true);
        EXPECT_FLOAT_EQ(bandOf(a).first, 0.0418719f);  // the variant ran last on the same rectangle
        // AdjustSafeArea keeps its band in static fields, while the variant keeps its own per
        // instance. That is why the two can differ on one object.
        EXPECT_FLOAT_EQ(AdjustSafeArea::SafeAnchorMin, 0.0f);
        EXPECT_FLOAT_EQ(AdjustSafeArea::SafeAnchorMax, 0.96f);
        EXPECT_FLOAT_EQ(b->safeAnchorMin, 0.0418719f);
        EXPECT_FLOAT_EQ(b->safeAnchorMax, 0.96f);
    }
    // A reported notch of 100 pixels at the top: both use 0 .. 0.9583.
    AdjustSafeArea::initialized = false;
    // The area is 2300 of 2400 pixels high and starts at the bottom, so the band runs from 0 to
    // 2300 / 2400 = 0.9583.
    engine::ScreenSafeArea::Set(engine::Rect(0, 0, 1200, 2300));
    auto* a = engine::GameObject::Create("A");
    engine::ui::RectTransform::Of(a);
    a->SetActive(false);
    auto* sa = a->AddComponent<AdjustSafeArea>();
    a->SetActive(true);
    EXPECT_NEAR(bandOf(sa).second, 0.9583f, 1e-4);
    EXPECT_FLOAT_EQ(bandOf(sa).first, 0.0f);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(a)->anchorMax.x, 1.0f);
    auto* b = engine::GameObject::Create("B");
    engine::ui::RectTransform::Of(b);
    b->SetActive(false);
    auto* sb = b->AddComponent<AdjustSafeAreaCust>();
    // The flag changes only what is applied: the calculated maximum stays 0.9583, but the
    // rectangle reaches up to 1.
    sb->ignoreTopAdjust = true;
    b->SetActive(true);
    EXPECT_NEAR(sb->safeAnchorMax, 0.9583f, 1e-4);
    EXPECT_FLOAT_EQ(bandOf(sb).second, 1.0f);
}

TEST_F(ScreenKitTest, CamerasKeepWidthAndHorizontalView) {
    // The visible half width is held at 5.4 units, so the size is 5.4 / aspect: 9.6 at 0.5625, 12
    // at 0.45 and 7.2 at 0.75. A minSize of 10 lifts the last to 10, and -1 has no effect.
    struct Case {
        int w, h;
        float minSize, size;
    } cases[] = {{1080, 1920, -1, 9.6f}, {1080, 2400, -1, 12.0f}, {1440, 1920, 10, 10.0f}, {1440, 1920, -1, 7.2f}};
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        auto* go = engine::GameObject::Create("Cam");
        go->SetActive(false);
        auto* cam = go->AddComponent<engine::Camera>();
        // The minimum is set before activation, so it is in place when the component works out the
        // size.
        go->AddComponent<ResizeCamera>()->minSize = c.minSize;
        go->SetActive(true);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4) << c.w << "x" << c.h;
    }
    engine::Screen::SetResolution(1080, 1920);
    EXPECT_NEAR(VertMinusCameraFov::AdjustFieldOfView(60), 60.0f, 1e-3);
    engine::Screen::SetResolution(1080, 2400);
    // On a narrower screen the vertical angle has to grow to keep the horizontal view.
    EXPECT_GT(VertMinusCameraFov::AdjustFieldOfView(60), 60.0f);
    auto* go = engine::GameObject::Create("Fov");
    auto* cam = go->AddComponent<engine::Camera>();
    go->AddComponent<VertMinusCameraFov>()->designTimeVerticalFieldOfView = 60;
    player_->Tick(0.016f);
    EXPECT_NEAR(cam->fieldOfView, VertMinusCameraFov::AdjustFieldOfView(60), 1e-4);
}

TEST_F(ScreenKitTest, LookAtCameraCopiesRotationAfterUpdates) {
    auto* camGo = engine::GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    LookAtCamera::SetGetLookCameraFunc([cam] { return cam; });
    auto* group = engine::GameObject::Create("Group");
    // The group stays inactive until its child and its camera are in place, so that it finds both
    // when it is enabled.
    group->SetActive(false);
    auto* child = engine::GameObject::Create("Board", group->GetTransform());
    auto* look = child->AddComponent<LookAtCamera>();
    auto* g = group->AddComponent<LookAtCameraGroup>();
    g->lookCamera = engine::Ref<engine::Camera>(cam);
    group->SetActive(true);
    EXPECT_EQ(look->lookCamera.Get(), cam);
    camGo->GetTransform()->SetRotation(engine::Quaternion::Euler(engine::Vector3(10, 20, 0)));
    player_->Tick(0.016f);
    // The board takes over the camera's rotation as it is. It does not turn towards the camera's
    // position, so boards under one camera stay parallel.
    const auto r = child->GetTransform()->Rotation(), c = camGo->GetTransform()->Rotation();
    EXPECT_NEAR(r.x, c.x, 1e-5);
    EXPECT_NEAR(r.y, c.y, 1e-5);
    EXPECT_NEAR(r.w, c.w, 1e-5);
    // On its own, a billboard asks the static getter when enabled.
    auto* lone = engine::GameObject::Create("Lone")->AddComponent<LookAtCamera>();
    EXPECT_EQ(lone->lookCamera.Get(), cam);
}

TEST(AnimationKitTest, BezierTriggersAndEvents) {
    const engine::Vector3 s(0, 0, 0), c(1, 2, 0), e(4, 0, 0);
    EXPECT_EQ(AnimationKit::Bezier2(s, c, e, 0), s);
    EXPECT_EQ(AnimationKit::Bezier2(s, c, e, 1), e);
    const auto path = AnimationKit::Bezier2Path(s, c, e);
    EXPECT_EQ(path.size(), 5u);
    EXPECT_EQ(path[4], e);
    // The path has five points at steps of 0.2 and leaves out the start: index 1 is t = 0.4 and
    // index 4 is t = 1, the end point.
    EXPECT_EQ(path[1], AnimationKit::Bezier2(s, c, e, 0.4f));
    const auto path3 = AnimationKit::Bezier3Path(s, c, c, e);
    EXPECT_EQ(path3[4], e);
    EXPECT_EQ(AnimationKit::Bezier3(s, c, c, e, 0), s);

    // This test uses no fixture, so it makes its own player before creating scene objects.
    engine::Player player(std::make_shared<engine::ManualClock>());
    auto* go = engine::GameObject::Create("Anim");
    auto* anim = go->AddComponent<engine::Animator>();
    anim->AddParameter("Open", engine::AnimatorControllerParameterType::Trigger);
    anim->AddParameter("Close", engine::AnimatorControllerParameterType::Trigger);
    AnimationKit::SmartSetTrigger(anim, "Open");
    // Setting one trigger clears the others, so "Open" no longer waits to fire. The trigger can be
    // given by name or by hash.
    AnimationKit::SmartSetTrigger(anim, engine::Animator::StringToHash("Close"));
    EXPECT_FALSE(anim->GetBool("Open"));
    EXPECT_TRUE(anim->GetBool("Close"));

    auto* helper = go->AddComponent<AnimEventHelper>();
    int coins = 0;
    helper->RegisterEvent("Coin", [&] { ++coins; });
    // A second registration under the same name replaces the first, so one invocation yields 10
    // and not 11. Invoking the unknown "Lever" does nothing.
    helper->RegisterEvent("Coin", [&] { coins += 10; });
    helper->InvokeEvent("Coin");
    helper->InvokeEvent("Lever");
    EXPECT_EQ(coins, 10);

    auto* fx = go->AddComponent<engine::ParticleSystem>();
    auto* childFx = engine::GameObject::Create("Sparks", go->GetTransform())->AddComponent<engine::ParticleSystem>();
    fx->particleCount = 5;
    childFx->particleCount = 3;
    ParticleSystemKit::SafePlay(fx);
    // A repeated play restarts the effect together with its children: the child has been played
    // twice and its 3 old particles are gone.
    ParticleSystemKit::SafePlay(fx);  // always from its beginning
    EXPECT_TRUE(childFx->isPlaying);
    EXPECT_EQ(childFx->playCount, 2);
    EXPECT_EQ(childFx->particleCount, 0);
    ParticleSystemKit::SafeStop(fx);
    EXPECT_FALSE(fx->isPlaying);
    ParticleSystemKit::SafeStop(nullptr);
}

TEST(DictCounterTest, AddAndSub) {
    DictCounter<std::string> counter;
    // Subtracting from a missing key returns 0 and does not create an entry.
    EXPECT_EQ(counter.SubValue("none", 3), 0);
    EXPECT_FALSE(counter.ContainsKey("none"));
    EXPECT_EQ(counter.AddValue("a", 1), 1);
    // Taking away more than is stored does not have one fixed outcome: 1 - 5 returns 0 here, while
    // 5 - 7 below returns -2 and is stored as such. Callers cannot rely on a floor at zero.
    EXPECT_EQ(counter.SubValue("a", 5), 0);
    counter.AddValue("b", 5);
    EXPECT_EQ(counter.SubValue("b", 7), -2);
    EXPECT_EQ(counter.Get("b"), -2);
}
