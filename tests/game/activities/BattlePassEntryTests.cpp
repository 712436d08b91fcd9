// The pass's entry button: the experience before the last battle, then after 0.2 s the gain tip
// and the flight, the count reaching the pass's experience; hidden without a pass.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/classes2/ResGetTipEvent.h"
#include "game/features/battle_pass/BattlePassEntry.h"
#include "game/views/activity/ActivityBpUtils.h"
#include "game/features/reward_display/RewardAnimator.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/activities/ActivityFixture.h"

namespace activity_test {
namespace {

// Plays the moment after a battle on an entry button built by hand. The sandbox server's pushes go
// through ActivityMgr, the experience just won is put aside in ActivityBpUtils, and the entry
// combines the two when it is shown: a count and progress text at once, a tip event after the
// delay. The fixture provides a configuration with the single pass bp7 and a manual clock, so the
// delay is passed tick by tick.
class BpEntryTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        ActivityConfigHandler::SetTables(protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>(
                                             "common_activity_config", R"({"activityList": [{"baseConfig": {"templateType": 7, "actId": "bp7"}}]})"),
                                         std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    BattlePassEntry* Entry() {
        auto* object = engine::GameObject::Create("BpEntry");
        auto* text = engine::GameObject::Create("Prog", object->GetTransform())->AddComponent<engine::ui::Text>();
        // The object is inactive while the component is added, so progressText is in place before
        // the entry is first shown; switching it on afterwards runs the showing with all its
        // parts.
        object->SetActive(false);
        auto* entry = object->AddComponent<BattlePassEntry>();
        entry->progressText = text;
        object->SetActive(true);
        return entry;
    }

    sandbox::game::ActivityScenario server;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(BpEntryTest, ShowsTheBattlesExperienceAfterTheDelay) {
    ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
    ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(230));
    // Of the pass's 230, these 30 came from the last battle, so the entry begins at 230 - 30 =
    // 200.
    ActivityBpUtils::SetTempGetExp("bp7", 30);
    auto& tips = Record<ResGetTipEvent>();

    auto* entry = Entry();
    EXPECT_EQ(entry->ActId, "bp7");
    EXPECT_EQ(entry->Item->count(), 200);
    // The text shows the part within the current hundred: 200 gives 0/100, and 230 later gives
    // 30/100 with a fill of 0.3.
    EXPECT_EQ(entry->progressText->text, "0/100");
    // Showing the entry uses up the amount put aside. That is why showing it again further down
    // brings no second tip.
    EXPECT_EQ(ActivityBpUtils::GetTempGetExp("bp7"), 0);
    // 19 ticks make 0.19 s, just before the delay ends, and three more make 0.22 s. Stopping on
    // neither side at exactly 0.2 keeps the sum's rounding out of the result.
    for (int i = 0; i < 19; ++i) player_->Tick(0.01f);
    EXPECT_TRUE(tips.empty());
    for (int i = 0; i < 3; ++i) player_->Tick(0.01f);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].Amount, 30);
    EXPECT_FLOAT_EQ(tips[0].Scale, 1.3f);
    EXPECT_EQ(RewardAnimator::IconCountOf(30), 5);
    EXPECT_EQ(entry->Item->count(), 230);  // no animator here: landed at once
    EXPECT_EQ(entry->progressText->text, "30/100");
    EXPECT_FLOAT_EQ(entry->sliderFill, 0.3f);

    // Shown again without a battle: the pass's experience at once, no tip.
    entry->GetGameObject()->SetActive(false);
    entry->GetGameObject()->SetActive(true);
    // One tick longer than the whole delay, so a second tip would have had time to come.
    player_->Tick(0.3f);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_EQ(entry->Item->count(), 230);
}

// The configuration still lists bp7 here; what is lacking is the server's sync, so a configured
// pass alone does not show the entry.
TEST_F(BpEntryTest, WithoutAPassTheEntryHides) {
    auto* entry = Entry();
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace activity_test
