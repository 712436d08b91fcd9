// The stage promotion: the badge burst's timeline, the reward comparison rows, the prompt
// between steps and the closing tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/arena/ArenaViewFixture.h"
#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arena/ui/ArenaStagePromotion.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/arena/ui/StagePromoContinueAnim.h"
#include "tests/ui/TapButton.h"

namespace {

// Opens the promotion dialog over the stages and manual clock of the base fixture, and reads what
// it shows as plain values: the prompt as a bool, the comparison as strings.
class ArenaStagePromotionTest : public ArenaViewFixture {
protected:
    void SetUp() override {
        // The base runs first because it resets the dialog stack and sets the stage table; without
        // that table the scores given to Open would belong to no stage.
        ArenaViewFixture::SetUp();
        ASSERT_TRUE(ArenaTemplates::LoadPromotion());
        // The packaged layout, also over one registered in code before.
        ASSERT_TRUE(engine::TemplateData::RegisterPackaged(ArenaTemplates::kPromotionDialog));
    }
    // Shows the dialog for a change between two scores. The close callback holds the raw pointer,
    // so the counter must outlive the dialog; with null no callback is set.
    ArenaStagePromotionDialog* Open(int32_t before, int32_t after, int* closed = nullptr) {
        auto context = std::make_shared<ArenaPromotionContext>();
        context->Promotion = ArenaScoreChange::Between(before, after);
        // The rewards are those of the stage holding the score after the change, so 315 brings the
        // three items of [300, -1).
        context->Promotion.rewards = ArenaState::GetPeriodRewards(after);
        if (closed) context->OnClosed = [closed] { ++*closed; };
        return DialogUtil::ShowDialog<ArenaStagePromotionDialog>(context);
    }
    // The prompt counts as shown when it is both opaque and able to take taps. The 0.99 bound
    // leaves room for rounding at the end of a fade.
    static bool PromptShown(ArenaStagePromotionDialog* d) {
        return d->continueCanvas->alpha > 0.99f && d->continueCanvas->blocksRaycasts;
    }
    // Reads the comparison from the first step panel, one "key:before/after" string per row in
    // display order, so a missing, extra or misplaced row fails the same comparison as a wrong
    // count.
    static std::vector<std::string> Rows(ArenaStagePromotionDialog* d) {
        auto* detail = d->panelRectList[0]->GetGameObject()->GetComponent<ArenaStagePromoDetailPanel>();
        std::vector<std::string> rows;
        for (auto* row : detail->rewardPanel->Rows())
            rows.push_back(std::to_string(row->Key()) + ":" + row->beforeValueText->text + "/" + row->afterValueText->text);
        return rows;
    }
};

// Walks one clock through the whole sequence. The Run calls add up, so the checks fall at about
// 0.65, 0.7, 1.0, 1.3, 2.6, 2.95, 3.55, 3.65 and 4.15 s; changing one length moves all checks
// after it.
TEST_F(ArenaStagePromotionTest, TheBurstPlaysItsTimelineThenTheComparisonThenATapCloses) {
    int closed = 0;
    // 290 lies in [100, 300) and 315 in [300, -1), so this promotion leads into the stage without
    // an upper end.
    auto* dialog = Open(290, 315, &closed);
    ASSERT_TRUE(dialog);
    auto* main = dialog->mainPanel.Get();
    ASSERT_TRUE(main);
    // Prepared: the old badge with its bar full and the old stage's end as text; the panel low.
    EXPECT_EQ(main->arenaStageItem.sliderText, "300");
    // The prepared bar is full even though 290 is at (290 - 100) / 200 = 0.95 of its stage.
    EXPECT_FLOAT_EQ(main->arenaStageItem.sliderValue, 1.f);
    EXPECT_EQ(main->panelRect->anchoredPosition.y, ArenaStagePromoMainPanel::kStartY);
    EXPECT_EQ(main->wrappedSliderCanvas->alpha, 0.f);
    ASSERT_TRUE(main->IconMaterial());
    // The glow is animated through this material, so writing to a shared one would change whatever
    // else is drawn with it.
    EXPECT_EQ(main->stageIcon->material.get(), main->IconMaterial()) << "the icon wears its own copy";
    EXPECT_FALSE(PromptShown(dialog));
    EXPECT_FALSE(TapButton(dialog->GetGameObject(), "Continue")) << "no tap before the prompt";
    auto* pulse = dialog->continueCanvas->GetGameObject()->GetComponent<StagePromoContinueAnim>();
    ASSERT_TRUE(pulse);
    EXPECT_TRUE(pulse->Pulsing());

    Run(0.65);
    EXPECT_FLOAT_EQ(main->arenaStageItem.sliderValue, 1.f);
    Run(0.05);  // past 0.6667 s: the new stage is the top one, the bar fills
    // The value is 1 on both sides of this change because the new stage has no end to measure
    // against, so the visible bar is the sign that the change has run. A stage below the top has
    // its own test.
    EXPECT_FLOAT_EQ(main->arenaStageItem.sliderValue, 1.f);
    EXPECT_EQ(main->wrappedSliderCanvas->alpha, 1.f);
    Run(0.3);
    EXPECT_EQ(main->arenaStageItem.sliderText, "315") << "the top stage shows the bare score";
    // Text and icon change at different moments: at 1.0 s the score is already the new one while
    // the icon is still that of stage 2. The icon waits for the burst.
    EXPECT_TRUE(main->arenaStageItem.iconName.find("Arena_Stage_2") != std::string::npos);
    Run(0.3);  // 1.3 s
    Run(1.3);  // 2.6 s: the glow is rising
    EXPECT_GT(main->IconMaterial()->GetFloat(ArenaStagePromoMainPanel::kColorToWhite), 0.8f);
    Run(0.35);  // 2.95 s: the burst
    // The glow drops to 0 by the time the icon is stage 3's, so the new badge does not stay white.
    EXPECT_EQ(main->IconMaterial()->GetFloat(ArenaStagePromoMainPanel::kColorToWhite), 0.f);
    EXPECT_TRUE(main->arenaStageItem.iconName.find("Arena_Stage_3") != std::string::npos);
    EXPECT_FALSE(PromptShown(dialog));
    Run(0.6);  // 3.55 s: the panel is nearly home, the detail panel not yet in
    // No step may start while the badge panel is still moving; the step pointer stays null until
    // the burst is done.
    EXPECT_EQ(dialog->CurrentStep(), nullptr);
    Run(0.1);  // 3.65 s: done; the comparison plays
    EXPECT_NE(dialog->CurrentStep(), nullptr);
    Run(0.5);
    EXPECT_NEAR(main->panelRect->anchoredPosition.y, 0.f, 1e-3f);
    // Half a second after the first step began, its animation is over and the prompt has faded in,
    // which is what lets the tap below get through.
    EXPECT_TRUE(PromptShown(dialog));
    EXPECT_EQ(main->stageIconRect->GetTransform()->LocalScale().x, 1.f);

    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Continue"));
    EXPECT_EQ(closed, 1);
    // Calls the handler directly, past the button, as a second tap in the same frame would. The
    // counter must stay at 1.
    dialog->OnContinueClick();
    EXPECT_EQ(closed, 1) << "OnClosed runs once";
}

// Opens the dialog for three score pairs and compares the rows. A reward of both stages shows its
// two counts, one found in the old stage alone gets no row, and one found in the new stage alone
// shows its count on both sides.
TEST_F(ArenaStagePromotionTest, TheComparisonListsSharedRewardsWithBothCountsDropsGoneOnesAndRepeatsNewOnes) {
    struct Case {
        int32_t before, after;
        // For 50 -> 150 the stages hold 101 x10, 202 x5 and 101 x20, 303 x1. Item 101 of type 1
        // has key 1 + 101 x 100 = 10101 and reads 10/20; 303 is new, so its count stands twice as
        // 1/1.
        std::vector<std::string> rows;
    };
    // Keys are type + id x 100.
    const std::vector<Case> cases = {
        {50, 150, {"10101:10/20", "30301:1/1"}},                  // 202 dropped, 303 new
        {150, 350, {"10101:20/40", "30301:1/2", "40401:3/3"}},   // 404 new
        {350, 360, {"10101:40/40", "30301:2/2", "40401:3/3"}},
    };
    // The last pair stays inside one stage, so both columns come from the same rewards and match.
    for (const auto& c : cases) {
        auto* dialog = Open(c.before, c.after);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Rows(dialog), c.rows) << c.before << " -> " << c.after;
        dialog->Close();
    }
}

// Uses a layout with neither a step panel nor a Continue button, so the prompt has to come from
// the empty queue and the closing tap is a direct call.
TEST_F(ArenaStagePromotionTest, WithoutStepPanelsThePromptShowsAfterTheBurstAndATapCloses) {
    // A layout with the badge burst alone.
    const auto result = engine::TemplateData::RegisterFromJson(R"({"templates": [{"name": "Dialog/ArenaStagePromotionDialog",
        "root": {"components": [{"type": "ArenaStagePromotionDialog",
                                  "fields": {"mainPanel": "Main", "continueCanvas": "Continue"}}],
                 "children": [{"name": "Main", "components": [{"type": "RectTransform"}, {"type": "ArenaStagePromoMainPanel",
                                                                          "fields": {"panelRect": "Main"}}]},
                              {"name": "Continue", "components": [{"type": "CanvasGroup"}]}]}}]})");
    // The name is that of the packaged dialog, so Open now builds this layout. SetUp registers the
    // packaged one again, which keeps this test from changing the others.
    ASSERT_EQ(result.registered.size(), 1u);
    int closed = 0;
    auto* dialog = Open(90, 120, &closed);
    ASSERT_TRUE(dialog);
    // Past the end of the burst at about 3.65 s, where the full layout would have a current step.
    Run(3.7);
    EXPECT_EQ(dialog->CurrentStep(), nullptr);
    EXPECT_EQ(dialog->StepsQueued(), 0u);
    Run(0.3);
    EXPECT_TRUE(PromptShown(dialog)) << "an empty queue still offers the prompt";
    dialog->OnContinueClick();
    EXPECT_EQ(closed, 1);
}

// Covers the bar's other case: the new stage [100, 300) has an end, so the bar restarts from empty
// and fills to the score's share of the stage.
TEST_F(ArenaStagePromotionTest, IntoAStageBelowTheTopTheBarEmptiesAtTheChange) {
    auto* dialog = Open(90, 120);
    auto* main = dialog->mainPanel.Get();
    // Run rounds up to whole ticks: 0.68 s takes 41 of 1/60 s, which is 0.6833 s, just past the
    // change.
    Run(0.68);  // the frame of the change at 0.6667 s: emptied, the count starts in the next
    EXPECT_FLOAT_EQ(main->arenaStageItem.sliderValue, 0.f);
    Run(0.3);
    EXPECT_EQ(main->arenaStageItem.sliderText, "120") << "the count shows the bare number";
    // (120 - 100) / (300 - 100) = 0.1.
    EXPECT_NEAR(main->arenaStageItem.sliderValue, 0.1f, 1e-4f);
}

}  // namespace
