// The panels' progress bar: its text in short numbers, a maximum of 0, and the animated fill.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/ui/TopInfoSlider.h"

namespace {

// Builds a progress bar by hand, with frame, mask and text objects, hands it to the wrapper under
// test and checks text, fill value and stored maximum. A player on a manual clock moves the
// animated fill in fixed ticks, so a test sets a value, runs some time and reads the bar.
class TopInfoSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* go = engine::GameObject::Create("Slider");
        bar = go->AddComponent<WrappedSlider>();
        bar->boundTransform = Rect("Frame");
        bar->rectMask = Rect("Mask");
        bar->progressText = engine::GameObject::Create("Text", go->GetTransform())->AddComponent<engine::ui::Text>();
        info = go->AddComponent<TopInfoSlider>();
        info->slider = bar;
    }
    void TearDown() override { player_.reset(); }
    static engine::ui::RectTransform* Rect(const char* name) {
        auto* r = engine::GameObject::Create(name)->AddComponent<engine::ui::RectTransform>();
        r->sizeDelta = {100, 20};
        return r;
    }
    void Run(float seconds) {
        // The small margin keeps rounding in the summed t from adding a tick: Run(0.5f) makes 50
        // ticks.
        for (float t = 0; t < seconds - 1e-5f; t += 0.01f) player_->Tick(0.01f);
    }
    std::unique_ptr<engine::Player> player_;
    WrappedSlider* bar = nullptr;
    TopInfoSlider* info = nullptr;
};

TEST_F(TopInfoSliderTest, TheTextShowsShortNumbersAndAZeroMaximumAsOne) {
    struct Case {
        int64_t current, max;
        const char* text;
        float value;
    } cases[] = {
        {12345, 1000000, "12.3K/1M", 0.012345f},
        {9999, 9999, "9999/9999", 1.0f},
        {0, 0, "0/1", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        info->SetValue(c.current, c.max);
        EXPECT_EQ(bar->progressText->text, c.text);
        EXPECT_NEAR(bar->value(), c.value, 1e-6f);
        // A maximum of 0 is stored as 1, so 0 of 0 gives the value 0 without a division by zero.
        EXPECT_EQ(info->max, c.max == 0 ? 1 : c.max);
    }
}

TEST_F(TopInfoSliderTest, TheBarFillsOverASecondAndADropRestartsFromEmpty) {
    info->SetValue(2, 10);
    info->SetValueAnimated(6, 10);
    EXPECT_EQ(bar->progressText->text, "6/10");  // at once
    Run(0.5f);
    // Half of the one-second fill from 0.2 to 0.6: 0.2 + 0.5 * 0.4 = 0.4.
    EXPECT_NEAR(bar->value(), 0.4f, 0.02f);
    Run(0.6f);
    EXPECT_NEAR(bar->value(), 0.6f, 1e-4f);
    info->SetValueAnimated(3, 10);
    // 3 is less than the 6 shown, so the bar empties at once; half a second later it stands at
    // half of 0.3.
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(bar->value(), 0.15f, 0.02f);
}

}  // namespace
