// Battle-pass levels, tiers, red dot and claim request.
#include "game/activities/ActivityBpUtils.h"
#include "proto/game/request.pb.h"
#include "tests/game/activities/ActivityFixture.h"

namespace activity_test {
namespace {

// The fixture feeds the activity manager one-entry sync messages, and the tests read the outcome
// back through ActivityBpUtils by activity id. Pass fixes the stages at 100, 200 and 300
// experience, so a test states just the experience, the pay state and the size of the step that
// repeats past the last stage.
class BpTest : public ActivityTest {
protected:
    void Sync(Entry e) { ActivityMgr::HandleActivityCenterDataSync(Message({std::move(e)})); }
    void Pass(int64_t exp, int32_t payState = 0, int32_t extPreProg = 0) {
        Sync(Entry("bp7", 1, 7).Pass(exp, {100, 200, 300}, {}, {}, payState, 0, extPreProg));
    }
};

TEST_F(BpTest, LevelsAndProgress) {
    struct Case {
        int64_t exp;
        int32_t extPreProg;
        int32_t level;
        std::pair<int64_t, int64_t> info;
        bool max;
        int32_t unlockedTiers;
    };
    // Levels count from zero and progress is measured inside the current stage: 250 has passed 100
    // and 200, so the level is 2 and the progress is 250 - 200 = 50 of 300 - 200 = 100. Exactly
    // 300 is not yet the maximum, 301 is. Past the end a positive step wraps the surplus: 350 -
    // 300 = 50, and 50 % 20 = 10. A step of -1 gives no progress at all.
    const Case cases[] = {
        {0, 0, 0, {0, 100}, false, 1},     {250, 0, 2, {50, 100}, false, 2}, {300, 0, 2, {0, 0}, false, 2},
        {301, 0, 2, {1, 0}, true, 3},      {350, 20, 2, {10, 20}, true, 3},  {350, -1, 2, {0, -1}, true, 3},
    };
    for (const Case& c : cases) {
        // A displayed level that has been set survives later syncs, so the data is unbound between
        // cases to keep one case from leaking into the next.
        ActivityMgr::BindData(nullptr);
        Pass(c.exp, 0, c.extPreProg);
        SCOPED_TRACE(c.exp);
        EXPECT_EQ(ActivityBpUtils::GetBpLevel("bp7"), c.level);
        EXPECT_EQ(ActivityBpUtils::GetLevelInfo("bp7", c.exp), c.info);
        EXPECT_EQ(ActivityBpUtils::IsReachMax("bp7"), c.max);
        auto model = ActivityBpUtils::CreateViewModel("bp7");
        ASSERT_EQ(model->TierModels.size(), 3u);
        int32_t unlocked = 0;
        // Unlock is a bool and adds 0 or 1, so the sum is the number of unlocked tiers.
        for (const auto& t : model->TierModels) unlocked += t->Normal->Unlock;
        EXPECT_EQ(unlocked, c.unlockedTiers);
        // The displayed level starts one below the level, with the in-level progress.
        auto pay = ActivityBpUtils::GetLocalPayTaskData("bp7");
        EXPECT_EQ(pay->DisplayedLv, c.level - 1);
        EXPECT_EQ(pay->DisplayedLvProExp, c.info.first);
    }
}

TEST_F(BpTest, DisplayedLevelSetOnce) {
    Pass(50);
    Pass(250);
    // Level 0 stores -1, which reads as "not set yet": the next sync sets it again (level 2 - 1).
    EXPECT_EQ(ActivityBpUtils::GetDisplayedLv("bp7"), 1);
    // Level 0 would give 0 - 1 = -1 here, so this shows that a drop in experience does not pull
    // back a stored 1.
    Pass(50);
    EXPECT_EQ(ActivityBpUtils::GetDisplayedLv("bp7"), 1);  // set: later syncs leave it
    EXPECT_EQ(ActivityBpUtils::GetDisplayedLv("ghost"), 0);
    ActivityBpUtils::SetDisplayedLv("ghost", 4);             // no record: nothing
}

TEST_F(BpTest, LocksFollowThePurchase) {
    Pass(150, 0);
    auto unbought = ActivityBpUtils::CreateViewModel("bp7");
    // The lock mark depends on the purchase and not on progress: at 150 experience even the tier
    // already reached shows it on the paid track.
    for (const auto& t : unbought->TierModels) {
        EXPECT_TRUE(t->Advance->ShowLock);
        EXPECT_FALSE(t->Normal->ShowLock);
    }
    Pass(150, 1);
    EXPECT_TRUE(ActivityBpUtils::IsBuy("bp7"));
    auto bought = ActivityBpUtils::CreateViewModel("bp7");
    for (const auto& t : bought->TierModels) EXPECT_FALSE(t->Advance->ShowLock);
}

TEST_F(BpTest, UnevenTracksAndEmptyPasses) {
    auto e = Entry("bp7", 1, 7).Pass(150, {100, 200, 300}, {}, {});
    // The free track now has two stages against three paid ones.
    e.data.mutable_paytaskdata()->mutable_freedetail()->mutable_stageinfo()->RemoveLast();
    Sync(e);
    EXPECT_EQ(ActivityBpUtils::CreateViewModel("bp7")->TierModels.size(), 2u);  // where both tracks have a stage

    // Without stages there is no last one to pass and no level to be in, hence false and -1.
    Sync(Entry("bp13", 1, 13).Pass(150, {}, {}, {}));
    EXPECT_FALSE(ActivityBpUtils::IsReachMax("bp13"));
    EXPECT_EQ(ActivityBpUtils::GetBpLevel("bp13"), -1);

    auto longer = ActivityBpUtils::CreateViewModel("bp7")->TierModels;
    ActivityBpUtils::TierList shorter(longer.begin(), longer.begin() + 1);
    for (auto& t : longer) t->Normal->Unlock = true;
    // This copies the tier model but shares its two reward pointers with the source. The next two
    // lines replace them, because otherwise Unlock would read true through the shared object even
    // if CopyTierModels did nothing.
    ActivityBpUtils::TierList target{std::make_shared<BpTierModel>(*shorter[0])};
    target[0]->Normal = std::make_shared<BpRewardViewModel>();
    target[0]->Advance = std::make_shared<BpRewardViewModel>();
    ActivityBpUtils::CopyTierModels(longer, target);  // the common prefix only
    EXPECT_TRUE(target[0]->Normal->Unlock);
    EXPECT_EQ(target[0]->Advance->BpType, BpRewardTrack::Advance);
}

TEST_F(BpTest, RedDotCountsTheServersStatuses) {
    // Two paid and one free stage claimable and three extra rewards: 2 + 1 + 1.
    Sync(Entry("bp7", 1, 7).Pass(350, {100, 200, 300}, {2, 1, 0}, {1, 1, 0}, 0, 3));
    // Status 1 is what counts; 0 and 2 add nothing. The pay state is 0, yet the paid stages are
    // included, so the count does not wait for the purchase.
    EXPECT_EQ(ActivityBpUtils::GetCanClaimCount(7), 4);
    EXPECT_EQ(RedDotService::Instance().GetCount(RedDotPaths::ArenaPass), 4);
    EXPECT_EQ(ActivityBpUtils::GetRedDotKey(13), RedDotPaths::ActivityLandPass);
    EXPECT_EQ(ActivityBpUtils::GetRedDotKey(4), "");
}

TEST_F(BpTest, ClaimRequestAndNames) {
    Pass(350);
    ActivityBpUtils::ArenaBpClaimReq("bp7", 1, BpRewardTrack::Advance, 4);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].has_sendmsgreq());
    EXPECT_EQ(sent[0].sendmsgreq().event(), "activity.claim");
    request::ActivityClaimParamReq req;
    // The claim travels as serialized bytes inside the outer message and has to be parsed before
    // its fields can be checked.
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(req.claimtype(), public_::Claim_PayTask);
    EXPECT_EQ(req.actid(), "bp7");
    EXPECT_EQ(req.paytaskclaim().payrwdtype(), public_::RewardType_Pay);
    EXPECT_EQ(req.paytaskclaim().claimstage(), 4);

    EXPECT_EQ(ActivityBpUtils::GetBpDialogNameByActId("bp7"), "BattlePassDialog_7");
    EXPECT_EQ(ActivityBpUtils::GetPayDialogNameByActId("bp7"), "BattlePassPayDialog_7");
    EXPECT_EQ(ActivityBpUtils::GetPrivilegesDialogNameByActId("bp7"), "BattlePassPrivilegesDialog_7");
    EXPECT_EQ(ActivityBpUtils::GetGuideDialogNameByActId("bp7"), "ArenaBpGuideDialog_7");
}

TEST_F(BpTest, PassSyncPublishesUpdate) {
    // Recording has to start before the sync. The reference stays live, so the list grows as
    // events are published.
    auto& updates = Record<EventBattlePassUpdate>();
    Pass(10);
    Sync(Entry("bell4"));  // not a pass
    EXPECT_EQ(updates.size(), 1u);
}

}  // namespace
}  // namespace activity_test
