// The favourability tip: the head's slide, the line's alignment, and the close 3.3 s after it
// shows without any input.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/survival/ui/FavorabilityMainTipDialog.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

class FavorabilityTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept before the Player is built on its own manual clock, so that TearDown can hand the
        // earlier clock back to whatever runs next.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        engine::Template::Register("Dialog/FavorabilityMainTipDialog", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            FavorabilityMainTipDialog::Build(&root);
        });
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    FavorabilityMainTipDialog* Show(std::string text) {
        auto context = std::make_shared<FavorabilityTipContext>();
        context->NpcModelId = 802;
        context->Text = std::move(text);
        return DialogUtil::ShowDialog<FavorabilityMainTipDialog>(context, DialogShowOption::ignoreQueue);
    }
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest tick count. 2.7 / 0.05 may come out
        // just under 54, and plain truncation would then lose a tick.
        for (int i = 0; i < int(seconds / 0.05 + 0.5); ++i) player_->Tick(0.05f);
    }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(FavorabilityTipTest, ClosesItselfAfterThreePointThreeSeconds) {
    // Held through a Ref rather than the raw pointer, because the tip may already be gone when the
    // last check looks at it.
    engine::Ref<FavorabilityMainTipDialog> tip(Show("Hello"));
    ASSERT_TRUE(tip);
    // No tick has run yet, so the head is exactly at its start and can be compared without a
    // tolerance.
    EXPECT_EQ(tip->headGo->anchoredPosition.x, -400.0f);
    EXPECT_EQ(tip->info->headImage->sprite->name, "Icon_LikeHead_802");
    Run(0.5);
    EXPECT_NEAR(tip->headGo->anchoredPosition.x, 0.0f, 1e-3);
    EXPECT_EQ(tip->dialogText->text, "Hello");
    EXPECT_EQ(tip->dialogText->alignment, engine::ui::TextAnchor::MiddleCenter);
    // The two runs bracket the 3.3 s limit: 10 + 54 ticks leave the tip open at 3.2 s, and 4 more
    // take it past the limit.
    Run(2.7);  // 3.2 s
    EXPECT_TRUE(tip);
    EXPECT_TRUE(tip->GetGameObject()->ActiveInHierarchy());
    Run(0.2);  // 3.4 s
    // Destroyed, no longer alive or merely inactive all count as closed. The order matters: the
    // later terms dereference the tip and run only if it still exists.
    EXPECT_TRUE(!tip || !tip->IsAlive() || !tip->GetGameObject()->ActiveInHierarchy());
}

TEST_F(FavorabilityTipTest, TwoLinesAlignLeftOnTheMiddleLine) {
    auto* tip = Show("Thank you\nfor the hay");
    Run(0.5);
    EXPECT_EQ(tip->dialogText->alignment, engine::ui::TextAnchor::MiddleLeft);
}

}  // namespace
