// The harvest match's view: countdown, timer, ranking rows, the local player's props, the exit.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/activities/ActivityEvents.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using engine::GameObject;

// Puts a harvest dialog on a bare object tree beside a real battle core, with an event bus joining
// them. Tests publish events or tick the core, then read the dialog's texts, rows, props and
// fills. Two clocks are in play: core->Tick moves the battle, while player_->Tick runs the frames
// in which the view catches up, so a test often needs both. SetUp brings the battle past its
// countdown before the dialog exists, and TearDown drops the core while the bus and the settlement
// hook are still set.
class HarvestDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        ActivityEvents::SetBus(&bus);
        // A battle through its countdown, every harvester standing; the screen comes after.
        HarvestCoreMgr::ShowSettlement = [](const HarvestSettlementData&) {};
        // Built after the bus and the settlement hook are in place, so both are there for whatever
        // the battle does from its start.
        core = std::make_unique<HarvestCoreMgr>(2);
        core->StartBattle(3);
        for (auto& [id, e] : core->BattleData().Participants())
            e->GetComponent<AttributeComponent>()->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64{});
        // Three ticks of one second use up the countdown of 3 given to StartBattle.
        for (int i = 0; i < 3; ++i) core->Tick(1.0f);
        engine::Template::Register(HarvestDialog::kRankTemplate, [](GameObject& root) { root.AddComponent<RankItemView>(); });
        // An empty object is enough for a prop, as the tests read its fill from propItems and only
        // count the children.
        engine::Template::Register(HarvestDialog::kPropTemplate, [](GameObject&) {});
        auto* root = GameObject::Create("HarvestDialog");
        auto child = [&](const char* name) { return GameObject::Create(name, root->GetTransform()); };
        // The dialog's parts are wired by hand to plain children, in place of a built screen.
        dialog = root->AddComponent<HarvestDialog>();
        dialog->countDown = engine::Ref<GameObject>(child("CountDown"));
        dialog->count = child("Count")->AddComponent<engine::ui::Text>();
        dialog->timeText = child("Time")->AddComponent<engine::ui::Text>();
        dialog->rank = engine::Ref<engine::Transform>(child("Rank")->GetTransform());
        dialog->propRoot = engine::Ref<engine::Transform>(child("Props")->GetTransform());
    }
    void TearDown() override {
        core.reset();
        HarvestCoreMgr::ShowSettlement = nullptr;
        ActivityEvents::SetBus(nullptr);
        player_.reset();
        engine::Time::SetClock(saved_);
    }

    EventBus bus;
    std::unique_ptr<HarvestCoreMgr> core;
    // Not owned here: it belongs to the object it was added to, and no test deletes it.
    HarvestDialog* dialog = nullptr;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(HarvestDialogTest, CountdownThenTimerAndRanking) {
    bus.Publish(EventHarvestCountDown{3});
    EXPECT_EQ(dialog->count->text, "3");
    EXPECT_TRUE(dialog->countDown->ActiveSelf());
    bus.Publish(EventHarvestCountDown{0});  // silent; switches the view
    EXPECT_EQ(dialog->count->text, "0");
    EXPECT_FALSE(dialog->countDown->ActiveSelf());
    EXPECT_TRUE(dialog->timeText->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(dialog->rank->GetGameObject()->ActiveSelf());

    // 55 of the battle's 120 seconds pass, leaving 65, shown as 1:05.
    for (int i = 0; i < 55; ++i) core->Tick(1.0f);
    for (int i = 0; i < 3; ++i) player_->Tick(0.01f);
    EXPECT_EQ(dialog->timeText->text, "1:05");
    // The fill is still on its way after three short frames: it has left 1 but not reached its
    // goal of 1 - 55/120, about 0.54.
    EXPECT_LT(dialog->timeFill, 1.0f);
    EXPECT_GT(dialog->timeFill, 1.0f - 55.0f / 120.0f);
}

TEST_F(HarvestDialogTest, RowsComeAndGoByUid) {
    bus.Publish(EventHarvestViewInit{7, 3});
    bus.Publish(EventHarvestViewInit{8, 4});
    ASSERT_EQ(dialog->rank->ChildCount(), 2);
    EXPECT_EQ(dialog->rank->GetChild(1)->GetGameObject()->GetComponent<RankItemView>()->uid, 8);
    bus.Publish(EventHarvestViewDie{99});  // no row: nothing
    // A row goes with the frame after its event, so a tick comes before the count. Here it gives a
    // wrong removal the time to show.
    player_->Tick(0.01f);
    EXPECT_EQ(dialog->rank->ChildCount(), 2);
    bus.Publish(EventHarvestViewDie{7});
    player_->Tick(0.01f);
    ASSERT_EQ(dialog->rank->ChildCount(), 1);
    // The row left must be the one with uid 8, which has moved up to index 0. A count alone would
    // not tell which was removed.
    EXPECT_EQ(dialog->rank->GetChild(0)->GetGameObject()->GetComponent<RankItemView>()->uid, 8);
}

TEST_F(HarvestDialogTest, OnlyTheLocalPlayersPropsAndOneViewPerType) {
    // The local player has uid 1, so an event for 8 must leave both the map and the child objects
    // untouched.
    bus.Publish(EventHarvestAddProp{8, HarvestBuffType(602), 1});  // another player's
    EXPECT_TRUE(dialog->propItems.empty());
    EXPECT_EQ(dialog->propRoot->ChildCount(), 0);
    bus.Publish(EventHarvestAddProp{1, HarvestBuffType(602), 1});
    ASSERT_EQ(dialog->propItems.size(), 1u);
    // Fetched once and read again after the second prop of this type. Its fill going back to 1
    // shows that the same view was restarted, not replaced by another.
    auto item = dialog->propItems.at(602);
    for (int i = 0; i < 125; ++i) core->Tick(0.02f);  // 2.5 s of a 5 s prop, on the battle's clock
    // The battle's ticks alone do not redraw the view; this frame makes it read the battle's time.
    player_->Tick(0.01f);
    EXPECT_NEAR(item->sliderFill, 0.5f, 0.02f);
    bus.Publish(EventHarvestAddProp{1, HarvestBuffType(602), 2});  // the same type restarts its view
    EXPECT_EQ(dialog->propRoot->ChildCount(), 1);
    player_->Tick(0.01f);
    EXPECT_NEAR(item->sliderFill, 1.0f, 0.01f);
    bus.Publish(EventHarvestAddProp{1, HarvestBuffType(555), 3});  // no icon: not kept
    EXPECT_EQ(dialog->propItems.size(), 1u);
    // The type matches but the player does not, so the local prop has to stay.
    bus.Publish(EventHarvestRemoveBuff{8, HarvestBuffType(602)});
    EXPECT_EQ(dialog->propItems.size(), 1u);
    bus.Publish(EventHarvestRemoveBuff{1, HarvestBuffType(602)});
    EXPECT_TRUE(dialog->propItems.empty());
}

TEST_F(HarvestDialogTest, ExitPausesAndConfirmsQuitOrCancel) {
    // The dialog system is static state, so it is reset and started before use and destroyed at
    // the end of the test.
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    DialogUtil::SetActiveScene("MiniGameScene_2");
    engine::Template::Register("Dialog/HarvestExitConfirmDialog", [](GameObject& root) { root.AddComponent<HarvestExitConfirmDialog>(); });
    std::vector<int32_t> countdowns;
    // Subscribed after the battle's own countdown, so the list holds only what the exit dialog
    // sets off.
    bus.Subscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>([&](const EventHarvestCountDown& e) { countdowns.push_back(e.time); }));

    dialog->OnClickExit();
    EXPECT_EQ(core->StateMachine().Current(), HarvestGameState::Pause);
    // The cast is unchecked and relies on the confirm dialog being the newest on the stack, right
    // after OnClickExit.
    auto* confirm = static_cast<HarvestExitConfirmDialog*>(DialogUtil::Stack().back());
    confirm->OnClickCancel();
    EXPECT_EQ(core->StateMachine().Current(), HarvestGameState::Battle);
    // Cancelling goes straight back to battle: a single event with 0, which switches the view, and
    // no 3, 2, 1 before it.
    EXPECT_EQ(countdowns, std::vector<int32_t>{0});
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(HarvestExitConfirmDialog)));

    dialog->OnClickExit();
    // Quitting ends in Settlement from the paused state. The hook set in SetUp does nothing, so no
    // settlement screen is opened through it.
    static_cast<HarvestExitConfirmDialog*>(DialogUtil::Stack().back())->OnClickQuit();
    EXPECT_EQ(core->StateMachine().Current(), HarvestGameState::Settlement);
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(HarvestExitConfirmDialog)));
    player_->Tick(0.1f);
    DialogUtil::Destroy();
}

}  // namespace
