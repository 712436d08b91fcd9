/*
 * Plays scripted pointer gestures through the UI event system and compares the handler calls they
 * cause with an expected text. The driver queues moves, presses and scrolls, Flush ticks the
 * Player until the queue is empty, and the handlers on the boxes append "name.event " to a global
 * log. One comparison thus covers the order of events, their targets and the absence of others. A
 * test must flush before it reads the log, and clear the log before a second gesture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Shared by the handlers of all boxes, so the text keeps the order of events across objects.
std::string gLog;

// Logs the events it takes as "<name>.<event>".
template <bool Down, bool Click, bool Drag>
class Handler : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IScrollHandler {
public:
    // The trailing space separates entries, which is why non-empty expected texts end with a
    // space.
    void Hit(const char* e) { gLog += Name() + "." + e + " "; }
    void OnPointerDown(PointerEventData&) override {
        // The template flags only silence the log. The class still implements the interface, so an
        // object with a flag off remains a handler for that event.
        if (Down) Hit("down");
    }
    void OnPointerUp(PointerEventData&) override { Hit("up"); }
    void OnPointerClick(PointerEventData&) override {
        if (Click) Hit("click");
    }
    void OnBeginDrag(PointerEventData&) override {
        if (Drag) Hit("begin");
    }
    void OnDrag(PointerEventData&) override {
        if (Drag) Hit("drag");
    }
    void OnEndDrag(PointerEventData&) override {
        if (Drag) Hit("end");
    }
    void OnPointerEnter(PointerEventData&) override { Hit("enter"); }
    void OnPointerExit(PointerEventData&) override { Hit("exit"); }
    // Adds the vertical amount cut to an int, so a scroll of (0, 2) on "A" logs "A.scroll2".
    void OnScroll(PointerEventData& e) override { gLog += Name() + ".scroll" + std::to_string(int(e.scrollDelta.y)) + " "; }
};

// Only takes drags (and scrolls).
class Dragger : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    void OnBeginDrag(PointerEventData&) override { gLog += Name() + ".begin "; }
    void OnDrag(PointerEventData&) override { gLog += Name() + ".drag "; }
    void OnEndDrag(PointerEventData&) override { gLog += Name() + ".end "; }
    void OnScroll(PointerEventData&) override { gLog += Name() + ".scroll "; }
};

// Only takes clicks.
class Clicker : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { gLog += Name() + ".click "; }
};

// Builds a new Player, driver, event system and canvas for each test, so no hover, press or queued
// input carries over.
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time's clock is global. The one in place before the test is kept here and put back by
        // TearDown.
        saved_ = Time::ClockPtr();
        player_ = std::make_unique<Player>(std::make_shared<ManualClock>());
        driver_ = std::make_unique<InputDriver>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>()->size = {1000, 1000};
        canvas_->AddComponent<RectTransform>();
        gLog.clear();
    }
    void TearDown() override {
        // The driver goes before the Player, the reverse of their creation, and the clock is
        // restored last, when the Player that ran on the test's clock is gone.
        driver_.reset();
        player_.reset();
        Time::SetClock(saved_);
    }
    GameObject* Box(const char* name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, (parent ? parent : canvas_)->GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        // With anchors and pivot all at zero, pos is the box's corner measured from the parent's
        // corner. A box at (200, 0) of size (100, 100) covers x from 200 to 300.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // The Image is the graphic that pointer hits are tested against, and the alpha mask test
        // sets its threshold on it.
        go->AddComponent<Image>();
        return go;
    }
    void Flush() {
        while (driver_->Pending()) player_->Tick(1.0f / 60);
    }
    std::shared_ptr<IClock> saved_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<InputDriver> driver_;
    GameObject* canvas_ = nullptr;
};

TEST_F(PointerTest, TapClicksThePressTarget) {
    Box("A", {0, 0}, {100, 100})->AddComponent<Handler<true, true, false>>();
    driver_->Down({50, 50});
    driver_->Up({50, 50});
    Flush();
    // Enter comes before down and up before click. The release adds no exit, since the pointer is
    // still over the box.
    EXPECT_EQ(gLog, "A.enter A.down A.up A.click ");
}

TEST_F(PointerTest, DragThresholdAndTheLostClick) {
    // A press target inside a drag handler: past 10 px the drag begins elsewhere, so the press
    // gets its up at once and no click.
    auto* scroller = Box("List", {0, 0}, {500, 500});
    scroller->AddComponent<Dragger>();
    Box("Item", {0, 0}, {100, 100}, scroller)->AddComponent<Clicker>();
    driver_->Down({50, 50});
    driver_->MoveTo({50, 60});  // exactly 10: not yet
    driver_->MoveTo({50, 61});
    driver_->MoveTo({50, 70});
    driver_->Up({50, 70});
    Flush();
    // The move to y = 61 is 11 px from the press and gives the begin and the first drag, the move
    // to 70 gives the second drag, and the release gives the end. Item logs no click.
    EXPECT_EQ(gLog, "List.begin List.drag List.drag List.end ");
    // Under the threshold the click still comes.
    gLog.clear();
    driver_->Down({50, 50});
    // Five px each way is about 7.07 px in all, below the 10 px threshold.
    driver_->MoveTo({55, 55});
    driver_->Up({55, 55});
    Flush();
    EXPECT_EQ(gLog, "Item.click ");
}

TEST_F(PointerTest, ReleaseElsewhereGivesNoClick) {
    Box("A", {0, 0}, {100, 100})->AddComponent<Handler<true, true, false>>();
    Box("B", {200, 0}, {100, 100})->AddComponent<Clicker>();
    driver_->Down({50, 50});
    driver_->Up({250, 50});
    Flush();
    // The up goes to A, where the press began, after A's exit. B lies under the release but was
    // not pressed, so it gets no click.
    EXPECT_EQ(gLog, "A.enter A.down A.exit A.up ");
}

TEST_F(PointerTest, ScrollGoesToTheNearestHandlerAndRightButtonsDoNotDrag) {
    auto* scroller = Box("List", {0, 0}, {500, 500});
    scroller->AddComponent<Dragger>();
    Box("Item", {0, 0}, {100, 100}, scroller)->AddComponent<Clicker>();
    // Item lies on top here but does not handle scrolls, so the event goes up to List.
    driver_->Scroll({50, 50}, {0, 2});
    Flush();
    EXPECT_EQ(gLog, "List.scroll ");
    gLog.clear();
    driver_->Down({50, 50}, PointerButton::Right);
    driver_->MoveTo({50, 90});
    driver_->Up({50, 90}, PointerButton::Right);
    Flush();
    // The right button moved 40 px without starting a drag on List. The release at y = 90 is still
    // inside Item, so the click counts.
    EXPECT_EQ(gLog, "Item.click ");
}

TEST_F(PointerTest, AlphaMaskAndBlockingGroups) {
    auto* a = Box("A", {0, 0}, {100, 100});
    a->AddComponent<Clicker>();
    auto* image = a->GetComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->maskWidth = 2;
    sprite->maskHeight = 1;
    // One row of two alpha values stretches over the 100 px box: x = 25 reads 0, below the 0.1
    // threshold, and misses, while x = 75 reads 255 and hits. Only one of the two taps is logged.
    sprite->alphaMask = {0, 255};  // left half transparent
    image->sprite = sprite;
    image->alphaHitTestMinimumThreshold = 0.1f;
    driver_->Down({25, 50});
    driver_->Up({25, 50});
    driver_->Down({75, 50});
    driver_->Up({75, 50});
    Flush();
    EXPECT_EQ(gLog, "A.click ");
    gLog.clear();
    // The group sits on the canvas and covers the boxes below it, so the point that was clickable
    // a moment ago no longer receives anything.
    canvas_->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    driver_->Down({75, 50});
    driver_->Up({75, 50});
    Flush();
    EXPECT_EQ(gLog, "");
}

// A button on the pointer path: a tap clicks it like a player's; a release elsewhere, a drag taken
// by the list around it, a right press or a button turned off do not. Around it, "List" takes drags
// and "Card" takes presses and clicks (logged).
TEST_F(PointerTest, ButtonsTakeTapsFromThePointer) {
    enum class Around { Nothing, List, Card };
    // The gesture queues its input on the driver it is given. The field clicks is the number of
    // onClick calls expected, and log is what the surrounding box should record.
    struct Case {
        const char* name;
        Around around;
        std::function<void(InputDriver&)> gesture;
        bool interactable;
        int clicks;
        std::string log;
    };
    // In the card case the parent still gets enter and exit, because hovering a child counts as
    // hovering its parents, but the press and click stop at the button.
    const Case cases[] = {
        {"tap", Around::Nothing, [](InputDriver& d) { d.Down({50, 50}); d.Up({50, 50}); }, true, 1, ""},
        {"touch tap", Around::Nothing, [](InputDriver& d) { d.Down({50, 50}, PointerButton::Left, true); d.Up({50, 50}); }, true, 1, ""},
        {"released elsewhere", Around::Nothing, [](InputDriver& d) { d.Down({50, 50}); d.Up({250, 50}); }, true, 0, ""},
        {"away and back", Around::Nothing,
         [](InputDriver& d) { d.Down({50, 50}); d.MoveTo({250, 50}); d.MoveTo({60, 50}); d.Up({60, 50}); }, true, 1, ""},
        {"right press", Around::Nothing, [](InputDriver& d) { d.Down({50, 50}, PointerButton::Right); d.Up({50, 50}, PointerButton::Right); }, true, 0, ""},
        {"not interactable", Around::Nothing, [](InputDriver& d) { d.Down({50, 50}); d.Up({50, 50}); }, false, 0, ""},
        {"list: small move", Around::List, [](InputDriver& d) { d.Down({50, 50}); d.MoveTo({55, 55}); d.Up({55, 55}); }, true, 1, ""},
        {"list: dragged", Around::List, [](InputDriver& d) { d.DragSteps({50, 50}, {50, 80}, 2); d.Up({50, 80}); }, true, 0,
         "List.begin List.drag List.drag List.end "},
        {"card: the button takes the press", Around::Card, [](InputDriver& d) { d.Down({50, 50}); d.Up({50, 50}); }, true, 1,
         "Card.enter Card.exit "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = nullptr;
        if (c.around != Around::Nothing) {
            parent = Box(c.around == Around::List ? "List" : "Card", {0, 0}, {150, 150});
            if (c.around == Around::List)
                parent->AddComponent<Dragger>();
            else
                parent->AddComponent<Handler<true, true, false>>();
        }
        auto* button = Box("Buy", {0, 0}, {100, 100}, parent)->AddComponent<Button>();
        button->interactable = c.interactable;
        int clicks = 0;
        button->onClick.Add([&] { ++clicks; });
        gLog.clear();
        c.gesture(*driver_);
        // Leaves all boxes after the gesture. This produces Card's exit and lets the next case
        // begin with nothing under the pointer.
        driver_->MoveTo({900, 900});
        Flush();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(gLog, c.log);
        // Destroying the parent takes the button with it. Otherwise boxes from earlier cases would
        // overlap the next one, and the button's listener would outlive the local counter it
        // refers to.
        DestroyImmediate(parent ? parent : button->GetGameObject());
    }
}

TEST_F(PointerTest, CanvasScalerMatchesWidthOrHeight) {
    auto* scaler = canvas_->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    struct Case {
        float w, h, match, scale;
    };
    // Match 0 follows the width alone: 540 / 1080 = 0.5 and 1440 / 1080 = 4/3. Match 1 follows the
    // height alone, so 1920 / 1920 = 1 even though the width differs.
    for (Case c : {Case{1080, 1920, 0, 1}, Case{540, 960, 0, 0.5f}, Case{1440, 1920, 1, 1}, Case{1440, 1920, 0, 4.0f / 3}}) {
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ScaleFor({c.w, c.h}), c.scale, 1e-5f);
    }
}

}  // namespace
