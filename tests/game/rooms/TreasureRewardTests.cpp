// The treasure dialog on the manual clock: the box lands after its flight and takes taps only
// once its rewards are known, opens on the box animation's event, throws each reward to its
// layout's slot (at most seven), counts a reward up over a second, closes 0.5 s after the tap.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kit/AudioController.h"
#include "game/items/ui/TreasureRewardDialog.h"
#include "tests/game/rooms/RoomFixture.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Builds treasure boxes as JSON rows and the items that name them, then plays the treasure dialog
// through its states: Start in flight, Idle after landing, Open after a tap, OpenOver once the
// rewards are out and OnOverAnim while closing. An item with id 1 leads to row 1 * 100 + 5 = 105,
// whose rewards are numbered from 1 in the order of the given counts. Rewards reach the dialog
// either in its context or later through AddRewards. The box model here has no animation, so a
// test must raise the open event itself after the tap.
std::string Box(int32_t id, const std::vector<int64_t>& counts) {
    std::string rewards;
    for (size_t i = 0; i < counts.size(); ++i)
        rewards += (i ? "," : "") + ("{\"id\":" + std::to_string(i + 1) + ",\"type\":1,\"count\":" + std::to_string(counts[i]) + "}");
    return "{\"id\":" + std::to_string(id * 100 + 5) + ",\"rewards\":[" + rewards + "],\"assetsModel\":1}";
}

// The type 5 set here matches the 5 at the end of the row id made by Box, so BoxItem(2) opens row
// 205.
public_::Item BoxItem(int32_t id) {
    public_::Item item;
    item.set_id(id);
    item.set_type(5);
    item.set_count(1);
    return item;
}

// Each test opens one or more dialogs and moves them on with Seconds, Tap and the box's open
// event, in that order.
class TreasureRewardTest : public room_test::RoomRulesTest {
protected:
    void SetUp() override {
        RoomRulesTest::SetUp();
        engine::Log::SetConsole(false);
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        TreasureRewardDialog::RegisterTemplate();
        // The dialog creates its box from this name. The event component is linked by hand because
        // the tests reach it through the box's animEvent.
        engine::Template::Register("model_quest", [](engine::GameObject& root) {
            auto* box = root.AddComponent<RewardBoxController>();
            box->animEvent = root.AddComponent<BoxAnimEvent>();
        });
        // Boxes of three, four and five rewards, one for each layout tested; the first and third
        // together give eight, one more than can fly.
        Boxes("{\"fixBoxes\":[" + Box(1, {250, 1, 5}) + "," + Box(2, {1, 2, 3, 4}) + "," + Box(3, {1, 1, 1, 1, 1}) + "]}");
        AudioController::Instance().played.clear();
    }
    void TearDown() override {
        DialogUtil::Destroy();
        frames.reset();
        engine::Log::SetConsole(true);
        RoomRulesTest::TearDown();
    }
    // With ready false the box may land but takes no tap until AddRewards is called. Each run of
    // the close action adds to the closed counter.
    TreasureRewardDialog* Open(std::vector<public_::Item> rewards, bool ready) {
        auto context = std::make_shared<TreasureRewardContext>();
        context->StartPosition = {5, -5, 0};
        context->BoxId = 900105;
        context->Rewards = std::move(rewards);
        context->RewardsReady = ready;
        context->onCloseAction = [this] { ++closed; };
        return DialogUtil::ShowDialog<TreasureRewardDialog>(context, DialogShowOption::kToast, TreasureRewardDialog::kDialogName);
    }
    // Adding 0.5 before the cast rounds to the nearest tick, so a quotient just under a whole
    // number does not lose one: 1.1 s gives 22 ticks.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.05f + 0.5f); ++i) frames->Tick(0.05f);
    }
    // Raises the click even while the button is not interactable, so a state that stays put shows
    // that the dialog's own handler refused the tap.
    void Tap(TreasureRewardDialog* d) { d->tapButton->onClick.Invoke(); }
    // Lands the box, taps, raises the box's open event and lets every reward arrive.
    void OpenAll(TreasureRewardDialog* d) {
        // The box is still flying at 0.5 s and has landed by 1.1 s; a tap before landing would be
        // ignored and nothing would open.
        Seconds(1.1f);
        Tap(d);
        d->box->animEvent->OnAnimBoxOpen();
        Seconds(1.5f);
    }
    bool Played(const std::string& name) const {
        for (const auto& s : AudioController::Instance().played)
            if (s.name == name) return true;
        return false;
    }
    std::unique_ptr<engine::Player> frames;
    // Counts closings instead of noting one, so a close action run twice would show.
    int closed = 0;
};

// Two separate gates: rewards must be known before a tap counts, and the box's event must come
// before any reward appears. Each is held shut for a while to show that time alone does not pass
// it.
TEST_F(TreasureRewardTest, TheTapWaitsForTheRewardsAndTheBoxOpensOnItsEvent) {
    TreasureRewardDialog* d = Open({}, false);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->box, nullptr);
    Seconds(0.5f);
    EXPECT_EQ(d->state, TreasureBoxState::Start);
    Seconds(0.6f);
    EXPECT_TRUE(d->arrived);
    EXPECT_TRUE(Played("chest_land"));
    EXPECT_EQ(d->state, TreasureBoxState::Idle);
    EXPECT_FALSE(d->tapButton->interactable);
    // Landed, but without rewards: the tap changes nothing and is not saved up for later.
    Tap(d);
    EXPECT_EQ(d->state, TreasureBoxState::Idle);

    d->AddRewards({BoxItem(1)});  // the server's box
    EXPECT_TRUE(d->tapButton->interactable);
    Tap(d);
    EXPECT_EQ(d->state, TreasureBoxState::Open);
    Seconds(2);
    EXPECT_TRUE(d->views.empty());  // waits for the box animation's event
    // A second tap while the box is opening neither skips the wait nor closes the dialog.
    Tap(d);
    EXPECT_EQ(d->state, TreasureBoxState::Open);
    d->box->animEvent->OnAnimBoxOpen();
    EXPECT_TRUE(Played("chest_open"));
    Seconds(1);
    EXPECT_EQ(d->state, TreasureBoxState::OpenOver);
    // One view for each of the three rewards in box 1, although a single item was handed over.
    EXPECT_EQ(d->views.size(), 3u);
}

TEST_F(TreasureRewardTest, RewardsLandOnTheirLayoutsSlots) {
    // Reward i flies to rewardTras[slots[i]], and the number of rewards picks the list: the second
    // of four goes to slot 5, the second of five to slot 11.
    const struct {
        std::vector<public_::Item> boxes;
        std::vector<int> slots;
    } cases[] = {{{BoxItem(1)}, {0, 1, 2}}, {{BoxItem(2)}, {1, 5, 6, 2}}, {{BoxItem(3)}, {10, 11, 8, 7, 9}}};
    for (const auto& c : cases) {
        TreasureRewardDialog* d = Open(c.boxes, true);
        OpenAll(d);
        ASSERT_EQ(d->views.size(), c.slots.size());
        for (size_t i = 0; i < c.slots.size(); ++i) {
            const engine::Vector3 slot = d->rewardTras[static_cast<size_t>(c.slots[i])]->Position();
            const engine::Vector3 at = d->views[i]->GetTransform()->Position();
            EXPECT_NEAR(at.x, slot.x, 1e-3) << i;
            // A tolerance of 0.11 around slot.y + 0.1 accepts heights from 0.01 below the slot to
            // 0.21 above it, which covers the bobbing at whatever point it is read.
            EXPECT_NEAR(at.y, slot.y + 0.1f, 0.11f) << i;  // bobbing up to 0.2 above
        }
        // Each case gets a new dialog, so no views are left over from the previous layout.
        d->Close();
    }
}

// Boxes 1 and 3 hold 3 + 5 = 8 rewards. The one over the limit gets no view but a single warning,
// and the dialog still reaches OpenOver.
TEST_F(TreasureRewardTest, OfEightRewardsSevenFlyAndTheRestAreLogged) {
    // Created before the dialog opens, so that it catches the warning whenever it is written.
    engine::LogCapture log;
    TreasureRewardDialog* d = Open({BoxItem(1), BoxItem(3)}, true);
    OpenAll(d);
    EXPECT_EQ(d->views.size(), 7u);
    EXPECT_EQ(d->slots.size(), 7u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(d->state, TreasureBoxState::OpenOver);
}

TEST_F(TreasureRewardTest, ARewardCountsUpOverASecondAndTheSecondTapCloses) {
    TreasureRewardDialog* d = Open({BoxItem(1)}, true);
    Seconds(1.1f);
    Tap(d);
    d->box->animEvent->OnAnimBoxOpen();
    // Out after 0.5 s, in its slot 0.3 s later, counting 0.5 s after that, for 1 s.
    Seconds(1.8f);
    RewardItemView* big = d->views.at(0);
    RewardItemView* single = d->views.at(1);
    // Counting runs from 0.5 + 0.3 + 0.5 = 1.3 s to 2.3 s after the event, so at 1.8 s it is
    // halfway. Empty text is read as 0 because std::stoi throws on it, and the check below then
    // fails plainly.
    const int mid = std::stoi(big->numText->text.empty() ? "0" : big->numText->text);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 250);
    // Now 2.6 s after the event, past the end of the count at 2.3 s, so the exact total must
    // stand.
    Seconds(0.8f);
    EXPECT_EQ(big->numText->text, "250");
    EXPECT_EQ(single->numText->text, "");  // a count of 1 is not counted
    Tap(d);
    EXPECT_EQ(d->state, TreasureBoxState::OnOverAnim);
    // A further tap during the closing must not start it again: the action has not run at 0.4 s
    // and has run exactly once at 0.6 s.
    Tap(d);
    Seconds(0.4f);
    EXPECT_EQ(closed, 0);
    Seconds(0.2f);
    EXPECT_EQ(closed, 1);
}

// The other order of the two conditions: rewards arrive at 0.3 s, in flight, and landing by 1.1 s
// enables the tap without another call to AddRewards.
TEST_F(TreasureRewardTest, RewardsKnownBeforeLandingEnableTheTapAtLanding) {
    TreasureRewardDialog* d = Open({}, false);
    Seconds(0.3f);
    d->AddRewards({BoxItem(2)});
    EXPECT_FALSE(d->tapButton->interactable);
    Tap(d);
    EXPECT_EQ(d->state, TreasureBoxState::Start);
    Seconds(0.8f);
    EXPECT_TRUE(d->tapButton->interactable);
}

}  // namespace
