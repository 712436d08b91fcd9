/*
 * Tests of the interface layer, run against real objects rather than mocks: rectangle layout, the
 * PNG picture of the screen, pointer raycasts, button clicks, text metrics and the list of enabled
 * graphics. The fixture gives each test its own Player on a manual clock, a canvas of 1000 by 800
 * and an event system. Widget puts image boxes on that canvas by their lower-left corner, so
 * expected screen coordinates can be added up from the calls, and HitNames turns a raycast into
 * names, front first. The clock and the screen resolution are global, so the code that changes
 * them also puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfacePicture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the Player is built, because TearDown hands this clock back; read any later,
        // it could already be the manual one.
        saved_ = Time::ClockPtr();
        player_ = std::make_unique<Player>(std::make_shared<ManualClock>());
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>()->size = {1000, 800};
        canvas_->AddComponent<RectTransform>();
        system_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The Player goes first, while its own clock is still in place. The raw canvas_ and
        // system_ pointers must not be used after this.
        player_.reset();
        Time::SetClock(saved_);
    }
    // Both anchors and the pivot sit at the parent's lower-left corner, so pos is the offset
    // between the two lower-left corners and size is the full size. A box at {10, 10} in a parent
    // at {100, 100} starts at screen 110, 110. With no parent given, the box goes on the canvas.
    GameObject* Widget(const char* name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, (parent ? parent : canvas_)->GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // The Image is the Graphic of the box: without it the raycasts would find nothing and the
        // picture would have nothing to fill.
        go->AddComponent<Image>();
        return go;
    }
    // Keeps the order of RaycastAll, so a comparison with a name list checks the sorting as well
    // as the set of hits.
    std::vector<std::string> HitNames(Vector2 p) {
        std::vector<std::string> names;
        for (auto& h : EventSystem::RaycastAll(p)) names.push_back(h.gameObject->Name());
        return names;
    }

    std::shared_ptr<IClock> saved_;
    std::unique_ptr<Player> player_;
    GameObject* canvas_ = nullptr;
    EventSystem* system_ = nullptr;
};

TEST_F(UiTest, RectsFromAnchorsPivotAndParents) {
    auto* panel = Widget("Panel", {100, 100}, {400, 200});
    auto* child = GameObject::Create("Stretch", panel->GetTransform());
    auto* rt = child->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With the anchors spread over the whole parent, sizeDelta is added to the parent's size: 400
    // - 20 = 380 and 200 - 20 = 180. The pivot is left centred, so the 20 is shared by both sides
    // and the corner moves in by 10, from 100 to 110.
    rt->sizeDelta = {-20, -20};
    Rect r = rt->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 110);
    EXPECT_FLOAT_EQ(r.y, 110);
    EXPECT_FLOAT_EQ(r.width, 380);
    EXPECT_FLOAT_EQ(r.height, 180);
    EXPECT_FLOAT_EQ(rt->rect().x, -190);  // relative to the centred pivot
    // The anchors stay stretched, so the size must be reached through sizeDelta: 100 wide in a
    // parent of 400 needs a delta of -300.
    rt->SetSizeWithCurrentAnchors({100, 50});
    EXPECT_FLOAT_EQ(rt->ScreenRect().width, 100);
    EXPECT_FLOAT_EQ(rt->ScreenRect().height, 50);
}

// rect() and SetSizeWithCurrentAnchors work from sizes alone; they must agree with ScreenRect at
// every depth, through fixed and stretched rectangles, a parent without one and an object off
// every canvas.
TEST_F(UiTest, RectSizesAgreeWithScreenRectsAtEveryDepth) {
    struct Node {
        Vector2 anchorMin, anchorMax, sizeDelta;
    };
    // Sizes work down from the canvas: the first is 1000 - 40 = 960 by 800 - 60 = 740, the second
    // is 300 by 200 whatever its parent, the third is 300 + 10 = 310 by 200 * 0.5 - 4 = 96.
    const std::vector<Node> chain = {
        {{0, 0}, {1, 1}, {-40, -60}},      // stretched both ways
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}},  // fixed: stops the walk
        {{0, 0.25f}, {1, 0.75f}, {10, -4}},  // stretched
        {{0.2f, 0.2f}, {0.2f, 0.6f}, {50, 8}},   // stretched along y only
        {{0, 0}, {1, 1}, {0, 0}},
    };
    GameObject* parent = canvas_;
    std::vector<RectTransform*> rects;
    for (size_t i = 0; i < chain.size(); ++i) {
        GameObject* go = GameObject::Create("N" + std::to_string(i), parent->GetTransform());
        if (i == 3) go = GameObject::Create("Bare", go->GetTransform());  // under an object with no rect
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = chain[i].anchorMin;
        rt->anchorMax = chain[i].anchorMax;
        rt->sizeDelta = chain[i].sizeDelta;
        // Off centre and different on each axis, so a mix-up of x and y or a forgotten pivot shows
        // in the local corner.
        rt->pivot = {0.25f, 0.75f};
        rects.push_back(rt);
        // For i == 3 this is Bare, not N3, so the last node hangs below Bare while N3 itself stays
        // without a rectangle.
        parent = go;
    }
    auto* loose = GameObject::Create("Loose")->AddComponent<RectTransform>();
    loose->anchorMin = {0, 0};
    loose->anchorMax = {1, 1};
    loose->pivot = {0.25f, 0.75f};
    rects.push_back(loose);
    // Runs from the outermost rectangle inwards, and each one is resized at the end of its turn. A
    // deeper rectangle is therefore measured against parents that have already changed, which
    // would expose a size remembered from before.
    for (RectTransform* rt : rects) {
        SCOPED_TRACE(rt->GetGameObject()->Name());
        const Rect screen = rt->ScreenRect();
        const Rect local = rt->rect();
        // Exact equality on purpose: both ways of finding the size must give the same float, not
        // merely a close one.
        EXPECT_EQ(local.width, screen.width);
        EXPECT_EQ(local.height, screen.height);
        EXPECT_EQ(local.x, -0.25f * screen.width);
        EXPECT_EQ(local.y, -0.75f * screen.height);
        rt->SetSizeWithCurrentAnchors({123, 45});
        EXPECT_FLOAT_EQ(rt->ScreenRect().width, 123);
        EXPECT_FLOAT_EQ(rt->ScreenRect().height, 45);
    }
    engine::DestroyImmediate(loose->GetGameObject());
}

// The picture of the interface: graphics filled in hierarchy order (a child over its parent),
// inactive ones left out, the rest of the screen grey; rows from the top, screen y running up.
TEST_F(UiTest, InterfacePictureFillsLiveGraphicsInHierarchyOrder) {
    // The resolution belongs to the process, not to the fixture, so it is kept here for the last
    // line to restore.
    const int32_t savedWidth = Screen::width(), savedHeight = Screen::height();
    Screen::SetResolution(1000, 800);
    auto* back = Widget("Back", {0, 0}, {500, 400});
    back->GetComponent<Image>()->color = {1, 0, 0, 1};
    Widget("Front", {100, 100}, {100, 100}, back)->GetComponent<Image>()->color = {0, 0, 1, 1};
    auto* hidden = Widget("Hidden", {600, 0}, {100, 100});
    hidden->GetComponent<Image>()->color = {0, 1, 0, 1};
    hidden->SetActive(false);
    const auto file = std::filesystem::temp_directory_path() / "interface_picture_test.png";
    ASSERT_TRUE(WriteInterfacePng(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    // The file is decoded again instead of compared byte by byte, so the check depends on the
    // pixels and not on how the PNG was packed.
    const auto picture = DecodePicture(bytes.str());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 1000);
    ASSERT_EQ(picture->height(), 800);
    // Rows are stored from the top, so the screen's y is flipped: y = 300 is row 800 - 1 - 300 =
    // 499. Each pixel takes four bytes, of which the fourth is ignored. The fixed 1000 and 800
    // hold because the size was asserted just before.
    const auto rgb = [&](int x, int y) {  // screen coordinates
        const uint8_t* p = &picture->pixels()[(size_t(800 - 1 - y) * 1000 + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The four points are: Back alone, Front where it covers Back, the place of the inactive
    // Hidden, and a spot with no widget at all.
    EXPECT_EQ(rgb(300, 300), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(150, 150), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(rgb(650, 50), (std::vector<int>{48, 48, 48}));
    EXPECT_EQ(rgb(900, 700), (std::vector<int>{48, 48, 48}));
    Screen::SetResolution(savedWidth, savedHeight);
}

TEST_F(UiTest, RaycastOrderActiveFlagsAndCanvasGroups) {
    auto* back = Widget("Back", {0, 0}, {500, 500});
    auto* front = Widget("Front", {100, 100}, {100, 100});
    // Placed relative to Front, so it covers 110 to 130 on both axes. The point 115, 115 lies in
    // all three boxes, while 150, 150 lies in Front and Back but misses Inner.
    Widget("Inner", {10, 10}, {20, 20}, front);
    EXPECT_EQ(HitNames({115, 115}), (std::vector<std::string>{"Inner", "Front", "Back"}));
    EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(HitNames({900, 700}).empty());

    // Inner's own flag stays on, yet it goes too, because an inactive parent makes it inactive in
    // the hierarchy.
    front->SetActive(false);
    EXPECT_EQ(HitNames({115, 115}), (std::vector<std::string>{"Back"}));
    front->SetActive(true);
    // Stays off for the rest of the test, which is why Front is missing from the later lists as
    // well.
    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitNames({150, 150}), (std::vector<std::string>{"Back"}));

    auto* group = front->AddComponent<CanvasGroup>();
    // The group sits on Front but also covers Inner below it, so the pointer falls through to
    // Back.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames({115, 115}), (std::vector<std::string>{"Back"}));
    group->blocksRaycasts = true;
    // Switches off the component, not the object. Inner remains as the one hit, which also shows
    // that Front's raycastTarget does not pass down to its children.
    back->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitNames({115, 115}), (std::vector<std::string>{"Inner"}));

    system_->pointerPosition = {115, 115};
    EXPECT_TRUE(system_->IsPointerOverGameObject());
    // This is the fixture's one event system, so no other can take its place as the current one.
    system_->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(UiTest, ButtonClicksInOrderWhenInteractable) {
    auto* go = Widget("Buy", {0, 0}, {100, 100});
    auto* button = go->AddComponent<Button>();
    std::vector<int> calls;
    button->onClick.Add([&] { calls.push_back(1); });
    button->onClick.Add([&] { calls.push_back(2); });
    EXPECT_TRUE(system_->ClickAt({50, 50}));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // Nothing lies under this point, and the result says so.
    EXPECT_FALSE(system_->ClickAt({500, 500}));
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    // Put back so that the next refusal can come from the group alone.
    button->interactable = true;
    go->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->Click());
    // Still the two calls of the first click: neither refused click ran a handler.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UiTest, TextMetricsAreDeterministic) {
    TextGenerationSettings s;
    s.font = Font::Default();
    s.fontSize = 20;  // advance 10, line 20
    // The non-breaking space is two bytes but counts as one character, hence 7 and not 8. Its
    // literal is split before "def" because d, e and f are hex digits and would be read as part of
    // the escape.
    struct Case {
        std::string text;
        Vector2 extents;
        int32_t visible;
        // Worked from the 10 and 20 above: six characters fill a width of 60, and a seventh needs
        // a second line, so a height of 20 cuts it while 40 keeps it. The space and the newline
        // are counted as visible: "ab\ncd" gives 5.
        int32_t lines;
    } cases[] = {
        {"abcdef", {60, 20}, 6, 1},
        {"abcdefg", {60, 20}, 6, 1},
        {"abc def", {60, 40}, 7, 2},        // wraps after the space
        {"abc\xC2\xA0" "def", {60, 40}, 7, 2},  // no break at the non-breaking space: cut
        {"ab\ncd", {60, 40}, 5, 2},
        {"", {60, 20}, 0, 0},
        {"abc", {5, 100}, 3, 3},            // no room: one character per line
    };
    for (const auto& c : cases) {
        s.generationExtents = c.extents;
        TextGenerator g;
        g.Populate(c.text, s);
        EXPECT_EQ(g.characterCountVisible(), c.visible) << c.text;
        EXPECT_EQ(g.lineCount(), c.lines) << c.text;
    }
    // The longer line counts: 4 characters of 10 make 40. The settings still hold the last case's
    // width of 5, which must not limit the preferred width.
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("ab\nabcd", s), 40);
}

}  // namespace

namespace {
// Our graphics among the enabled ones, in the order the list holds them.
std::vector<Graphic*> ActiveAmong(const std::vector<Graphic*>& ours) {
    std::vector<Graphic*> out;
    // Walks the engine's list and filters it, not the other way round, so the result shows the
    // engine's order and leaves out graphics that belong to others.
    for (Graphic* g : Graphic::Active())
        if (std::find(ours.begin(), ours.end(), g) != ours.end()) out.push_back(g);
    return out;
}
}  // namespace

TEST_F(UiTest, ActiveGraphicsKeepEnableOrderThroughSwitchesAndDestroys) {
    // Enough graphics to grow the lookup and squeeze the holes several times; every switch is
    // checked against a plain list: off removes, on appends, a second on or off changes nothing.
    constexpr int kCount = 300;
    std::vector<GameObject*> objects;
    std::vector<Graphic*> graphics;
    for (int i = 0; i < kCount; ++i) {
        objects.push_back(Widget(("G" + std::to_string(i)).c_str(), {0, 0}, {10, 10}));
        graphics.push_back(objects.back()->GetComponent<Image>());
    }
    std::vector<Graphic*> expected = graphics;
    ASSERT_EQ(ActiveAmong(graphics), expected);
    // Erasing by value does nothing when the graphic is already gone, which models a second
    // switch-off.
    auto off = [&](int i) { std::erase(expected, graphics[size_t(i)]); };
    // Appends only when absent: a graphic that was off comes back at the end, not at its old
    // place, and one that is on keeps its position.
    auto on = [&](int i) {
        if (std::find(expected.begin(), expected.end(), graphics[size_t(i)]) == expected.end())
            expected.push_back(graphics[size_t(i)]);
    };
    // A fixed seed makes every run take the same steps, so a failing step number can be
    // reproduced. The product wraps in 32 bits by design, and the upper half is used because the
    // low bits of such a generator repeat quickly.
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
    for (int step = 0; step < 3000; ++step) {
        const int i = int(next() % kCount);
        switch (next() % 4) {
            case 0: objects[size_t(i)]->SetActive(false), off(i); break;
            case 1:
                objects[size_t(i)]->SetActive(true);
                // Activating the object does not enable a component that was switched off itself,
                // so the model must ask first.
                if (graphics[size_t(i)]->Enabled()) on(i);
                break;
            case 2: graphics[size_t(i)]->SetEnabled(false), off(i); break;
            default:
                // A graphic switched on only counts when its object is active too.
                graphics[size_t(i)]->SetEnabled(true);
                if (objects[size_t(i)]->ActiveInHierarchy()) on(i);
                break;
        }
        // Each comparison searches lists of up to 300 entries, so it is made on every 97th step.
        // The last of these is step 2910, hence the further check after the loop.
        if (step % 97 == 0) {
            ASSERT_EQ(ActiveAmong(graphics), expected) << "after step " << step;
        }
    }
    EXPECT_EQ(ActiveAmong(graphics), expected);
    // A destroyed graphic leaves the list; the rest keep their order.
    for (int i = 0; i < kCount; i += 3) {
        // Taken out of the model before the object dies; from then on the pointer is compared at
        // most, never followed.
        off(i);
        DestroyImmediate(objects[size_t(i)]);
    }
    // The two thirds that were not destroyed, whether switched on or off.
    std::vector<Graphic*> live;
    for (int i = 0; i < kCount; ++i)
        if (i % 3) live.push_back(graphics[size_t(i)]);
    std::vector<Graphic*> expectedLive;
    for (Graphic* g : expected)
        if (std::find(live.begin(), live.end(), g) != live.end()) expectedLive.push_back(g);
    EXPECT_EQ(ActiveAmong(live), expectedLive);
}
