// The scene's tip bubbles: made once on first use and reused, the canvas bound to the interface
// camera on every show, the flipped bubble's fixed display time, nothing without a template; the
// treasure-box preview opened and closed by taps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/survival/SceneCameraManager.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/BubbleTemplates.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace {

public_::Item Reward(int32_t id, int64_t count);

using engine::GameObject;
using Vantor::UI::Bubbles::TextTipsBubble;

// Adds the RectTransform, sets its size and returns it, so that a caller can go on to place it.
engine::ui::RectTransform* Rect(GameObject* go, engine::Vector2 size) {
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

// Registers a builder that runs whenever a copy of the template is made and counts the copies
// through made. The builder keeps the plain pointer, so the counter has to be alive each time this
// template is used.
void RegisterBubble(const char* name, int* made) {
    engine::Template::Register(name, [made](GameObject& root) {
        ++*made;
        Rect(&root, {1080, 1920});
        // The canvas group goes on this child and not on the root. The content and arrow are its
        // children, so they fade with it, and the tip text sits inside the content.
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
        // The parts are linked by hand here. The container is the root's own rectangle, the area
        // of the full screen size.
        b->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
        b->container = engine::Ref<engine::ui::RectTransform>(root.GetComponent<engine::ui::RectTransform>());
        b->content = engine::Ref<engine::ui::RectTransform>(content->GetComponent<engine::ui::RectTransform>());
        b->arrow = engine::Ref<engine::ui::RectTransform>(arrow->GetComponent<engine::ui::RectTransform>());
        b->tipText = engine::Ref<engine::ui::RichText>(tip->AddComponent<engine::ui::RichText>());
    });
}

// Sets up a camera manager, a canvas with the controller on it and an anchor to point at. The
// controller is not handed the interface camera: it has to get it from the manager and put it on
// the canvas.
class BubbleControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        // Both names count into the same variable, so made is the total over the two kinds of
        // bubble.
        RegisterBubble(BubbleController::kTextTipsBubble, &made);
        RegisterBubble(BubbleController::kFlipYTextTipsBubble, &made);
        auto* cameras = GameObject::Create("Cameras")->AddComponent<SceneCameraManager>();
        uiCamera = GameObject::Create("UICamera")->AddComponent<engine::Camera>();
        cameras->uiCamera = engine::Ref<engine::Camera>(uiCamera);
        auto* root = GameObject::Create("Bubbles");
        canvas = root->AddComponent<engine::ui::Canvas>();
        Rect(root, {1080, 1920});
        controller = root->AddComponent<BubbleController>();
        controller->canvas = engine::Ref<engine::ui::Canvas>(canvas);
        anchor = GameObject::Create("Anchor", root->GetTransform());
        Rect(anchor, {10, 10});
    }
    void TearDown() override {
        // Clears every root and not just the fixture's own, since a bubble can end up under a
        // target outside the controller.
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
    // The last argument is the display time in seconds and comes back from ShowTime().
    auto* first = controller->ShowTextTips("hello", anchor->GetTransform(), [&](TextTipsBubble*) { ++actions; }, 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(canvas->worldCamera.Get(), uiCamera);
    EXPECT_EQ(first->TipText()->text, "hello");
    EXPECT_EQ(first->ShowTime(), 3.f);
    // Shows at a point instead of at a transform. Both ways have to end in the same bubble, so
    // made stays at 1.
    auto* again = controller->ShowTextTipsAt("there", engine::Vector3(10, 20, 0), [&](TextTipsBubble*) { ++actions; });
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->TipText()->text, "there");
    EXPECT_EQ(made, 1);

    canvas->worldCamera = engine::Ref<engine::Camera>();  // bound again on every show
    auto* flipped = controller->ShowFlipYTextTips("flip", anchor->GetTransform(), {});
    ASSERT_TRUE(flipped);
    EXPECT_NE(flipped, first);
    EXPECT_EQ(canvas->worldCamera.Get(), uiCamera);
    // The caller passes no time for this kind; it comes from the controller's constant.
    EXPECT_EQ(flipped->ShowTime(), BubbleController::kFlipYDisplayTime);
    EXPECT_EQ(flipped->TipText()->text, "flip");
    EXPECT_EQ(controller->ShowFlipYTextTips("again", anchor->GetTransform()), flipped);
    // Four shows in all, but one copy for each of the two templates.
    EXPECT_EQ(made, 2);
    player.Tick(0.016f);
    // The second text show came before any frame ran. The test asks for at least one of the two
    // actions and leaves open whether the first still runs.
    EXPECT_GE(actions, 1);
}

TEST_F(BubbleControllerTest, WithoutATemplateNothingShows) {
    // Replaces the fixture's template with one whose root has no bubble component. A copy can be
    // made, but the controller finds nothing on it to show, so it warns and returns null.
    engine::Template::Register(BubbleController::kFlipYTextTipsBubble, [](GameObject& root) { Rect(&root, {1, 1}); });
    engine::LogCapture capture;
    EXPECT_EQ(controller->ShowFlipYTextTips("x", anchor->GetTransform()), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "has no text tips bubble"));
    // A frame passes before the children are counted, so a copy whose removal waits for the end of
    // the frame is gone by then.
    player.Tick(0.016f);
    EXPECT_EQ(controller->GetTransform()->ChildCount(), 1);  // only the anchor: the copy is gone
}

// The type is fixed at 1. The tests tell rewards apart by id and count.
public_::Item Reward(int32_t id, int64_t count) {
    public_::Item item;
    item.set_type(1);
    item.set_id(id);
    item.set_count(count);
    return item;
}

// A box button at the bottom of the screen, the preview's content kept 300 units above its arrow.
class TreasureBoxPreviewTest : public BubbleControllerTest {
protected:
    void SetUp() override {
        // The base goes first because the box below is parented to the controller it makes.
        BubbleControllerTest::SetUp();
        // Counts into the fixture's made as well. These tests show no text bubbles, so there it
        // stands for previews alone.
        engine::Template::Register(BubbleController::kTreasureBoxPreviewBubble, [this](GameObject& root) {
            ++made;
            Rect(&root, {1080, 1920});
            auto* group = root.AddComponent<engine::ui::CanvasGroup>();
            auto* content = Rect(GameObject::Create("Content", root.GetTransform()), {400, 200});
            content->anchoredPosition = {0, 300};
            auto* arrow = Rect(GameObject::Create("Arrow", root.GetTransform()), {20, 20});
            auto* rewards = Rect(GameObject::Create("Rewards", content->GetTransform()), {400, 200});
            auto* b = root.AddComponent<TreasureBoxPreviewBubble>();
            b->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
            b->container = engine::Ref<engine::ui::RectTransform>(root.GetComponent<engine::ui::RectTransform>());
            b->content = engine::Ref<engine::ui::RectTransform>(content);
            b->arrow = engine::Ref<engine::ui::RectTransform>(arrow);
            b->rewardsRectTransform = engine::Ref<engine::ui::RectTransform>(rewards);
            b->gridLayoutGroup = engine::Ref<engine::ui::GridLayoutGroup>(rewards->GetGameObject()->AddComponent<engine::ui::GridLayoutGroup>());
        });
        events = GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        box = GameObject::Create("Box", controller->GetTransform());
        Rect(box, {100, 100})->anchoredPosition = {0, -800};
        box->AddComponent<engine::ui::Image>();
        // Each click builds a fresh context and asks for the preview, whether or not one is open.
        // That a second tap closes it is therefore the work of the bubble and the controller, not
        // of this handler.
        box->AddComponent<engine::ui::EventTrigger>()->AddListener(engine::ui::EventTriggerType::PointerClick, [this](auto&) {
            TreasureBoxBubbleContext context;
            context.target = box->GetTransform();
            context.rewards = rewards;
            context.onShow = [this](TipsBubbleBase* b) {
                ++shows;
                // Moves the bubble off its layout value, so the test can see that hiding puts the
                // offset back to (0, 0).
                b->SetOffset(0, 1);
            };
            // Overwritten on each click, also when the call opens nothing, so a test that needs
            // the bubble later has to keep its own pointer.
            shown = controller->ShowTreasureBoxPreview(context);
        });
        player.Tick(0.016f);
    }
    void TearDown() override {
        BubbleControllerTest::TearDown();
        // Input state is global. It is reset last, once the scene's objects are gone.
        engine::Input::Reset();
    }
    // Reads the rectangle as laid out on the screen, so the taps keep hitting the object if the
    // layout changes.
    engine::Vector2 Centre(GameObject* go) const {
        const engine::Rect r = go->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release are both given before a frame runs. The three frames after them leave time
    // for the press, the click and what they set off.
    void Tap(engine::InputDriver& input, engine::Vector2 at) {
        input.Down(at);
        input.Up(at);
        for (int i = 0; i < 3; ++i) player.Tick(0.016f);
    }
    // Filters by the active flag, so the result is what can be seen and not merely what the bubble
    // lists.
    std::vector<RewardDisplayItem*> ShownViews(TreasureBoxPreviewBubble* bubble) const {
        std::vector<RewardDisplayItem*> out;
        for (auto* view : bubble->RewardItems())
            if (view->GetGameObject()->ActiveSelf()) out.push_back(view);
        return out;
    }

    engine::ui::EventSystem* events = nullptr;
    GameObject* box = nullptr;
    std::vector<public_::Item> rewards{Reward(11, 3), Reward(12, 1)};
    TreasureBoxPreviewBubble* shown = nullptr;
    int shows = 0;
};

TEST_F(TreasureBoxPreviewTest, ATapShowsTheRewardsOnceAndASecondTapOrATapElsewhereHidesThem) {
    engine::InputDriver input;
    Tap(input, Centre(box));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->IsShowing);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(canvas->worldCamera.Get(), uiCamera);
    // Kept apart from shown, which the next click writes again.
    TreasureBoxPreviewBubble* bubble = shown;
    auto views = ShownViews(bubble);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->Item().id(), 11);
    EXPECT_EQ(views[0]->Item().count(), 3);
    EXPECT_EQ(views[1]->Item().id(), 12);

    // The second tap's press closes it; its click does not open it again.
    Tap(input, Centre(box));
    EXPECT_FALSE(bubble->IsShowing);
    // The count is what proves that the second click did not reopen it: a close followed by a new
    // show would give 2.
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(bubble->offset, engine::Vector2(0, 0));  // back at its layout value

    Tap(input, Centre(box));  // a third opens it again
    EXPECT_TRUE(bubble->IsShowing);
    EXPECT_EQ(shows, 2);
    Tap(input, {50, 50});  // elsewhere
    EXPECT_FALSE(bubble->IsShowing);
    Tap(input, Centre(box));  // the tap elsewhere leaves no mark on the box
    EXPECT_TRUE(bubble->IsShowing);
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(made, 1);

    // Pressed on the box and released beside it: closed, and the next tap opens it.
    input.Down(Centre(box));
    input.Up({50, 50});
    for (int i = 0; i < 3; ++i) player.Tick(0.016f);
    EXPECT_FALSE(bubble->IsShowing);
    Tap(input, Centre(box));
    EXPECT_TRUE(bubble->IsShowing);
}

// A line holds four views: 4 give one line, 5 and 8 give two. The case of 1 comes after 5 on
// purpose, so views left over from a larger box have to be hidden.
TEST_F(TreasureBoxPreviewTest, FourRewardsTakeOneLineFiveTwoAndViewsAreReused) {
    struct Case {
        size_t count;
        int32_t lines;
    } cases[] = {{4, 1}, {5, 2}, {1, 1}, {8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TreasureBoxBubbleContext context;
        context.target = box->GetTransform();
        for (size_t i = 0; i < c.count; ++i) context.rewards.push_back(Reward(int32_t(100 + i), 1));
        auto* bubble = controller->ShowTreasureBoxPreview(context);
        ASSERT_TRUE(bubble);
        // The line count is set as the grid's constraint, so it is read from there.
        EXPECT_EQ(bubble->gridLayoutGroup->constraintCount, c.lines);
        EXPECT_EQ(ShownViews(bubble).size(), c.count);
        // Closed before the next case, so each show starts from a hidden bubble.
        bubble->Close();
    }
    // The context is built inside the call from the fixture's two rewards, fewer than the eight
    // shown last.
    auto* bubble = controller->ShowTreasureBoxPreview([&] {
        TreasureBoxBubbleContext context;
        context.target = box->GetTransform();
        context.rewards = rewards;
        return context;
    }());
    ASSERT_TRUE(bubble);
    // The list covers the views in use now, while the spare ones stay as children, ready for a
    // larger box.
    EXPECT_EQ(bubble->RewardItems().size(), 2u);
    EXPECT_EQ(bubble->rewardsRectTransform->GetTransform()->ChildCount(), 8);  // the largest box's views, kept
}

TEST_F(TreasureBoxPreviewTest, TheRewardViewsAreCopiesOfTheBubblesRewardTemplate) {
    // Shared with the builder, which stays registered after the test ends, so the counter lives as
    // long as the builder does.
    auto copies = std::make_shared<int>(0);
    engine::Template::Register("Bubble/TestRewardItem", [copies](GameObject& root) {
        ++*copies;
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<RewardDisplayItem>();
    });
    // Takes the place of the fixture's template. It has no canvas group, arrow or grid, uses the
    // rewards rectangle as its content too, and names the template its views are copied from.
    engine::Template::Register(BubbleController::kTreasureBoxPreviewBubble, [](GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* rewards = GameObject::Create("Rewards", root.GetTransform())->AddComponent<engine::ui::RectTransform>();
        auto* b = root.AddComponent<TreasureBoxPreviewBubble>();
        b->container = engine::Ref<engine::ui::RectTransform>(root.GetComponent<engine::ui::RectTransform>());
        b->content = engine::Ref<engine::ui::RectTransform>(rewards);
        b->rewardsRectTransform = engine::Ref<engine::ui::RectTransform>(rewards);
        b->rewardItemPrefab = "Bubble/TestRewardItem";
    });
    // Grows, shrinks and grows again. The first box makes three views, the second uses one of them
    // and the third uses all three, so the copy count stays at 3.
    for (size_t count : {3u, 1u, 3u}) {
        TreasureBoxBubbleContext context;
        context.target = box->GetTransform();
        for (size_t i = 0; i < count; ++i) context.rewards.push_back(Reward(int32_t(200 + i), int32_t(i + 1)));
        auto* bubble = controller->ShowTreasureBoxPreview(context);
        ASSERT_TRUE(bubble);
        auto views = bubble->RewardItems();
        ASSERT_EQ(views.size(), count);
        for (size_t i = 0; i < count; ++i) {
            // Ids and counts both rise with the index, so views in the wrong order would fail as
            // well as views with wrong data.
            EXPECT_EQ(views[i]->Item().id(), int32_t(200 + i));
            EXPECT_EQ(views[i]->Item().count(), int32_t(i + 1));
            // The copies have to sit under the rewards rectangle, or its layout would not place
            // them.
            EXPECT_EQ(views[i]->GetTransform()->Parent(), bubble->rewardsRectTransform->GetTransform());
        }
        bubble->Close();
    }
    EXPECT_EQ(*copies, 3);  // made once for the first box, re-used after
}

TEST_F(TreasureBoxPreviewTest, NothingShowsWithoutRewardsOrForAPlainContext) {
    engine::LogCapture capture;
    TreasureBoxBubbleContext empty;
    empty.target = box->GetTransform();
    // A box with no rewards is turned away with a warning and a null result. The full context
    // after it shows that the refusal leaves the controller usable.
    EXPECT_EQ(controller->ShowTreasureBoxPreview(empty), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "without rewards"));

    TreasureBoxBubbleContext full;
    full.target = box->GetTransform();
    full.rewards = rewards;
    auto* bubble = controller->ShowTreasureBoxPreview(full);
    ASSERT_TRUE(bubble);
    // The base context type carries no rewards. Passing it straight to the bubble, past the
    // controller, has to leave the bubble hidden although it was showing a moment ago.
    TipsBubbleContext plain;
    plain.target = box->GetTransform();
    bubble->Show(plain);
    EXPECT_FALSE(bubble->IsShowing);
}

}  // namespace

namespace {

// The target lies outside the controller's hierarchy, and the bubble is parented to its target.
// Destroying the controller therefore leaves the bubble alive, and a later Close has to work with
// the controller gone.
TEST_F(TreasureBoxPreviewTest, APreviewFollowingATargetOutlivesItsControllerQuietly) {
    auto* elsewhere = GameObject::Create("Elsewhere");
    Rect(elsewhere, {100, 100});
    TreasureBoxBubbleContext context;
    context.target = elsewhere->GetTransform();
    context.rewards = rewards;
    auto* bubble = controller->ShowTreasureBoxPreview(context);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->GetTransform()->Parent(), elsewhere->GetTransform());
    engine::DestroyImmediate(controller->GetGameObject());
    bubble->Close();
    EXPECT_FALSE(bubble->IsShowing);
    // Takes the bubble with it, as the bubble is its child.
    engine::DestroyImmediate(elsewhere);
}

}  // namespace

namespace {

// Both template sets the bubbles come from: the controller's own (made on first use when none is
// registered) and the client's, with its controller template. Each shows the text bubble at its
// anchor after the frame's layout and reuses it, shows the flipped one flipped, and lists the box
// preview's rewards.
TEST(BubbleTemplatesTest, EachTemplateSetShowsTextFlipAndRewards) {
    // One row for each template set. The lambdas capture nothing, so they fit a plain function
    // pointer, and each returns the root object that carries the controller.
    const struct Case {
        const char* name;
        GameObject* (*makeController)();
        float maxWidth;  // of the text bubble's fitting element; 0: the set has none
    } cases[] = {
        {"the controller's own",
         [] {
             // The registry is global and the fixtures above leave their builders in it. With the
             // three names removed, the controller has to fall back on its own templates.
             for (const char* name : {BubbleController::kTextTipsBubble, BubbleController::kFlipYTextTipsBubble,
                                      BubbleController::kTreasureBoxPreviewBubble})
                 engine::UnregisterTemplate(name);
             auto* root = GameObject::Create("Bubbles");
             Rect(root, {1080, 1920});
             auto* controller = root->AddComponent<BubbleController>();
             controller->canvas = engine::Ref<engine::ui::Canvas>(root->AddComponent<engine::ui::Canvas>());
             return root;
         },
         600},
        {"the client's",
         [] {
             BubbleTemplates::Register();
             GameObject* root = engine::Instantiate(BubbleTemplates::kController);
             // A lambda that returns a value cannot use the ASSERT macros, so a null root is
             // passed back and caught by the ASSERT in the loop. The checks below use EXPECT and
             // an if for the same reason.
             if (!root) return root;
             auto* controller = root->GetComponent<BubbleController>();
             EXPECT_NE(controller, nullptr);
             // The controller on the copied template must also be the one that the rest of the
             // game reaches through Instance().
             EXPECT_EQ(controller, BubbleController::Instance());
             if (controller) EXPECT_EQ(controller->canvas.Get(), root->GetComponent<engine::ui::Canvas>());
             return root;
         },
         0},
    };
    // One player drives both cases, so the second runs on the clock where the first left off.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::Screen::SetResolution(1080, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = c.makeController();
        ASSERT_NE(root, nullptr);
        auto* controller = root->GetComponent<BubbleController>();
        ASSERT_NE(controller, nullptr);
        auto* anchor = GameObject::Create("Anchor", root->GetTransform());
        Rect(anchor, {10, 10});

        TextTipsBubble* text = controller->ShowTextTips("hello", anchor->GetTransform());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->TipText()->text, "hello");
        // No time was passed to the show, so this is the default display time.
        EXPECT_EQ(text->ShowTime(), 5.f);
        EXPECT_FALSE(text->FlipY);
        // The client's set has no fitting element and gives 0, which skips this check.
        if (c.maxWidth > 0) {
            ASSERT_NE(text->advancedLayoutElement.Get(), nullptr);
            EXPECT_FLOAT_EQ(text->advancedLayoutElement->MaxWidth(), c.maxWidth);
        }
        // Two frames pass before the visible state is read, because the bubble is placed after the
        // frame's layout and appears only then.
        player.Tick(0.016f);
        player.Tick(0.016f);
        EXPECT_TRUE(text->IsShowing());
        EXPECT_TRUE(text->canvasGroup->GetGameObject()->ActiveSelf());
        EXPECT_FLOAT_EQ(text->canvasGroup->alpha, 1);
        EXPECT_EQ(controller->ShowTextTipsAt("at", {0, 0, 0}), text);  // the same bubble again
        EXPECT_EQ(text->TipText()->text, "at");

        // Must be a bubble of its own: a shared one would carry the flip over to the next plain
        // text.
        TextTipsBubble* flipped = controller->ShowFlipYTextTips("flip", anchor->GetTransform());
        ASSERT_NE(flipped, nullptr);
        EXPECT_NE(flipped, text);
        EXPECT_TRUE(flipped->FlipY);

        TreasureBoxBubbleContext box;
        box.target = anchor->GetTransform();
        box.rewards = {Reward(11, 3), Reward(12, 1)};
        TreasureBoxPreviewBubble* preview = controller->ShowTreasureBoxPreview(box);
        ASSERT_NE(preview, nullptr);
        // Read straight after the call, so unlike the text bubble above, the preview counts as
        // showing without a frame in between.
        EXPECT_TRUE(preview->IsShowing);
        EXPECT_EQ(preview->RewardItems().size(), 2u);
        // Empties the scene at the end of each case, so the next one starts without the old
        // controller and Instance() can name the new one.
        for (auto* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) engine::DestroyImmediate(go);
    }
}

}  // namespace
