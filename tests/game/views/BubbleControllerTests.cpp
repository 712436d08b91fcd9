// The scene's tip bubbles: made once on first use and reused, the canvas bound to the interface
// camera on every show, the flipped bubble's fixed display time, nothing without a template.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/features/camera/SceneCameraManager.h"
#include "game/views/components/BubbleController.h"

namespace {

using engine::GameObject;
using Vantor::UI::Bubbles::TextTipsBubble;

// Builds a small scene in code and drives a BubbleController through its show calls, checking the
// returned bubbles, the canvas camera and how often a template is built. RegisterBubble installs a
// builder under each of the two template names, and each build raises a counter held by the
// fixture. SetUp wires the camera manager, canvas and controller before a test shows anything, and
// TearDown destroys the scene's root objects. Reuse is read from two facts together: the returned
// pointers are equal and the counter stands still.
engine::ui::RectTransform* Rect(GameObject* go, engine::Vector2 size) {
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

// The builder keeps the raw pointer, so the counter has to outlive each use of the template. Each
// SetUp registers both names anew with its own counter. Counting inside the builder measures
// copies built, not registrations.
void RegisterBubble(const char* name, int* made) {
    engine::Template::Register(name, [made](GameObject& root) {
        ++*made;
        Rect(&root, {1080, 1920});
        auto* visible = GameObject::Create("Visible", root.GetTransform());
        Rect(visible, {1080, 1920});
        auto* group = visible->AddComponent<engine::ui::CanvasGroup>();
        auto* content = GameObject::Create("Content", visible->GetTransform());
        Rect(content, {300, 100});
        auto* arrow = GameObject::Create("Arrow", visible->GetTransform());
        Rect(arrow, {20, 20});
        auto* tip = GameObject::Create("Tip", content->GetTransform());
        Rect(tip, {280, 80});
        auto* b = root.AddComponent<TextTipsBubble>();
        b->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
        // The container is the root's own rect, the full 1080 by 1920, not the smaller content
        // rect.
        b->container = engine::Ref<engine::ui::RectTransform>(root.GetComponent<engine::ui::RectTransform>());
        b->content = engine::Ref<engine::ui::RectTransform>(content->GetComponent<engine::ui::RectTransform>());
        b->arrow = engine::Ref<engine::ui::RectTransform>(arrow->GetComponent<engine::ui::RectTransform>());
        b->tipText = engine::Ref<engine::ui::RichText>(tip->AddComponent<engine::ui::RichText>());
    });
}

class BubbleControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        RegisterBubble(BubbleController::kTextTipsBubble, &made);
        RegisterBubble(BubbleController::kFlipYTextTipsBubble, &made);
        auto* cameras = GameObject::Create("Cameras")->AddComponent<SceneCameraManager>();
        uiCamera = GameObject::Create("UICamera")->AddComponent<engine::Camera>();
        // The camera goes to the manager and not to the canvas, so the worldCamera checks depend
        // on the controller binding it.
        cameras->uiCamera = engine::Ref<engine::Camera>(uiCamera);
        auto* root = GameObject::Create("Bubbles");
        canvas = root->AddComponent<engine::ui::Canvas>();
        Rect(root, {1080, 1920});
        controller = root->AddComponent<BubbleController>();
        controller->canvas = engine::Ref<engine::ui::Canvas>(canvas);
        // The one child the controller's object has before a bubble is made; the last test's child
        // count relies on it.
        anchor = GameObject::Create("Anchor", root->GetTransform());
        Rect(anchor, {10, 10});
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the player still exists
        // while the objects go.
        for (auto* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) engine::DestroyImmediate(go);
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::Camera* uiCamera = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    BubbleController* controller = nullptr;
    GameObject* anchor = nullptr;
    int made = 0;
};

TEST_F(BubbleControllerTest, BubblesAreMadeOnceAndShowTheirText) {
    int actions = 0;
    auto* first = controller->ShowTextTips("hello", anchor->GetTransform(), [&](TextTipsBubble*) { ++actions; }, 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(canvas->worldCamera.Get(), uiCamera);
    EXPECT_EQ(first->TipText()->text, "hello");
    EXPECT_EQ(first->ShowTime(), 3.f);
    // Shows at a position instead of a transform, yet must return the same bubble: both calls
    // share one instance.
    auto* again = controller->ShowTextTipsAt("there", engine::Vector3(10, 20, 0), [&](TextTipsBubble*) { ++actions; });
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->TipText()->text, "there");
    EXPECT_EQ(made, 1);

    canvas->worldCamera = engine::Ref<engine::Camera>();  // bound again on every show
    auto* flipped = controller->ShowFlipYTextTips("flip", anchor->GetTransform(), {});
    ASSERT_TRUE(flipped);
    EXPECT_NE(flipped, first);
    EXPECT_EQ(canvas->worldCamera.Get(), uiCamera);
    EXPECT_EQ(flipped->ShowTime(), BubbleController::kFlipYDisplayTime);
    EXPECT_EQ(flipped->TipText()->text, "flip");
    EXPECT_EQ(controller->ShowFlipYTextTips("again", anchor->GetTransform()), flipped);
    // Four shows, two builds: one for each template name.
    EXPECT_EQ(made, 2);
    player.Tick(0.016f);
    // Both lambdas raise the same counter, and the check asks only that one of them has run by the
    // end of a frame.
    EXPECT_GE(actions, 1);
}

TEST_F(BubbleControllerTest, WithoutATemplateNothingShows) {
    // Replaces the counting builder from SetUp with one whose root has a rect but no
    // TextTipsBubble, so a copy can be made but holds no bubble to show.
    engine::Template::Register(BubbleController::kFlipYTextTipsBubble, [](GameObject& root) { Rect(&root, {1, 1}); });
    engine::LogCapture capture;
    EXPECT_EQ(controller->ShowFlipYTextTips("x", anchor->GetTransform()), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "has no text tips bubble"));
    // The tick comes before the child count, so a copy destroyed at the end of the frame is gone
    // by then too.
    player.Tick(0.016f);
    EXPECT_EQ(controller->GetTransform()->ChildCount(), 1);  // only the anchor: the copy is gone
}

}  // namespace
