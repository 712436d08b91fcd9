// The harvest road over the real connection: a seeded battle's one settle goes through the request
// queue to the sandbox game server (beside its activity scenario), whose score comes back through the
// push router and whose coins arrive as the player's bag record.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/eventbus/EventBus.h"
#include "game/harvestbattle/ui/HarvestRoad.h"
#include "game/app/GameplayRequests.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/activities/ActivityEvents.h"
#include "sandbox/game/HarvestScenario.h"
#include "tests/game/activities/ActivityServerFixture.h"

namespace {

class HarvestServerTest : public ActivityServerFixture {
protected:
    void SetUp() override {
        ActivityServerFixture::SetUp();
        router.Subscribe("gameplay.common.settle", [](const ws_proto::GeneralMsgData& m) { HarvestSettlementDialog::OnSettleMessage(m); });
        ActivityEvents::SetBus(&bus);
        GameplayRequests::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        harvest.Serve(server, kUserId, &activities);
    }
    void TearDown() override {
        GameplayRequests::Sender = nullptr;
        ActivityEvents::SetBus(nullptr);
        ActivityServerFixture::TearDown();
    }

    sandbox::game::HarvestScenario harvest;
    EventBus bus;
};

TEST_F(HarvestServerTest, ARoadSettlesOnceAndTheServersScoreAndCoinsArriveAtOnceOrTickedOverFrames) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    int32_t sent = 0;
    auto queue = GameplayRequests::Sender;
    GameplayRequests::Sender = [&sent, queue](ws_proto::Req r) {
        ++sent;
        queue(std::move(r));
    };
    std::vector<HarvestRoad::Report> reports;
    for (const int32_t ticksPerFrame : {0, 60}) {
        const int64_t before = Coins();
        HarvestRoad::Options options;
        options.seed = 3;
        options.seconds = 200;
        options.ticksPerFrame = ticksPerFrame;
        sent = 0;
        auto task = HarvestRoad::Play(options);
        EXPECT_EQ(sent, ticksPerFrame == 0 ? 1 : 0) << ticksPerFrame;  // ticked: the battle goes on over frames
        ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }, 20)) << ticksPerFrame;
        const auto r = task.GetResult();
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.settleGameType, 2);
        EXPECT_EQ(r.score, sandbox::game::HarvestScenario::ScoreOfRank(r.settleRank));
        EXPECT_GT(r.score, 0);
        ASSERT_TRUE(Pump([&] { return Coins() == before + r.score; }));
        EXPECT_EQ(r.bagCoins, before + r.score);
        reports.push_back(r);
        reports.back().bagCoins = 0;  // the bag adds up over the battles
    }
    // The same seeded battle either way.
    EXPECT_EQ(harvest.Ranks(), (std::vector<int32_t>{reports[0].settleRank, reports[0].settleRank}));
    EXPECT_EQ(HarvestRoad::Format(reports[1]), HarvestRoad::Format(reports[0]));
}

}  // namespace
