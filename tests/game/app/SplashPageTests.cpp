// The splash bar over the manual clock: stages at first launch land exactly, a re-shown page
// counts stages above its base, and a re-show during the finishing fill keeps the page up.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/app/ui/SplashPage.h"

namespace {

class SplashPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        page = engine::GameObject::Create("SplashPage")->AddComponent<SplashPage>();
        page->loadingText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>("Percent"));
        page->subLoadingText = engine::Ref<engine::ui::Text>(Child<engine::ui::Text>("SubText"));
        page->SetActive();
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    template <class T>
    T* Child(const char* name) {
        return engine::GameObject::Create(name, page->GetTransform())->AddComponent<T>();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) player_->Tick(0.05f);
    }
    SplashPage* page = nullptr;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(SplashPageTest, StagesAtFirstLaunchLandExactly) {
    int arrived = 0;
    for (int stage : {12, 45, 65, 92}) {
        page->SetProgress(stage, [&] { ++arrived; });
        Run(0.6f);
        EXPECT_EQ(page->currentPercent, stage);
        EXPECT_EQ(page->loadingText->text, std::to_string(stage) + "%");
    }
    EXPECT_EQ(arrived, 4);
    page->SetProgress(50, [&] { ++arrived; });  // not above the bar: nothing, no callback
    Run(0.6f);
    EXPECT_EQ(arrived, 4);
    EXPECT_EQ(page->currentPercent, 92);
    page->Finish();
    EXPECT_FALSE(page->isShowing);
    EXPECT_FALSE(page->IsHidden());  // the fill runs first
    Run(0.6f);
    EXPECT_TRUE(page->IsHidden());
    page->Finish();  // not in use: nothing
    EXPECT_TRUE(page->IsHidden());
}

TEST_F(SplashPageTest, AReshownPageCountsStagesAboveItsBase) {
    page->Finish();
    Run(0.6f);
    page->ShowAgain();
    EXPECT_FALSE(page->subLoadingText->GetGameObject()->ActiveSelf());  // hidden by the reset
    EXPECT_FLOAT_EQ(page->BarValue(), SplashPage::minLoadingBarScale);
    EXPECT_GE(page->basePercent, 45);
    EXPECT_LE(page->basePercent, 60);
    Run(1.1f);
    page->basePercent = 50;  // the drawn base, fixed for the case
    page->SetProgress(12);
    Run(0.6f);
    EXPECT_EQ(page->currentPercent, 56);
    page->SetProgress(45);  // below the mapped bar: skipped
    Run(0.6f);
    EXPECT_EQ(page->currentPercent, 56);
    EXPECT_EQ(page->loadingText->text, "56%");
}

TEST_F(SplashPageTest, AReshowDuringTheFinishingFillKeepsThePageUp) {
    page->SetProgress(90);
    Run(0.6f);
    page->Finish();
    Run(0.2f);
    page->ShowAgain();  // overtakes the fill
    Run(1.5f);
    EXPECT_FALSE(page->IsHidden());
    EXPECT_TRUE(page->isShowing);
    EXPECT_EQ(page->loadingText->text, std::to_string(page->basePercent) + "%");
}

// Exactly 9:16 matches the width with the phone background; anything wider the height with the
// wide one.
TEST(SplashPageFit, TheScreenShapePicksTheMatchAndTheBackground) {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    const struct {
        int32_t width, height;
        float match;
        bool wide;
    } cases[] = {{1080, 1920, 0.0f, false}, {720, 1600, 0.0f, false}, {1081, 1920, 1.0f, true}, {1536, 2048, 1.0f, true}};
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        auto* go = engine::GameObject::Create("SplashPage");
        auto* page = go->AddComponent<SplashPage>();
        page->canvasScaler = engine::Ref<engine::ui::CanvasScaler>(go->AddComponent<engine::ui::CanvasScaler>());
        page->normalBg = engine::Ref<engine::GameObject>(engine::GameObject::Create("NormalBg", go->GetTransform()));
        page->padBg = engine::Ref<engine::GameObject>(engine::GameObject::Create("PadBg", go->GetTransform()));
        player.Tick(0.02f);
        EXPECT_EQ(page->canvasScaler->matchWidthOrHeight, c.match) << c.width;
        EXPECT_EQ(page->padBg->ActiveSelf(), c.wide) << c.width;
        EXPECT_EQ(page->normalBg->ActiveSelf(), !c.wide) << c.width;
        engine::DestroyImmediate(go);
    }
    engine::Screen::SetResolution(1080, 1920);
}

}  // namespace
