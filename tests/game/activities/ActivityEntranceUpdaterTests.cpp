/*
 * Checks an entrance counter that shows how many of an item the player owns, plus a reward cell
 * that displays one item. Owned amounts live in a map that the fixture installs as the total count
 * source, so a test changes the map, calls SetItem or Refresh, and then ticks the player to let
 * the number run. Results are read from the label text, the object's active flag and the static
 * list of haptic pulses, which is cleared around every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/app/GameOptions.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemStorageAccess.h"
#include "game/kit/Haptics.h"
#include "game/activities/ActivityEntranceUpdater.h"
#include "game/survival/ui/RewardItem.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"

namespace {

class ActivityEntranceUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // operator[] makes an item that was not given an amount count as 0. The lambda captures
        // the fixture, so TearDown has to replace it before the fixture goes.
        ItemStorageAccess::SetTotalCountSource([this](int32_t key) { return owned_[key]; });
        CollectTargetRegistry::Clear();
        Haptics::pulses.clear();
        GameOptions::Instance().vibrateOn = true;  // the pulses reach the device
        auto* go = engine::GameObject::Create("Entrance");
        counter_ = go->AddComponent<ActivityEntranceUpdater>();
        counter_->HideWhenEmpty = true;  // the entrance counter shows at zero regardless
        counter_->currencyText = engine::GameObject::Create("Text", go->GetTransform())->AddComponent<engine::ui::Text>();
    }
    void TearDown() override {
        GameOptions::Instance().vibrateOn = false;
        player_.reset();
        ItemStorageAccess::SetTotalCountSource(nullptr);
        Haptics::pulses.clear();
    }
    void Run(float seconds) {
        // Float rounding can add one more frame, so the checks stay well clear of the exact end of
        // an animation.
        for (float t = 0; t < seconds; t += 0.02f) player_->Tick(0.02f);
    }

    std::unique_ptr<engine::Player> player_;
    std::unordered_map<int32_t, int64_t> owned_;
    ActivityEntranceUpdater* counter_ = nullptr;
};

}  // namespace

TEST_F(ActivityEntranceUpdaterTest, ZeroStaysVisibleAndRunsTheWaitingActions) {
    counter_->SetItem(101);
    EXPECT_TRUE(counter_->GetGameObject()->ActiveSelf());
    EXPECT_EQ(counter_->currencyText->text, "0");
    int done = 0;
    // The callback has run by the time the call returns; no tick is needed.
    counter_->CaptureAndWait([&done] { ++done; });  // already at 0
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(counter_->GetGameObject()->ActiveSelf());
}

TEST_F(ActivityEntranceUpdaterTest, RefreshCountsToTheAvailableCountAndVibratesOnce) {
    owned_[101] = 4;
    counter_->SetItem(101);
    EXPECT_EQ(counter_->currencyText->text, "4");
    owned_[101] = 40;
    counter_->Refresh();
    // The pulse comes with Refresh itself, before any frame has run.
    ASSERT_EQ(Haptics::pulses.size(), 1u);
    EXPECT_EQ(Haptics::pulses[0].strength, 10);
    EXPECT_EQ(Haptics::pulses[0].style, Haptics::Style::Soft);
    Run(0.2f);
    EXPECT_NE(counter_->currencyText->text, "40");  // still counting
    Run(0.4f);
    EXPECT_EQ(counter_->currencyText->text, "40");
    // Down to zero: shown, not hidden.
    owned_[101] = 0;
    counter_->Refresh();
    Run(0.6f);
    EXPECT_EQ(counter_->currencyText->text, "0");
    EXPECT_TRUE(counter_->GetGameObject()->ActiveSelf());
    // Counting down to zero pulses as well: one for 40, one for 0.
    EXPECT_EQ(Haptics::pulses.size(), 2u);
}

TEST_F(ActivityEntranceUpdaterTest, CountsPushedDirectlyAreIgnored) {
    owned_[101] = 7;
    counter_->SetItem(101);
    // The call goes through the base type, yet 99 changes neither the label nor the item.
    ResourceUIUpdater* base = counter_;
    base->SetCount(99);
    EXPECT_EQ(counter_->currencyText->text, "7");
    EXPECT_EQ(counter_->Item->count(), 7);
}

TEST_F(ActivityEntranceUpdaterTest, RewardCellShowsItsItem) {
    auto* cell = engine::GameObject::Create("Cell")->AddComponent<RewardItem>();
    cell->Init(protocol::ItemFromKey(101, 3));  // without a view: nothing to show, no fault
    cell->rewardDisplayItem = RewardDisplayItem::Build(cell->GetGameObject()->GetTransform());
    cell->Init(protocol::ItemFromKey(101, 3));
    EXPECT_EQ(cell->rewardDisplayItem->Key(), 101);
    EXPECT_EQ(cell->rewardDisplayItem->Item().count(), 3);
}
