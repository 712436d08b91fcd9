// The reward list popup: items 0.1 s apart, taps ignored until ready, an empty list ready at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ui/RewardListDisplay.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "tests/ui/TapButton.h"

namespace {

using engine::GameObject;

// Drives the popup by hand: nothing moves unless Run ticks the player. The player is a member with
// an initialiser, so it exists before SetUp creates the first object.
class RewardListDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = GameObject::Create("RewardList");
        view = root->AddComponent<RewardListDisplay>();
        view->tapText = engine::Ref<GameObject>(GameObject::Create("Tap", root->GetTransform()));
        view->onClosed = [this] { ++closed; };
    }
    // Ticks in steps of 10 ms. Adding 0.5 rounds the count, so a product that lands just below a
    // whole number does not lose a tick: 0.05 s gives 5 ticks.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds * 100 + 0.5f); i < n; ++i) player.Tick(0.01f);
    }
    float Scale(size_t i) const { return view->Views()[i]->GetTransform()->LocalScale().x; }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    RewardListDisplay* view = nullptr;
    int closed = 0;
};

// An item starts 0.1 s after the one before it and takes 0.35 s to grow. At 0.05 s only the first
// has a size, at 0.15 s the second has joined while the third is still exactly 0, and the third is
// in at 0.2 + 0.35 = 0.55 s, before the check at 0.65 s.
TEST_F(RewardListDisplayTest, ItemsPopInTurnThenATapCloses) {
    view->ShowItems({"a", "b", "c"});
    Run(0.05f);
    EXPECT_GT(Scale(0), 0.0f);
    EXPECT_EQ(Scale(1), 0.0f);
    view->OnClickNext();  // not ready: ignored
    EXPECT_FALSE(view->Closing());
    Run(0.1f);
    EXPECT_GT(Scale(1), 0.0f);
    EXPECT_EQ(Scale(2), 0.0f);
    Run(0.5f);
    EXPECT_TRUE(view->Ready());
    EXPECT_NEAR(Scale(2), 1.0f, 1e-3f);
    view->OnClickNext();
    Run(0.6f);
    EXPECT_EQ(closed, 1);
}

// The hint stays hidden while items pop, grows past 1 on its ease once the last one is in, and
// a shrink started mid-grow is not undone by the grow it cuts short.
TEST_F(RewardListDisplayTest, TheTapHintScalesInAfterTheLastItemAndShrinksOnRequest) {
    auto hint = [this] { return view->tapText->GetTransform()->LocalScale().x; };
    view->ShowItems({"a", "b"});
    Run(0.4f);
    EXPECT_FALSE(view->Ready());
    EXPECT_EQ(hint(), 0.0f);
    // This is 0.5 s in total, 0.05 s into the hint's growth, which is why it must lie strictly
    // between 0 and 1.
    Run(0.1f);  // the second item is in at 0.45 s
    ASSERT_TRUE(view->Ready());
    EXPECT_GT(hint(), 0.0f);
    EXPECT_LT(hint(), 1.0f);
    float peak = 0;
    // The overshoot is visible only in the middle of the ease, so the scale is sampled after each
    // tick; looking at the end alone would show just the final 1.
    for (int i = 0; i < 30; ++i) {
        Run(0.01f);
        peak = std::max(peak, hint());
    }
    EXPECT_GT(peak, 1.0f);  // overshoots
    EXPECT_NEAR(hint(), 1.0f, 1e-3f);

    view->ScaleTapHint(1, engine::tween::Ease::OutBack);
    Run(0.1f);
    // The growth is cut off after 0.1 s. If it kept running, or still set its end value, the hint
    // would not rest at 0 below.
    view->ScaleTapHint(0, engine::tween::Ease::InBack);
    Run(0.35f);
    EXPECT_NEAR(hint(), 0.0f, 1e-3f);
}

TEST_F(RewardListDisplayTest, AnEmptyListIsReadyAtOnce) {
    view->ShowItems({});
    EXPECT_TRUE(view->Ready());
    EXPECT_NEAR(RewardListDisplay::OutBack(1.0f), 1.0f, 1e-5f);
    EXPECT_GT(RewardListDisplay::OutBack(0.7f), 1.0f);  // overshoots
}

TEST_F(RewardListDisplayTest, TheDialogShowsItsTitleAndClosesOnceAfterATap) {
    auto* dialog = RewardListDisplayDialog::Build(*GameObject::Create("RewardListDisplayDialog"));
    auto context = std::make_shared<RewardListContext>();
    context->Title = "Rewards";
    context->Items.resize(2);
    context->Items[0].set_id(1);
    context->Items[0].set_type(1);
    context->Items[0].set_count(5);
    // Copied before the second count is set, so both entries have key 101 and differ only in
    // count. The list must keep them as two views, 5 and 7, and not merge them.
    context->Items[1] = context->Items[0];
    int closes = 0;
    context->onCloseAction = [&closes] { ++closes; };
    context->Items[1].set_count(7);
    dialog->ShowWithContext(context);
    EXPECT_EQ(dialog->titleText->text, "Rewards");
    ASSERT_EQ(dialog->display->Views().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        auto* item = dialog->display->Views()[i]->GetComponentInChildren<RewardDisplayItem>();
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->Key(), 101) << i;
        EXPECT_EQ(item->Item().count(), context->Items[i].count()) << i;
    }
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "TapArea"));  // still popping: ignored
    Run(0.6f);
    EXPECT_NEAR(dialog->bgExit->color.a, 0.99f, 1e-3f);
    ASSERT_TRUE(dialog->display->Ready());
    // The dialog is destroyed when its closing ends, so the raw pointer must not be used after
    // that. The Ref turns empty instead and can still be checked.
    const engine::Ref<RewardListDisplayDialog> held(dialog);
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "TapArea"));
    // This tap arrives while the dialog is already closing; the close action must still run only
    // once.
    TapButton(dialog->GetGameObject(), "TapArea");
    Run(0.6f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(held.Get());  // faded out and gone
}

}  // namespace
