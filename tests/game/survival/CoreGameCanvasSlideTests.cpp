// The home canvas's slide on the manual clock: panels leave by their edge's offset from the
// recorded home and come back exactly, however the slides interrupt each other.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/survival/CoreGameCanvas.h"
#include "ui/UiFixture.h"

namespace {

using engine::Vector2;

class CoreGameCanvasSlideTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* go = engine::GameObject::Create("CoreGameCanvas");
        canvas = go->AddComponent<CoreGameCanvas>();
        group = go->AddComponent<engine::ui::CanvasGroup>();
        canvas->uiRoot = engine::Ref<engine::ui::CanvasGroup>(group);
        canvas->headPointRoot = engine::Ref<engine::GameObject>(engine::GameObject::Create("HeadPoints"));
        left = Panel(canvas->leftUiList, {20, 500});
        right = Panel(canvas->rightUiList, {1000, 600});
        up = Panel(canvas->upUiList, {500, 1800});
        down = Panel(canvas->downUiList, {540, 40});
        callback = Widget("Callback", {900, 300}, {10, 10})->GetComponent<engine::ui::RectTransform>();
        canvas->callbackRoot = engine::Ref<engine::ui::RectTransform>(callback);
        canvas->Init();
    }
    engine::ui::RectTransform* Panel(CoreGameCanvas::Panels& list, Vector2 at) {
        auto* rt = Widget("Panel", at, {10, 10})->GetComponent<engine::ui::RectTransform>();
        list.emplace_back(rt);
        return rt;
    }
    // Offsets from home of left, right, up, down, callback.
    void ExpectOffsets(float l, float r, float u, float d, float c) {
        EXPECT_NEAR(left->anchoredPosition.x - 20, l, 0.01f);
        EXPECT_NEAR(right->anchoredPosition.x - 1000, r, 0.01f);
        EXPECT_NEAR(up->anchoredPosition.y - 1800, u, 0.01f);
        EXPECT_NEAR(down->anchoredPosition.y - 40, d, 0.01f);
        EXPECT_NEAR(callback->anchoredPosition.x - 900, c, 0.01f);
        // The other axis stays.
        EXPECT_FLOAT_EQ(left->anchoredPosition.y, 500);
        EXPECT_FLOAT_EQ(up->anchoredPosition.x, 500);
        EXPECT_FLOAT_EQ(down->anchoredPosition.x, 540);
    }
    CoreGameCanvas* canvas = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::RectTransform *left = nullptr, *right = nullptr, *up = nullptr, *down = nullptr, *callback = nullptr;
};

TEST_F(CoreGameCanvasSlideTest, HidingTwiceLeavesEachPanelOneOffsetFromHome) {
    canvas->SetHidden(true);
    Run(0.4f);
    canvas->SetHidden(true);
    Run(0.4f);
    ExpectOffsets(-300, 300, 300, -400, 300);
    EXPECT_NEAR(group->alpha, 0, 1e-4f);
    EXPECT_FALSE(canvas->HeadPointsShown());

    canvas->SetHidden(false);
    Run(0.4f);
    ExpectOffsets(0, 0, 0, 0, 0);
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    EXPECT_TRUE(canvas->HeadPointsShown());
}

TEST_F(CoreGameCanvasSlideTest, AShowHalfwayThroughAHideBringsThePanelsExactlyHome) {
    canvas->SlideUi(true);
    Run(0.15f);
    EXPECT_LT(left->anchoredPosition.x, 20);
    EXPECT_GT(left->anchoredPosition.x, -280);
    canvas->SlideUi(false);
    Run(0.2f);
    EXPECT_NE(left->anchoredPosition.x, 20.0f);  // still on its way
    Run(0.15f);
    ExpectOffsets(0, 0, 0, 0, 0);
}

TEST_F(CoreGameCanvasSlideTest, TheStartHookGetsTheDurationAtOnce) {
    float got = -1;
    canvas->Slide(true, [&](float seconds) { got = seconds; });
    EXPECT_FLOAT_EQ(got, 0.3f);
    EXPECT_NEAR(left->anchoredPosition.x, 20, 0.01f);  // nothing moved yet
}

}  // namespace
