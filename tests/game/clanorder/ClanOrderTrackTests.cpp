// The clan order track: claims up to a reached stage, the chests opened, reward popups in turn.
#include <gtest/gtest.h>

#include "game/clanorder/ClanOrderTrack.h"
#include "model/Activity.h"

namespace {

namespace act = Core::Model::Activity;

// Checks how a clan order track turns clicks and server replies into calls on its three callbacks.
// Make builds an order, a rank and a task record, hooks callbacks that write into claims, opened
// and shown, and then loads the track. The tests click stages or feed replies and compare those
// lists with what they expect. Make replaces the records but not the lists, so a test that calls
// it in a loop clears them itself.
class ClanOrderTrackTest : public ::testing::Test {
protected:
    void Make(int64_t progress, int64_t claimedStages) {
        order = std::make_shared<act::LocalActivityData>();
        order->BasicData->ActId = "order";
        rank = std::make_shared<act::LocalActivityData>();
        rank->BasicData->ActId = "rank";
        task = std::make_shared<act::LocalActivityTaskData>();
        for (int64_t prog : {100, 200, 300}) {
            auto& s = task->StageInfo.emplace_back();
            s.set_prog(prog);
            // Status 2 is claimed, 1 reached and 0 out of reach. Make(250, 1) gives 2, 1, 0 for
            // the stages at 100, 200 and 300.
            s.set_status(prog <= claimedStages * 100 ? 2 : (prog <= progress ? 1 : 0));
        }
        task->CurProg.SetValue(progress);
        task->ClaimStage.SetValue(claimedStages);
        track.claim = [this](const act::LocalActivityData&, const act::LocalActivityTaskData&, int32_t k) { claims.push_back(k); };
        track.playOpen = [this](const std::vector<int64_t>& p) { opened = p; };
        track.present = [this](const PendingClaimReward& r) { shown.push_back(r.Resp.actid()); };
        track.Load(order, rank, task);
    }
    static response::ActivityClaimResp Reply(const std::string& actId) {
        response::ActivityClaimResp r;
        r.set_actid(actId);
        return r;
    }

    ClanOrderTrack track;
    std::shared_ptr<act::LocalActivityData> order, rank;
    std::shared_ptr<act::LocalActivityTaskData> task;
    std::vector<int32_t> claims;
    std::vector<int64_t> opened;
    std::vector<std::string> shown;
};

TEST_F(ClanOrderTrackTest, AClickClaimsEveryReachedStage) {
    struct Case {
        int64_t progress, claimed, click;
        int32_t stage;
        std::vector<int64_t> opens;
    };
    // A click on a claimed stage still claims what is open: at 250 with one stage claimed, a click
    // on 100 claims stage 2. A click on the unreached 300 claims nothing.
    const std::vector<Case> cases = {
        {250, 1, 300, 0, {}},      {250, 1, 200, 2, {200}}, {250, 1, 100, 2, {200}}, {200, 2, 100, 0, {}},
        {350, 0, 100, 3, {100, 200, 300}}, {350, 0, 300, 3, {100, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + "/" + std::to_string(c.click));
        claims.clear();
        opened.clear();
        Make(c.progress, c.claimed);
        EXPECT_EQ(track.ClaimUpTo(c.click), c.stage);
        // One call with the highest stage covers the lower ones, while opened lists each newly
        // opened chest.
        EXPECT_EQ(claims, c.stage ? std::vector<int32_t>{c.stage} : std::vector<int32_t>{});
        EXPECT_EQ(opened, c.opens);
    }
    EXPECT_TRUE(track.Entries().back().IsLast);
}

TEST_F(ClanOrderTrackTest, PopupsOneAtATimeAndOthersIgnored) {
    Make(250, 1);
    track.OnClaimReply(Reply("elsewhere"));
    EXPECT_TRUE(shown.empty());
    track.OnClaimReply(Reply("order"));
    track.OnClaimReply(Reply("rank"));
    EXPECT_EQ(shown, std::vector<std::string>{"order"});
    track.OnRewardShown();
    EXPECT_EQ(shown, (std::vector<std::string>{"order", "rank"}));
    track.OnRankSettlement(Reply("clan"));
    EXPECT_EQ(shown.size(), 2u);
    track.OnRewardShown();
    EXPECT_EQ(shown.back(), "clan");
    // The reward on show stays at the queue's front until OnRewardShown, so the front here is the
    // popup just presented.
    EXPECT_EQ(track.Queue().front().Kind, ClanOrderRewardKind::ClanRank);
}

TEST_F(ClanOrderTrackTest, FewerStagesRebuildTheEntriesAndNoTaskIsEmpty) {
    Make(250, 1);
    task->StageInfo.resize(1);
    track.ReloadTask();
    EXPECT_EQ(track.Entries().size(), 1u);
    EXPECT_TRUE(track.Entries()[0].IsLast);
    // The task alone does not count: without the activity records the track is empty and a claim
    // returns 0.
    track.Load(nullptr, nullptr, task);
    EXPECT_TRUE(track.IsEmpty());
    EXPECT_EQ(track.ClaimUpTo(100), 0);
    EXPECT_TRUE(claims.empty());
}

TEST_F(ClanOrderTrackTest, ScrollsToTheLastClaimedStageButNotToTheFirst) {
    Make(250, 1);
    EXPECT_EQ(track.ScrollIndex(), 0);
    Make(350, 3);
    EXPECT_EQ(track.ScrollIndex(), 2);
}

}  // namespace
