// The arena match's clock on the frame loop with a manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "data/observables/ObservableDictionary.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ArenaLandBuilder.h"
#include "game/arena/ArenaMatchFlow.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/PushRouter.h"
#include "game/app/RequestSender.h"
#include "game/app/UserStorage.h"
#include "game/app/GameOptions.h"
#include "model/Element.h"
#include "model/Land.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/ArenaServer.h"

namespace {

// Runs a match flow on a manual clock, with its land, roster and start response all made from one
// sandbox server reply. The handlers record each countdown and clock value with the game time it
// appeared, and the finish requests are counted in the sender's queue.
class ArenaMatchFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the player is created with its own manual clock, so that TearDown can put
        // the earlier clock back.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        savedGet_ = UserStorage::getInt;
        savedSet_ = UserStorage::setInt;
        UserStorage::SetUp(5);
        // Settings live in the fixture's map: a key not yet written gives the caller's default,
        // and nothing reaches the stored user settings.
        UserStorage::getInt = [this](const std::string& k, int32_t d) { return ints.count(k) ? ints[k] : d; };
        UserStorage::setInt = [this](const std::string& k, int32_t v) { ints[k] = v; };
        GameOptions::Instance().SetBattleSpeed(1);
        RequestSender::Instance().Reset();
        ArenaBattleService::Reset();
        sandbox::game::ArenaServer server;
        request::ArenaBattleStartReq req;
        req.set_otherid("901");
        auto reply = server.Handle("op", "arena.battle.start", req.SerializeAsString()).messages.at(0);
        resp = std::make_shared<response::ArenaBattleStartResp>();
        ASSERT_TRUE(resp->ParseFromString(reply.data()));
        land = ArenaLandBuilder(resp, {}).BuildLandData();
        HomelandContext::LandDetail = land;
        ArenaBattleService::SendStartRequest("901");
        PushRouter().Dispatch(reply);  // the start response is kept; the scene change fails here, logged
        // Drops the start request sent above, leaving the queue to what the match itself sends.
        RequestSender::Instance().Reset();
        roster.Init(*resp);
        ArenaBattleService::Roster = &roster;
        flow = std::make_unique<ArenaMatchFlow>();
        flow->Init(land, &roster);
        flow->CountdownShown.Add([this](int32_t n) { countdown.emplace_back(engine::Time::GameTime(), n); });
        flow->ClockShown.Add([this](int32_t n) { clock.emplace_back(engine::Time::GameTime(), n); });
    }
    void TearDown() override {
        // The flow goes first: it was given a pointer to the roster, and its handlers write into
        // this fixture's lists.
        flow.reset();
        HomelandContext::LandDetail.reset();
        ArenaBattleService::Reset();
        RequestSender::Instance().Reset();
        // The time scale is global, so a test that stops in the middle of a fast battle would
        // otherwise speed up the next one.
        engine::Time::SetTimeScale(1);
        player_.reset();
        engine::Time::SetClock(saved_);
        UserStorage::Clear();
        UserStorage::getInt = savedGet_;  // the hooks capture this fixture
        UserStorage::setInt = savedSet_;
    }
    void Run(double seconds, float step = 0.05f) {
        // Ticks until the steps add up to the wanted time. The small margin keeps rounding from
        // adding a tick: Run(2.6) makes 52 ticks of 0.05.
        for (double t = 0; t < seconds - 1e-6; t += step) player_->Tick(step);
    }
    size_t Finishes() const {
        size_t n = 0;
        for (const auto& req : RequestSender::Instance().queue()) n += req.sendmsgreq().event() == "arena.battle.finish";
        return n;
    }
    // Every crop's products taken.
    void Exhaust() {
        for (int32_t id : flow->CropIds()) {
            auto stage = std::make_shared<Core::Model::WorldV2::Element::ProductStageData>();
            auto info = std::make_shared<Core::Model::WorldV2::Element::ProductInfoData>();
            // Taken equals total, 3 of 3, which leaves the crop nothing to yield. Lowering
            // productCnt afterwards opens a crop again.
            info->productCnt.SetValue(3);
            info->allProductCnt.SetValue(3);
            stage->productInfoMap[1] = info;
            land->LocalData->eleProduct->productMap[id] = stage;
        }
    }

    std::map<std::string, int32_t> ints;
    decltype(UserStorage::getInt) savedGet_;
    decltype(UserStorage::setInt) savedSet_;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<response::ArenaBattleStartResp> resp;
    std::shared_ptr<ArenaLandData> land;
    ArenaNpcRoster roster;
    std::unique_ptr<ArenaMatchFlow> flow;
    std::vector<std::pair<double, int32_t>> countdown, clock;
};

// The timeline is 2.6 seconds of intro, the countdown 2, 1, 0 over two seconds, then sixty seconds
// of clock. That is about 64.6 seconds, so 70 runs past the end and would show a second finish.
TEST_F(ArenaMatchFlowTest, IntroThenCountdownThenTheClockDownToOneFinish) {
    ASSERT_EQ(flow->CropIds().size(), 6u);
    const double opened = engine::Time::GameTime();
    flow->ShowBeforeBattle(resp);
    EXPECT_TRUE(land->BattleRunning);
    Run(70);
    ASSERT_EQ(countdown.size(), 3u);
    // The margin is a little over one 0.05 tick, since a value can only appear on a tick. The span
    // between two values below allows two ticks.
    EXPECT_NEAR(countdown[0].first - opened, 2.6, 0.06);
    EXPECT_EQ(countdown[0].second, 2);
    EXPECT_EQ(countdown[1].second, 1);
    EXPECT_EQ(countdown[2].second, 0);
    EXPECT_NEAR(countdown[2].first - countdown[0].first, 2.0, 0.11);
    // Both ends are shown, so sixty seconds give 61 values, from 60 down to 0.
    ASSERT_EQ(clock.size(), 61u);
    EXPECT_EQ(clock.front().second, 60);
    EXPECT_EQ(clock.back().second, 0);
    EXPECT_NEAR(clock.back().first - clock.front().first, 60.0, 0.2);
    EXPECT_FALSE(land->BattleRunning);
    EXPECT_FALSE(roster.Npcs().Find(105)->BehaviourEnabled);
    EXPECT_EQ(Finishes(), 1u);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    flow->FinishNormally();  // a quit after the end sends nothing more
    EXPECT_EQ(Finishes(), 1u);
}

// The intro and countdown are passed before the scale of 2 is checked. After that 30.5 real
// seconds make 61 game seconds, enough for the sixty of the clock.
TEST_F(ArenaMatchFlowTest, SpeedTwoRunsTheClockTwiceAsFastInRealTime) {
    GameOptions::Instance().SetBattleSpeed(2);
    flow->ShowBeforeBattle(resp);
    Run(2.6);
    const double startReal = engine::Time::RealtimeSinceStartup();
    Run(2.01);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.f);
    Run(30.5);
    EXPECT_EQ(clock.back().second, 0);
    EXPECT_LT(engine::Time::RealtimeSinceStartup() - startReal, 33.0);
    EXPECT_FALSE(land->BattleRunning);
    EXPECT_EQ(Finishes(), 1u);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(ArenaMatchFlowTest, AnExhaustedFieldEndsAtThatOperationOnce) {
    Exhaust();
    // The third crop is opened again with 1 of 3 products taken, so it alone keeps the field from
    // being exhausted.
    auto open = land->LocalData->eleProduct->productMap[flow->CropIds()[2]];
    open->productInfoMap[1]->productCnt.SetValue(1);  // one crop still yields
    open->stage.SetValue(1);
    land->BattleRunning = true;
    flow->ShowBeforeBattle(resp);
    // Ten seconds pass the 4.6 of intro and countdown, so the clock is already running when the
    // operations come in.
    Run(10);
    // The response is empty on purpose: the result follows from the land's data, not from the
    // message.
    flow->OnAfterOperate(response::ElementOperateResp());
    EXPECT_TRUE(land->BattleRunning);
    open->stage.SetValue(9);  // a stage the configuration does not hold: left to the clock
    flow->OnAfterOperate(response::ElementOperateResp());
    EXPECT_TRUE(land->BattleRunning);
    // Products are still left in this crop, but with its end time in the far future it no longer
    // holds the battle open, and the next operation ends it.
    open->endTime.SetValue(std::numeric_limits<int32_t>::max());  // still growing
    flow->OnAfterOperate(response::ElementOperateResp());
    EXPECT_FALSE(land->BattleRunning);
    EXPECT_EQ(Finishes(), 1u);
    // The number of values shown so far; sixty more seconds must add none, and no second finish
    // either.
    const size_t shown = clock.size();
    Run(60);
    EXPECT_EQ(clock.size(), shown);  // the clock stopped
    EXPECT_EQ(Finishes(), 1u);
}

TEST_F(ArenaMatchFlowTest, ZeroBattleTimeEndsAtOnceAndAQuitBlocksTheFinish) {
    resp->set_battletime(0);
    GameOptions::Instance().SetBattleSpeed(2);
    flow->ShowBeforeBattle(resp);
    // Intro and countdown take 4.6 seconds, so 4.7 reaches just past the start of the clock, whose
    // first value is already 0.
    Run(4.7);
    ASSERT_FALSE(clock.empty());
    EXPECT_EQ(clock.front().second, 0);
    EXPECT_EQ(Finishes(), 1u);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);  // not left at the battle speed

    // The same flow is started a second time. With the running flag cleared before the countdown
    // ends, reaching the clock must not send another finish, so the count stays at one.
    flow->ShowBeforeBattle(resp);
    land->BattleRunning = false;  // the screen's quit cleared it first
    Run(5);
    EXPECT_EQ(Finishes(), 1u);
}

}  // namespace
