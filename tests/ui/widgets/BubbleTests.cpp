/*
 * Checks where a tips bubble is placed, when it closes and which events it raises. The tests build
 * a bubble with Make, show it with ShowTips at a screen point or a target object, and usually let
 * a frame pass with Tick, because placing waits for the end of the frame. Run then moves time on
 * for the show times and fades, while the fixture's driver supplies the taps. The camera function
 * is static and so shared by the bubbles: it is set before the first show and cleared after each
 * test.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "ui/UiFixture.h"
#include "ui/widgets/TipsBubble.h"

using namespace engine;
using namespace Vantor::UI::Bubbles;

namespace {

ui::RectTransform* MakeRect(GameObject* go, Vector2 size, Vector2 pos = {}) {
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return rt;
}

class BubbleTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        camera = GameObject::Create("UICamera")->AddComponent<Camera>();
        TipsBubbleBase::SetupGetUiCameraFunc([this] { return camera; });
        // A container of 1000 x 800 in the middle of the screen (pivot at 540, 960).
        auto* boxGo = GameObject::Create("Container", canvas_->GetTransform());
        box = MakeRect(boxGo, {1000, 800});
    }
    void TearDown() override {
        // The function captures this test object but is stored statically, so it has to go before
        // the object does.
        TipsBubbleBase::SetupGetUiCameraFunc(nullptr);
        UiFixture::TearDown();
    }
    template <class B>
    B* Make(bool withLayoutElement = false) {
        auto* go = GameObject::Create("Bubble", box->GetTransform());
        // Kept inactive while it is wired up, so that activation finds the references already set.
        // The tests read values such as min straight after Make, which depend on the content and
        // container assigned here.
        go->SetActive(false);
        auto* rt = MakeRect(go, {0, 0});
        // Anchors from 0 to 1 with a zero sizeDelta stretch the bubble over its whole container.
        // The Visible child is stretched the same way, so content and arrow are laid out in an
        // area as large as the container.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        auto* visible = GameObject::Create("Visible", go->GetTransform());
        MakeRect(visible, {0, 0})->anchorMax = {1, 1};
        visible->GetComponent<ui::RectTransform>()->anchorMin = {0, 0};
        auto* group = visible->AddComponent<ui::CanvasGroup>();
        auto* contentGo = GameObject::Create("Content", visible->GetTransform());
        auto* content = MakeRect(contentGo, {300, 100}, {20, 60});
        auto* arrowGo = GameObject::Create("Arrow", visible->GetTransform());
        auto* arrow = MakeRect(arrowGo, {20, 20});
        auto* b = go->AddComponent<B>();
        b->canvasGroup = Ref<ui::CanvasGroup>(group);
        b->container = Ref<ui::RectTransform>(box);
        b->content = Ref<ui::RectTransform>(content);
        b->arrow = Ref<ui::RectTransform>(arrow);
        if (withLayoutElement) {
            auto* el = contentGo->AddComponent<Vantor::UI::Layout::AdvancedLayoutElement>();
            el->SetMaxWidth(300);
            b->advancedLayoutElement = Ref<Vantor::UI::Layout::AdvancedLayoutElement>(el);
        }
        // Decided at compile time: for a B not derived from TextTipsBubble the block is dropped,
        // so a type without such a tipText still compiles.
        if constexpr (std::is_base_of_v<TextTipsBubble, B>) {
            auto* tip = GameObject::Create("Tip", contentGo->GetTransform());
            MakeRect(tip, {280, 80});
            b->tipText = Ref<ui::RichText>(tip->AddComponent<ui::RichText>());
        }
        go->SetActive(true);
        // One activation has run by now. The bubble is handed out inactive, as it would be between
        // two shows.
        b->GetGameObject()->SetActive(false);
        return b;
    }
    GameObject* TargetAt(Vector2 screen) {
        auto* go = GameObject::Create("Target", canvas_->GetTransform());
        auto* rt = MakeRect(go, {10, 10});
        // Anchored to the lower left corner of the canvas, so the screen position can be used as
        // anchoredPosition unchanged.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = screen;
        return go;
    }
    // Gives the screen x of the pivot, not of the left edge. An arrow 20 wide with a centred pivot
    // and its left edge at 90 gives 90 + 20 * 0.5 = 100.
    static float PivotX(ui::RectTransform* r) {
        const Rect s = r->ScreenRect();
        return s.x + s.width * r->pivot.x;
    }
    Camera* camera = nullptr;
    ui::RectTransform* box = nullptr;
};

TEST_F(BubbleTest, LeftEdgeBodyStopsAtMinWhileTheArrowGoesOn) {
    auto* b = Make<TipsBubbleBase>();
    // Half the room left beside the body: (1000 - 300) / 2 = 350 to either side of the container's
    // middle.
    EXPECT_FLOAT_EQ(b->min, -350.0f);
    EXPECT_FLOAT_EQ(b->arrowOffset, 127.5f);
    // Taken from the content's anchored position in Make, and added to the target when the body is
    // placed.
    EXPECT_EQ(b->contentOffset, Vector3(20, 60, 0));
    struct Case {
        float targetX, arrowX, bodyX;  // container space
    };
    // Target 100 is 100 - 540 = -440 from the middle. The arrow goes there, but the body, at -440
    // + 20 = -420, is held at -350. Target 60 gives -480, and the arrow stops at -350 - 127.5 =
    // -477.5. Target 540 meets neither limit, so only the content offset of 20 remains.
    for (Case c : {Case{100, -440, -350}, Case{60, -477.5f, -350}, Case{0, -477.5f, -350}, Case{540, 0, 20}}) {
        SCOPED_TRACE(c.targetX);
        b->ShowTips(Vector3{c.targetX, 900, 0});
        EXPECT_FALSE(b->IsShowing());  // placed at the end of the frame
        Tick();
        ASSERT_TRUE(b->IsShowing());
        EXPECT_NEAR(PivotX(b->arrow.Get()) - 540.0f, c.arrowX, 1e-3f);
        EXPECT_NEAR(PivotX(b->content.Get()) - 540.0f, c.bodyX, 1e-3f);
        EXPECT_FLOAT_EQ(b->canvasGroup->alpha, 1.0f);
        b->HideTips();
    }
}

TEST_F(BubbleTest, ShowTimesAndTaps) {
    auto* text = Make<TextTipsBubble>();
    TextTipsBubbleCtx ctx{"", "hello"};
    int closes = 0, empties = 0;
    std::string order;
    text->onBubbleClose.Add([&] { ++closes; order += "close "; });
    text->onEmptyClose.Add([&] { ++empties; order += "empty "; });
    text->ShowTips(&ctx, TargetAt({540, 900}));
    Tick();
    EXPECT_FLOAT_EQ(text->showTime, 5.0f);
    EXPECT_EQ(text->TipText()->text, "hello");
    // 4.9 s and then 0.2 s straddle the default show time of 5 s, so the bubble closes by itself
    // in the second step.
    Run(4.9f);
    EXPECT_TRUE(text->IsShowing());
    Run(0.2f);
    EXPECT_FALSE(text->IsShowing());
    EXPECT_EQ(closes, 1);

    auto* base = Make<TipsBubbleBase>();
    base->ShowTips(Vector3{540, 900, 0});
    Tick();
    EXPECT_FLOAT_EQ(base->showTime, 99999.0f);
    // A tap on the body keeps it; a tap beside it closes with the empty-tap event first.
    const Rect body = base->content->ScreenRect();
    driver_->Down(body.center());
    driver_->Up(body.center());
    Flush();
    EXPECT_TRUE(base->IsShowing());
    base->onBubbleClose.Add([&] { order += "close "; });
    base->onEmptyClose.Add([&] { order += "empty "; });
    // Drops the "close " left by the text bubble's timeout, so the order below belongs to the tap
    // alone.
    order.clear();
    // One unit right of the body. The press alone closes the bubble; no release is needed.
    driver_->Down({body.xMax() + 1, body.center().y});
    Flush();
    EXPECT_FALSE(base->IsShowing());
    EXPECT_EQ(order, "empty close ");
    // Without any camera a tap beside it does nothing.
    TipsBubbleBase::SetupGetUiCameraFunc(nullptr);
    base->ShowTips(Vector3{540, 900, 0});
    Tick();
    // Ends the press still held from the earlier tap, so that the next Down is a new one.
    driver_->Up({body.xMax() + 1, body.center().y});
    driver_->Down({body.xMax() + 1, body.center().y});
    Flush();
    EXPECT_TRUE(base->IsShowing());
    // The listeners hold references to locals of this test, so the bubble is destroyed while those
    // still exist.
    DestroyImmediate(base->GetGameObject());  // its close event still reaches this test's counters
    EXPECT_EQ(order, "empty close close ");
}

TEST_F(BubbleTest, WidthZeroKeepsTheCapAndCloseRestoresIt) {
    auto* b = Make<TextTipsBubble>(true);
    auto* el = b->advancedLayoutElement.Get();
    TextTipsBubbleCtx ctx{"Title", "text"};
    // The last argument is the width, and 0 means no width of its own: the cap of 300 from Make
    // stays. The next show passes 420 and a line spacing of 6. Both apply within ShowTips, before
    // any frame has passed.
    b->ShowTips(&ctx, TargetAt({540, 900}), nullptr, 5, 0);
    EXPECT_FLOAT_EQ(el->MaxWidth(), 300.0f);
    b->HideTips();
    b->ShowTips(&ctx, TargetAt({540, 900}), nullptr, 5, 420, 6);
    EXPECT_FLOAT_EQ(el->MaxWidth(), 420.0f);
    EXPECT_FLOAT_EQ(b->TipText()->lineSpacing, 6.0f);
    Tick();
    b->HideTips();
    EXPECT_FLOAT_EQ(el->MaxWidth(), 300.0f);
    EXPECT_FLOAT_EQ(b->TipText()->lineSpacing, 0.0f);
    // No context: an empty tip.
    b->ShowTips(nullptr, TargetAt({540, 900}));
    EXPECT_EQ(b->TipText()->text, "");
}

TEST_F(BubbleTest, AutomaticAndForcedFlip) {
    auto* b = Make<TipsBubbleBase>();
    b->AutoFlip = true;
    b->ShowTips(Vector3{540, 50, 0});  // the body would hang below the screen
    Tick();
    EXPECT_TRUE(b->hasAutoFlipY);
    EXPECT_FLOAT_EQ(b->arrow->GetTransform()->LocalScale().y, -1.0f);
    b->HideTips();
    // The same bubble shown higher up must lose its flip; the state is worked out anew for each
    // show.
    b->ShowTips(Vector3{540, 900, 0});
    Tick();
    EXPECT_FALSE(b->hasAutoFlipY);
    EXPECT_FLOAT_EQ(b->arrow->GetTransform()->LocalScale().y, 1.0f);
    b->HideTips();
    // At 900 the automatic check has just found no need to flip, so a flip here can come only from
    // FlipY.
    b->FlipY = true;
    b->ShowTips(Vector3{540, 900, 0});
    Tick();
    EXPECT_TRUE(b->hasAutoFlipY);
}

TEST_F(BubbleTest, FollowTargetClearedByTheFirstClose) {
    auto* b = Make<TextTipsBubble>();
    TextTipsBubbleCtx ctx{"", "x"};
    GameObject* target = TargetAt({300, 900});
    b->ShowTips(&ctx, target);
    EXPECT_EQ(b->GetTransform()->Parent(), target->GetTransform());
    Tick();
    // Closing moves the bubble back to its container and clears FollowTarget, so the next show
    // with the same target stays in the container.
    b->HideTips();
    EXPECT_EQ(b->GetTransform()->Parent(), box->GetTransform());
    EXPECT_FALSE(b->FollowTarget);
    b->ShowTips(&ctx, target);
    EXPECT_EQ(b->GetTransform()->Parent(), box->GetTransform());
    // A setter may turn following on again for one show.
    b->HideTips();
    // The setter runs before the parent is chosen, otherwise its change would come too late for
    // this show.
    b->ShowTips(&ctx, target, [](TextTipsBubble* t) { t->FollowTarget = true; });
    EXPECT_EQ(b->GetTransform()->Parent(), target->GetTransform());
}

TEST_F(BubbleTest, DestroyedWhileShownClosesOnce) {
    auto* b = Make<TipsBubbleBase>();
    int closes = 0;
    b->onBubbleClose.Add([&] { ++closes; });
    b->ShowTips(Vector3{540, 900, 0});
    Tick();
    DestroyImmediate(b->GetGameObject());
    EXPECT_EQ(closes, 1);
    // A further frame shows that destruction leaves no second close behind.
    Tick();
    EXPECT_EQ(closes, 1);
}

TEST_F(BubbleTest, DestroyedBeforeTheEndOfFrameDoesNothing) {
    auto* b = Make<TipsBubbleBase>();
    int closes = 0;
    b->onBubbleClose.Add([&] { ++closes; });
    b->ShowTips(Vector3{540, 900, 0});
    // The show is still waiting for the end of the frame. The bubble was never visible, so no
    // close is raised, and the waiting step must cope with the object being gone.
    DestroyImmediate(b->GetGameObject());
    Tick();
    EXPECT_EQ(closes, 0);
}

TEST_F(BubbleTest, OlderPairFadesAndRaisesAFlippedBody) {
    auto* b = Make<TextTipsBubbleOld>();
    EXPECT_FLOAT_EQ(b->canvasGroup->alpha, 0.0f);  // hidden by alpha, object kept
    EXPECT_TRUE(b->canvasGroup->GetGameObject()->ActiveSelf());
    b->bgOffset = 15;
    b->SetFlipY(true);
    TextTipsBubbleCtx ctx{"", "x"};
    // Make returns the object inactive, and this test activates it by hand before showing it.
    b->GetGameObject()->SetActive(true);
    b->FollowTarget = false;
    b->ShowTips(&ctx, TargetAt({540, 900}), 1.0f);
    Tick();
    ASSERT_TRUE(b->IsShowing());
    EXPECT_FLOAT_EQ(b->content->pivot.y, 1.0f);
    const Rect body = b->content->ScreenRect();
    // Target 900, content offset 60 and bgOffset 15 add up to 975. With pivot.y at 1 that is the
    // body's top edge.
    EXPECT_NEAR(body.y + body.height, 900 + 60 + 15, 1e-3f);  // the top edge is the pivot now
    Run(1.0f);
    EXPECT_TRUE(b->IsShowing());  // fading
    Run(0.2f);
    EXPECT_GT(b->canvasGroup->alpha, 0.0f);
    // The show time of 1 s is followed by a fade: still visible 1.2 s after placing, gone by 1.4
    // s. The close also resets the flip.
    Run(0.2f);
    EXPECT_FALSE(b->IsShowing());
    EXPECT_FALSE(b->GetFlipY());
}

}  // namespace
