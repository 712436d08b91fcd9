/*
 * Feeds scores, server pushes and replies to the arena's static state and checks what it stores,
 * which red dot it lights and which requests it queues. Stage lookups run on a small table built
 * per test, and pushes are real serialized messages handed to the handlers, once by way of the
 * message router. The state, the request queue, the red dots and the storage hooks are shared by
 * the whole process, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "game/app/RedDotService.h"
#include "game/app/GameMessageRouter.h"
#include "game/arena/ArenaState.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/app/UserStorage.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

using namespace Core::Model::Arena;

namespace {

// Builds a config from start and end pairs, where an end of -1 leaves the range open. Stages are
// numbered from 1 and stage n carries one reward of count 10 x n, so a count alone tells which
// stage it came from.
std::shared_ptr<ArenaCfgBundle> Stages(std::initializer_list<std::pair<int, int>> ranges) {
    auto config = std::make_shared<ArenaCfgBundle>();
    int n = 0;
    for (auto [start, end] : ranges) {
        auto stage = std::make_shared<ArenaStage>();
        stage->start = start;
        stage->end = end;
        stage->stage = ++n;
        public_::Item reward;
        reward.set_id(n);
        reward.set_type(1);
        reward.set_count(10 * n);
        stage->periodRewards.push_back(reward);
        config->arenaStage.push_back(stage);
    }
    return config;
}

// Wraps a message as a push: the body is serialized, so the handler under test has to decode it
// just as it would one from the network.
ws_proto::GeneralMsgData Msg(const char* event, const google::protobuf::MessageLite& body) {
    ws_proto::GeneralMsgData m;
    m.set_event(event);
    m.set_data(body.SerializeAsString());
    m.set_errcode(1);
    return m;
}

// Sets just the type and the time, the two fields the red dot tests vary.
response::BattleLogInfo Log(int32_t type, int64_t ts) {
    response::BattleLogInfo log;
    log.set_logtype(type);
    log.set_ts(ts);
    return log;
}

// Keeps stored integers in a map instead of on the device, so the time of the last seen log starts
// empty in each test.
class ArenaStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::Reset();
        ArenaState::Reset();
        RequestSender::Instance().Reset();
        RedDotService::Instance().Reset();
        UserStorage::SetUp(7);
        // A key that was never written returns the caller's default. Both hooks capture this
        // fixture, so they must not be called after it is gone.
        UserStorage::getInt = [this](const std::string& k, int32_t d) { return ints.count(k) ? ints[k] : d; };
        UserStorage::setInt = [this](const std::string& k, int32_t v) { ints[k] = v; };
        ArenaState::SetConfig(Stages({{0, 100}, {100, 300}, {300, -1}}));
    }
    void TearDown() override {
        RequestSender::Instance().Reset();
        RedDotService::Instance().Reset();
        ArenaState::Reset();
        UserStorage::Clear();
        GameData::Reset();
    }
    int Dot() const { return RedDotService::Instance().GetCount(RedDotPaths::ArenaReport); }
    // Lists the event names in the order they were queued, which shows both what was sent and what
    // was held back.
    std::vector<std::string> SentEvents() const {
        std::vector<std::string> events;
        for (const auto& req : RequestSender::Instance().queue()) events.push_back(req.sendmsgreq().event());
        return events;
    }
    std::map<std::string, int32_t> ints;
};

// A range includes its start and excludes its end: 99 is in stage 1 and 100 in stage 2. A score
// below the first range has no stage and no rewards.
TEST_F(ArenaStateTest, StageOfAScoreIsTheLastRangeHoldingIt) {
    struct Case {
        int32_t score;
        int32_t stage;  // 0: none
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {450, 3}, {-1, 0}};
    for (const auto& c : cases) {
        auto stage = ArenaState::GetStage(c.score);
        EXPECT_EQ(stage ? stage->stage : 0, c.stage) << c.score;
        const auto rewards = ArenaState::GetPeriodRewards(c.score);
        // Works for the missing stage too: no rewards count as 0, which equals 10 x 0.
        EXPECT_EQ(rewards.empty() ? 0 : int32_t(rewards[0].count()), 10 * c.stage) << c.score;
    }
    // 150 lies in both [0, 200) and [100, 300). The later entry wins, so the stage number is 2 and
    // the index, counted from 0, is 1.
    ArenaState::SetConfig(Stages({{0, 200}, {100, 300}}));  // overlapping: the later one
    EXPECT_EQ(ArenaState::GetStage(150)->stage, 2);
    EXPECT_EQ(ArenaState::GetStageIndex(150), 1);
}

// Checks the three ways to the result: no last period at all, a period with an entry, and a period
// id without one.
TEST_F(ArenaStateTest, LastPeriodScoreAndStreakReadZeroWhenAbsent) {
    EXPECT_EQ(ArenaState::GetLastPeriodScore(), 0);
    auto& data = ArenaState::ArenaData();
    data.lastPid.SetValue(4);
    auto entry = std::make_shared<ArenaPeriodData>();
    entry->score.SetValue(290);
    entry->streakCnt.SetValue(2);
    data.arenaPeriodInfo[4] = entry;
    EXPECT_EQ(ArenaState::GetLastPeriodScore(), 290);
    EXPECT_EQ(ArenaState::GetLastPeriodStreak(), 2);
    // The entry of period 4 is still there, but the id now points to 5. The streak must read 0 and
    // not fall back to the older entry.
    data.lastPid.SetValue(5);
    EXPECT_EQ(ArenaState::GetLastPeriodStreak(), 0);
}

// Sends a full sync and then two more with extreme layout limits. The limit comes from the server,
// so it is held within 0 to 20.
TEST_F(ArenaStateTest, SyncReplacesThePeriodAndBoundsTheLayoutLimit) {
    response::ArenaSync sync;
    sync.set_state(1);
    sync.mutable_arenatimeinfo()->set_pid(3);
    sync.mutable_arenatimeinfo()->set_start(1000);
    sync.mutable_arenatimeinfo()->set_end(5000);
    sync.mutable_arenatimeinfo()->set_offtime(4000);
    sync.mutable_ticketinfo()->set_goodid(46);
    sync.mutable_ticketinfo()->set_ticketlimitcnt(5);
    sync.set_layoutlimit(3);
    sync.set_maincareertype(2);
    int announced = -1;
    // Registered before the push, so the change is caught as it happens. Starting at -1 tells "not
    // announced" apart from an announced 0.
    ArenaState::ArenaInfo().rwdState.Register(engine::Delegate<void(int32_t)>([&](int32_t v) { announced = v; }));
    GameMessageRouter router;
    router.Init();
    router.SetTarget(GameData::UserPtr());
    // This push goes through the router and so also proves that the event name is bound to its
    // handler; the later ones call the handler directly.
    router.OnMessage(Msg(ArenaState::kSyncEvent, sync));
    const auto& info = ArenaState::ArenaInfo();
    EXPECT_EQ(info.arenaPeriod->pid, 3);
    EXPECT_EQ(info.arenaPeriod->offTime, 4000);
    EXPECT_EQ(info.ticketLimitCnt, 5);
    EXPECT_EQ(info.ticketGoodsId, 46);
    EXPECT_EQ(info.layoutLimit, 3);
    EXPECT_EQ(info.mainCareerType, 2);
    EXPECT_EQ(announced, 1);

    // 1 << 30 comes out as 20, and -4 below as 0.
    sync.set_layoutlimit(1 << 30);
    ArenaState::OnArenaSync(Msg(ArenaState::kSyncEvent, sync));
    EXPECT_EQ(ArenaState::ArenaInfo().layoutLimit, 20);
    sync.set_layoutlimit(-4);
    ArenaState::OnArenaSync(Msg(ArenaState::kSyncEvent, sync));
    EXPECT_EQ(ArenaState::ArenaInfo().layoutLimit, 0);
}

// Hands damaged pushes to the handlers and expects an error in the log with the records as they
// were after the reset.
TEST_F(ArenaStateTest, TruncatedPushesFailAloneAndLeaveTheRecords) {
    response::ArenaSync sync;
    sync.mutable_arenatimeinfo()->set_pid(9);
    sync.mutable_ticketinfo()->set_ticketlimitcnt(5);
    // Both fields set here are nested messages with a length in front, so cutting the last byte
    // leaves a length that promises more than is there. That fails to parse whatever message type
    // the handler reads it as.
    auto bytes = sync.SerializeAsString();
    engine::LogCapture capture;
    // Every message goes to all three handlers, which makes nine failing decodes; one failure must
    // not stop the next.
    for (const char* event : {ArenaState::kSyncEvent, ArenaState::kLogSyncEvent, ArenaState::kLogChangeEvent}) {
        ws_proto::GeneralMsgData m;
        m.set_event(event);
        m.set_data(bytes.substr(0, bytes.size() - 1));
        ArenaState::OnArenaSync(m);
        ArenaState::OnBattleLogSync(m);
        ArenaState::OnBattleLogChange(m);
    }
    // The period id was 9 in the damaged sync. Reading 0 shows that no partly decoded value was
    // stored.
    EXPECT_EQ(ArenaState::ArenaInfo().arenaPeriod->pid, 0);
    EXPECT_EQ(ArenaState::ArenaInfo().ticketLimitCnt, 0);
    EXPECT_TRUE(ArenaState::BattleReport().LogList.empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "does not decode"));
}

// Follows the dot through full syncs and single changes. A log lights it when its type is 2 and
// its time is later than the last seen one; type 1 never does.
TEST_F(ArenaStateTest, OnlyNewerDefenceLogsLightTheReportDot) {
    response::BattleLogInfoList list;
    *list.add_loglist() = Log(1, 500);
    *list.add_loglist() = Log(1, 900);
    // Lit by hand first, so the 0 below shows that the sync cleared the dot and not that it was
    // off all along.
    ArenaState::SetBattleLogRedDot(true);
    ArenaState::OnBattleLogSync(Msg(ArenaState::kLogSyncEvent, list));
    EXPECT_EQ(Dot(), 0);  // type-1 logs only: cleared
    *list.add_loglist() = Log(2, 100);
    // Nothing has been marked as seen, so the stored time is 0 and a type-2 log at 100 is already
    // newer.
    ArenaState::OnBattleLogSync(Msg(ArenaState::kLogSyncEvent, list));
    EXPECT_EQ(Dot(), 1);

    // The time of the first log in the list is stored, not the highest: 500, although the second
    // log is at 900.
    ArenaState::MarkBattleLogsSeen();  // first log at T = 500
    EXPECT_EQ(Dot(), 0);
    EXPECT_EQ(ArenaState::GetSeenBattleLogTs(), 500);
    // The comparison is strict: a log at exactly 500 counts as seen, and 501 is the first to light
    // the dot.
    ArenaState::OnBattleLogChange(Msg(ArenaState::kLogChangeEvent, Log(2, 500)));
    EXPECT_EQ(Dot(), 0);
    ArenaState::OnBattleLogChange(Msg(ArenaState::kLogChangeEvent, Log(2, 501)));
    EXPECT_EQ(Dot(), 1);
    ArenaState::OnBattleLogChange(Msg(ArenaState::kLogChangeEvent, Log(2, 499)));
    EXPECT_EQ(Dot(), 1);  // an older log keeps the lit dot
    // Unlike a full sync, a single change does not clear the dot, so a late type-1 log leaves it
    // lit.
    ArenaState::OnBattleLogChange(Msg(ArenaState::kLogChangeEvent, Log(1, 9999)));
    EXPECT_EQ(Dot(), 1);
    // A change is put at the front of the list, the place MarkBattleLogsSeen reads, so the next
    // mark would store 9999.
    EXPECT_EQ(ArenaState::BattleReport().LogList.front().ts(), 9999);

    ArenaState::BattleReport().LogList.clear();
    // With an empty list there is no time to take, so the stored 500 gives way to 0.
    ArenaState::MarkBattleLogsSeen();
    EXPECT_EQ(ArenaState::GetSeenBattleLogTs(), 0);
}

// A second claim before the reply is refused and queues nothing, so three attempts leave two claim
// events. The reply frees the next claim.
TEST_F(ArenaStateTest, OneClaimInFlightAndTheLayoutIsAlwaysTheAttackOne) {
    EXPECT_TRUE(ArenaState::ClaimPeriodReward());
    EXPECT_FALSE(ArenaState::ClaimPeriodReward());
    ArenaState::OnPeriodClaimReply(Msg(ArenaState::kClaimReplyEvent, response::ArenaPeriodClaimResp()));
    EXPECT_TRUE(ArenaState::ClaimPeriodReward());
    ArenaState::RefreshMatchList();
    ArenaState::SaveLayout({7, 9});
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"arena.period.reward.claim", "arena.period.reward.claim",
                                                      "arena.refresh.match.list", "arena.save.layout"}));
    request::ArenaSaveLayoutReq req;
    // The layout request was queued last, so it is at the back; its body is decoded to check the
    // type and the order of the ids.
    ASSERT_TRUE(req.ParseFromString(RequestSender::Instance().queue().back().sendmsgreq().data()));
    EXPECT_EQ(req.layouttype(), public_::LayoutType_Attack);
    ASSERT_EQ(req.athleteids_size(), 2);
    EXPECT_EQ(req.athleteids(1), 9);
}

}  // namespace
