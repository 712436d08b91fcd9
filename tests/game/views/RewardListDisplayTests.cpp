// The reward list popup: items 0.1 s apart, taps ignored until ready, an empty list ready at once.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "game/views/clan_order/RewardListDisplay.h"

namespace {

using engine::GameObject;

// Drives the popup on a manual clock, so an item's scale can be read at a chosen moment. ShowItems
// starts the sequence, Run moves time on, and OnClickNext starts the close, which ends in the
// onClosed callback.
class RewardListDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = GameObject::Create("RewardList");
        view = root->AddComponent<RewardListDisplay>();
        view->tapText = engine::Ref<GameObject>(GameObject::Create("Tap", root->GetTransform()));
        view->onClosed = [this] { ++closed; };
    }
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest tick, so 0.05 s gives 5 ticks even if
        // the float product falls just short.
        for (int i = 0, n = int(seconds * 100 + 0.5f); i < n; ++i) player.Tick(0.01f);
    }
    float Scale(size_t i) const { return view->Views()[i]->GetTransform()->LocalScale().x; }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    RewardListDisplay* view = nullptr;
    int closed = 0;
};

TEST_F(RewardListDisplayTest, ItemsPopInTurnThenATapCloses) {
    view->ShowItems({"a", "b", "c"});
    Run(0.05f);
    EXPECT_GT(Scale(0), 0.0f);
    EXPECT_EQ(Scale(1), 0.0f);
    view->OnClickNext();  // not ready: ignored
    EXPECT_FALSE(view->Closing());
    // Now 0.15 s in: past the second item's start at 0.1 s, before the third's at 0.2 s.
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

TEST_F(RewardListDisplayTest, AnEmptyListIsReadyAtOnce) {
    view->ShowItems({});
    EXPECT_TRUE(view->Ready());
    // The curve passes 1 on the way but must end on it, or items would rest at the wrong size.
    EXPECT_NEAR(RewardListDisplay::OutBack(1.0f), 1.0f, 1e-5f);
    EXPECT_GT(RewardListDisplay::OutBack(0.7f), 1.0f);  // overshoots
}

}  // namespace
