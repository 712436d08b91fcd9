// The harvest road against the sandbox's settle: seeded battles, one settle each, the server's
// score; and the sandbox's harvest settles beside the activity scenario.
#include <gtest/gtest.h>

#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/classes1/harvestbattle/HarvestCoreMgr.h"
#include "game/classes1/harvestbattle/HarvestRoad.h"
#include "game/classes3/rules/PushRouter.h"
#include "game/classes3/services/GameplayRequests.h"
#include "game/features/minigame/HarvestSettlementDialog.h"
#include "game/views/activity/ActivityEvents.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/HarvestScenario.h"

namespace {

// Captures each settle request in sent instead of sending it, so a test decides when the server
// answers. Answer() then feeds the requests to the sandbox scenario and its messages to
// PushRouter, which ends in a GameplaySettleEvent on the bus and a score in scores. A battle
// therefore has to run first, then Answer(), then the checks on scores.
class HarvestRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ActivityEvents::SetBus(&bus);
        bus.Subscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(this, &HarvestRoadTest::OnSettle));
        GameplayRequests::Sender = [this](ws_proto::Req r) { sent.push_back(std::move(r)); };
    }
    void TearDown() override {
        // The sender and the activity bus are static and point into this fixture, so both are
        // cleared before its members go.
        GameplayRequests::Sender = nullptr;
        ActivityEvents::SetBus(nullptr);
    }
    void OnSettle(const GameplaySettleEvent& e) { scores.push_back(e.Resp.score()); }
    // The sandbox answers every request sent so far; the answers go through the client's router.
    void Answer() {
        // The operation id is the request's index and sent is not emptied, so a second call
        // repeats "op0" with the same bytes. That is how a test produces a duplicate settle.
        for (size_t i = 0; i < sent.size(); ++i)
            for (const auto& m : server.Settle("op" + std::to_string(i), sent[i].sendmsgreq().data())) PushRouter().Dispatch(m);
    }
    EventBus bus;
    sandbox::game::HarvestScenario server;
    std::vector<ws_proto::Req> sent;
    std::vector<int64_t> scores;
};

TEST_F(HarvestRoadTest, QuitAtThirtySecondsSettlesRankZeroOnce) {
    HarvestCoreMgr core(3);
    HarvestRoad::Options options;
    // Thirty seconds is well short of the two-minute clock, so the battle is broken off rather
    // than played out, and a battle left this way settles as rank 0.
    options.seconds = 30;
    const auto r = HarvestRoad::RunBattle(core, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.mapId, 3);
    EXPECT_EQ(r.rows, 6);
    EXPECT_EQ(r.timerAfterCountdown, "2:00");
    // The map's views followed the battle: six harvesters, the player's plate at the start.
    EXPECT_EQ(r.views, 6);
    EXPECT_EQ(r.plate, "Player 1 Lv 1 0.0%");
    EXPECT_NE(HarvestRoad::Format(r).find("views: 6 (Player 1 Lv 1 0.0%), transits: "), std::string::npos);
    EXPECT_GT(r.plants, 0);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.settleGameType, 2);
    EXPECT_EQ(r.settleRank, 0);
    ASSERT_EQ(sent.size(), 1u);
    Answer();
    Answer();  // the same operation again: acted on once
    EXPECT_EQ(scores, std::vector<int64_t>{0});
    // The repeated operation brought no second score above, and the server's own count has to
    // agree.
    EXPECT_EQ(server.Settles(), 1);
    // Quit left nothing of the battle behind.
    EXPECT_EQ(core.StateMachine().Current(), HarvestGameState::None);
    EXPECT_TRUE(core.Field().Views().empty());
    EXPECT_EQ(core.DelayedCount(), 0u);
    // The bus outlives the battle, so a handler still subscribed here would be called for a battle
    // that has ended.
    EXPECT_EQ(bus.HandlerCount<EventHarvestViewInit>(), 0);
}

TEST_F(HarvestRoadTest, AFullBattleSettlesItsRankAndShowsTheServersScore) {
    HarvestCoreMgr core(3);
    HarvestRoad::Options options;
    // The countdown and the 120 s clock fit into 200 s, so the battle reaches its own end, by time
    // or by the player's death.
    options.seconds = 200;
    const auto r = HarvestRoad::RunBattle(core, options);
    ASSERT_TRUE(r.ok) << r.error;
    // Either outcome is accepted here; what has to hold is that the rank fits it: 1 to 6 among six
    // harvesters for a win, 0 for a loss.
    if (r.won) {
        EXPECT_GE(r.settleRank, 1);
        EXPECT_LE(r.settleRank, 6);
    } else {
        EXPECT_EQ(r.settleRank, 0);  // the player's harvester was destroyed
    }
    Answer();
    ASSERT_EQ(scores.size(), 1u);
    // The expected value comes from the sandbox's own rank table, so it is the server's answer
    // that is checked and not a figure worked out by the client.
    EXPECT_EQ(scores[0], sandbox::game::HarvestScenario::ScoreOfRank(r.settleRank));

    // The same seed plays the same battle.
    HarvestCoreMgr again(3);
    // The second battle needs its own core built with the same seed, because the first one has
    // already drawn from its random numbers.
    const auto r2 = HarvestRoad::RunBattle(again, options);
    EXPECT_EQ(r2.plants, r.plants);
    EXPECT_EQ(r2.settleRank, r.settleRank);
    EXPECT_EQ(r2.kills, r.kills);
}

TEST(HarvestScenarioTest, AnswersOnlyItsGameTypeAndTheActivityScenarioLeavesIt) {
    sandbox::game::HarvestScenario harvest;
    sandbox::game::ActivityScenario activities;
    request::GameplayCommonSettle req;
    req.set_gametype(public_::GameTypeCollect);
    // Six harvesters make 6 the last rank, so 9 has to be scored as 6.
    req.set_rank(9);  // clamped
    int64_t granted = 0;
    auto out = harvest.Settle("h1", req.SerializeAsString(), &granted);
    ASSERT_EQ(out.size(), 1u);
    response::GameplayCommonSettleResp resp;
    ASSERT_TRUE(resp.ParseFromString(out[0].data()));
    EXPECT_EQ(resp.score(), sandbox::game::HarvestScenario::ScoreOfRank(6));
    EXPECT_EQ(granted, resp.score());
    // A known operation id yields no message at all, which keeps a resent request from being paid
    // twice.
    EXPECT_TRUE(harvest.Settle("h1", req.SerializeAsString()).empty());
    // Both bytes have the continuation bit set, so the protobuf tag never ends and parsing fails.
    // A request that cannot be parsed is answered with an error code, unlike a duplicate, which
    // gets silence.
    EXPECT_EQ(harvest.Settle("h2", "\xff\xff").at(0).errcode(), sandbox::game::HarvestScenario::kErrBadRequest);

    EXPECT_EQ(activities.Settle("a1", req.SerializeAsString()).size(), 1u);
    // Until this call the activity scenario answers the harvest game type as well, as "a1" shows.
    // Leaving the type hands it over, so two scenarios on one server do not both answer one
    // settle; the race type stays with the activities.
    activities.LeaveGameType(public_::GameTypeCollect);
    EXPECT_TRUE(activities.Settle("a2", req.SerializeAsString()).empty());
    request::GameplayCommonSettle other;
    other.set_gametype(public_::GameTypeRace);
    EXPECT_EQ(activities.Settle("a3", other.SerializeAsString()).size(), 1u);
    EXPECT_TRUE(harvest.Settle("h3", other.SerializeAsString()).empty());
}

}  // namespace
