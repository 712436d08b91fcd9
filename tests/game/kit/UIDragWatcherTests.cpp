// Dragging an item out of a list: the press on a drag source, the start past its threshold with a
// ghost under the pointer, the finish (moved or not), and presses that start nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ui/UIDragWatcher.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// A drag source that writes down what the watcher calls on it, with separate entries for a finish
// that moved and one that did not. The calls list belongs to the fixture and must be set before a
// drag, since the callbacks use it unchecked.
class ListItem : public engine::Behaviour, public IUIDragSource {
public:
    bool canDrag = true;
    GameObject* visual = nullptr;
    std::vector<std::string>* calls = nullptr;
    GameObject* GetDragVisual() override { return visual; }
    bool CanDrag() override { return canDrag; }
    void OnDragStart() override { calls->push_back("start"); }
    void OnDragFinish(bool moved) override { calls->push_back(moved ? "finish moved" : "finish"); }
};

// Sets up a canvas with one draggable item, a second canvas for ghosts, an event system and the
// watcher. Tests queue pointer input around the item's centre, run frames, then read the watcher's
// fields and the item's recorded calls.
class UIDragWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        // The screen and the canvas have the same size, so a pointer move of 30 pixels is also 30
        // units of anchored position, which the ghost check depends on.
        engine::Screen::SetResolution(1000, 1000);
        auto* root = GameObject::Create("Canvas");
        canvas = root->AddComponent<engine::ui::Canvas>();
        auto* rect = root->AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = {1000, 1000};
        events = GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        // A list item (its image takes rays) with an icon that does not: the drag's visual.
        auto* go = GameObject::Create("Item", root->GetTransform());
        go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 100};
        go->AddComponent<engine::ui::Image>();
        item = go->AddComponent<ListItem>();
        item->calls = &calls;
        auto* icon = GameObject::Create("Icon", go->GetTransform());
        icon->AddComponent<engine::ui::RectTransform>()->sizeDelta = {80, 80};
        item->visual = icon;
        // The ghost canvas starts with no children, so its child count is the number of ghosts.
        auto* ghosts = GameObject::Create("Ghosts", root->GetTransform());
        ghosts->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1000, 1000};
        ghostCanvas = ghosts->AddComponent<engine::ui::Canvas>();
        watcher = GameObject::Create("Watcher")->AddComponent<UIDragWatcher>();
        watcher->targetCanvas = engine::Ref<engine::ui::Canvas>(ghostCanvas);
        // One frame runs before the item's screen rectangle is read for the press point.
        player.Tick(0.016f);
        const auto r = go->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        center = {r.x + r.width / 2, r.y + r.height / 2};
    }
    void TearDown() override {
        // These three are the only roots. The item, its icon and the ghost canvas hang under the
        // main canvas.
        for (auto* go : {canvas->GetGameObject(), events->GetGameObject(), watcher->GetGameObject()}) engine::DestroyImmediate(go);
        engine::Input::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player.Tick(0.016f);
    }
    size_t Ghosts() const { return ghostCanvas->GetTransform()->ChildCount(); }

    // A member, so the player exists before SetUp creates objects and outlives their removal in
    // TearDown.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Canvas* ghostCanvas = nullptr;
    engine::ui::EventSystem* events = nullptr;
    ListItem* item = nullptr;
    UIDragWatcher* watcher = nullptr;
    std::vector<std::string> calls;
    Vector2 center;
};

TEST_F(UIDragWatcherTest, PressDragAndReleaseByDistance) {
    // The distances from the press are about 11, 40 and 108. The first is too short to start a
    // drag, the second starts one but is too short to count as moved, and the third passes both
    // thresholds. Even a press that never starts gets a finish call.
    struct Case {
        const char* name;
        Vector2 by;  // where the pointer goes after the press, from the press
        std::vector<std::string> calls;
        bool ghost;  // a ghost while dragging
    } cases[] = {
        {"below the start threshold", {10, 5}, {"finish"}, false},
        {"started, back near the press", {40, 0}, {"start", "finish"}, true},
        {"started and moved past the finish threshold", {100, 40}, {"start", "finish moved"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        const Vector2 to = center + c.by;
        engine::InputDriver input;
        input.Down(center);
        // A drag first goes 30 above its target, so that the next move shows the ghost following.
        // The short case goes straight there, as the detour would take it about 36 away from the
        // press instead of 11.
        input.MoveTo(c.ghost ? to + Vector2(0, 30) : to);  // a start is followed from there
        input.MoveTo(to);
        // Two frames take in the press and the first move. The frame after them takes in the
        // second move, so the ghost must drop by exactly 30 between the two readings.
        Frames(2);
        // There is no ghost rectangle before a drag starts, so the position is read only when
        // there is one.
        const Vector2 before = watcher->ghostRect ? watcher->ghostRect->anchoredPosition : Vector2();
        Frames(1);
        EXPECT_TRUE(watcher->pressing);
        EXPECT_EQ(watcher->dragStarted, c.ghost);
        EXPECT_EQ(Ghosts(), c.ghost ? 1u : 0u);
        if (c.ghost) {
            // The ghost follows the pointer, in front of everything on its canvas.
            const Vector2 at = watcher->ghostRect->anchoredPosition;
            EXPECT_NEAR(at.x - before.x, 0, 1e-3f);
            EXPECT_NEAR(at.y - before.y, -30, 1e-3f);
            // The last sibling is drawn on top, so the ghost has to hold the highest index.
            EXPECT_EQ(watcher->dragGhost->GetTransform()->GetSiblingIndex(), int(Ghosts()) - 1);
        }
        input.Up(to);
        Frames(2);
        EXPECT_EQ(calls, c.calls);
        // The watcher must be back at rest after the release, with no source and no ghost, because
        // the next case presses again with the same one.
        EXPECT_FALSE(watcher->pressing);
        EXPECT_EQ(watcher->dragSource, nullptr);
        EXPECT_EQ(Ghosts(), 0u);
    }
}

TEST_F(UIDragWatcherTest, PressesThatStartNothing) {
    // Each case breaks one condition for a drag and keeps the others. The offset of -300 on both
    // axes is well outside the 200 by 100 item.
    struct Case {
        const char* name;
        Vector2 at;
        bool canDrag, raycastTarget, eventSystem;
    } cases[] = {
        {"the source refuses", {0, 0}, false, true, true},
        {"nothing under the pointer", {-300, -300}, true, true, true},
        {"the graphic takes no rays", {0, 0}, true, false, true},
        {"no event system", {0, 0}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // All three switches are set in every round, so a case does not inherit what the one
        // before turned off.
        item->canDrag = c.canDrag;
        item->GetComponent<engine::ui::Image>()->raycastTarget = c.raycastTarget;
        events->SetEnabled(c.eventSystem);
        engine::InputDriver input;
        input.Down(center + c.at);
        // A move of 200 is far past the start distance, so the missing calls come from the press
        // being turned down and not from too short a move.
        input.MoveTo(center + c.at + Vector2(200, 0));
        input.Up(center + c.at + Vector2(200, 0));
        Frames(4);
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(watcher->pressing);
        EXPECT_EQ(Ghosts(), 0u);
    }
}

TEST_F(UIDragWatcherTest, AVisualThatCannotBeCopiedDragsWithoutAGhost) {
    item->visual = item->GetGameObject();  // carries an image, which the engine does not copy
    // Made before the input runs, so that it catches the warning logged when the drag starts.
    engine::LogCapture capture;
    engine::InputDriver input;
    input.Down(center);
    input.MoveTo(center + Vector2(150, 0));
    input.Up(center + Vector2(150, 0));
    Frames(4);
    // The ghost is only decoration: the source still gets its start and its finish, with the move
    // counted.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "finish moved"}));
    EXPECT_EQ(Ghosts(), 0u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no ghost of 'Item'"));
}

TEST_F(UIDragWatcherTest, ASourceDestroyedWhilePressedEndsThePress) {
    engine::InputDriver input;
    input.Down(center);
    Frames(1);
    ASSERT_TRUE(watcher->pressing);
    // Destroys only the component; its object and image stay under the pointer. The watcher has to
    // notice that the source it holds is gone.
    engine::DestroyImmediate(item);
    // Far enough to start a drag if the source were still there.
    input.MoveTo(center + Vector2(200, 0));
    input.Up(center + Vector2(200, 0));
    Frames(3);
    // Neither start nor finish may reach the destroyed source, and the press ends without them.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(watcher->pressing);
    EXPECT_EQ(Ghosts(), 0u);
}

}  // namespace
