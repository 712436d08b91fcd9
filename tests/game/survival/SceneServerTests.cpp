// The fixture land against the sandbox game server over a real connection: the server sees the
// scene's enter report, one batch frame of element operations, answers them (unlocks of locked
// tiles only, each once) and sees the leave report.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/nav/NavMesh.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/SurvivalScenario.h"
#include "tests/game/SandboxGameLink.h"

using namespace survivaltest;
using sandbox::SurvivalScenario;

namespace {

// A fixed server time keeps the runs independent of the real clock.
constexpr int64_t kNow = 1'700'000'000;

// Lists each request's operation and event on its own line, for the failure message of the leave
// check.
std::string Describe(const std::vector<ws_proto::Req>& requests) {
    std::string out;
    for (const auto& r : requests) out += r.operation() + " " + r.sendmsgreq().event() + "\n";
    return out;
}

// Joins the scene, the network channel and the sandbox server in one process. Requests leave
// through the batcher, the scenario answers them on the server, and the router delivers the pushes
// both to the scene and to the fixture's own lists. Nothing arrives unless Pump runs, so a test
// waits for a condition after each send.
class SceneServerTest : public SceneTest {
protected:
    void SetUp() override {
        sandbox_link::StartNetwork();
        server.SetServerTime(kNow);
        sandbox_link::SignIn(server, login, 5);
        GameData::Reset();
        sandbox_link::Wire(syncAll);
        // The server's answers to each batch (the scene subscribes to them itself).
        router.Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData& m) {
            response::ElementOperateBatchResp batch;
            // A failed assertion here leaves just this callback; the test goes on and then times
            // out waiting for the answers.
            ASSERT_TRUE(batch.ParseFromString(m.data()));
            // Pushes counts frames while answers collects the single responses inside them, so one
            // push with three responses gives 1 and 3.
            ++pushes;
            for (const auto& resp : batch.resplist()) answers.push_back(resp);
        });
        scenario.Serve(server, 5);

        fixture = SurvivalScenario::Build();
        game->mapEntity = fixture;
        game->mapCreator->map = fixture;
        game->fill = [](LandDetail& l) { SurvivalScenario::FillLand(l); };
    }
    void TearDown() override {
        // The test normally exits by itself; this covers one that ended early at a failed
        // assertion.
        if (game->Live()) game->Exit();
        // The condition is never true, so this pumps for the full 0.05 seconds on each call.
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
        GameData::Reset();
        engine::NavMesh::Clear();
    }
    // Returns whether the condition came true within the time. Expecting false with a short time
    // checks that something does not happen.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*player, done, seconds, 0.002f, std::chrono::microseconds(2000));
    }
    size_t BatchFrames() {
        size_t n = 0;
        for (const auto& req : server.EventRequests()) n += req.sendmsgreq().event() == "element.operate.batch.v2";
        return n;
    }
    // A multiset keeps duplicates, so a tile unlocked twice would show as 8, 8, 9 and fail the
    // comparison.
    std::multiset<int32_t> AnsweredUnlocks() const {
        std::multiset<int32_t> ids;
        for (const auto& a : answers)
            for (const auto& u : a.unlockelementlist()) ids.insert(u.id());
        return ids;
    }
    TileEntity* TileById(int32_t id) {
        const engine::Ref<TileEntity>* found = HomelandContext::MapData->Tiles().Find(id);
        return found ? found->Get() : nullptr;
    }
    // Builds a request whose map has one entry per id, with the id as both key and element id; a
    // repeated id collapses into one entry. The land defaults to the fixture's, and another can be
    // given to test a foreign one.
    static request::ElementOperateReq Op(public_::ElementOperate behaviour, int32_t from, std::vector<int32_t> ids,
                                         int32_t landId = SurvivalScenario::kLandId) {
        request::ElementOperateReq r;
        r.set_behavior(behaviour);
        r.set_landid(landId);
        r.set_operatefromid(from);
        for (int32_t id : ids) (*r.mutable_operatemap())[id].set_eleid(id);
        return r;
    }

    sandbox::GameServer server;
    SurvivalScenario scenario;
    std::shared_ptr<sandbox_link::LoginUserInfo> login = std::make_shared<sandbox_link::LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    std::vector<response::ElementOperateResp> answers;
    MapEntity* fixture = nullptr;
    int syncAll = 0;
    int pushes = 0;
};

TEST_F(SceneServerTest, TheServerSeesEnterThenTheBatchThenLeave) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));

    game->Enter();
    // Waiting for a report first also guards the calls to back below, which need a list that is
    // not empty.
    ASSERT_TRUE(Pump([&] { return !scenario.Reports().empty(); }));
    EXPECT_EQ(scenario.Reports().back().event, "report.enter.main.scene");
    EXPECT_EQ(scenario.Reports().back().landType, 1);
    EXPECT_EQ(scenario.Reports().back().landId, SurvivalScenario::kLandId);

    // Tiles 8 and 9 as the local rules leave them; the server's answer opens them in the scene.
    SurvivalScenario::SetTileState(*HomelandContext::LandDetail, 8, 1);
    SurvivalScenario::SetTileState(*HomelandContext::LandDetail, 9, 1);
    auto& batcher = HomelandContext::Dispatcher->Batcher();
    // Two crop updates of two actors wait; the unlock (8 and 9, an unknown id, an unlocked tile)
    // sends all three in one frame.
    batcher.Add(Op(public_::ElementOperateCropUpdate, 0, {100}), {100});
    batcher.Add(Op(public_::ElementOperateCropUpdate, 3, {200}), {200});
    // Nothing may be sent in these 50 milliseconds: crop updates alone stay in the batcher.
    EXPECT_FALSE(Pump([&] { return BatchFrames() > 0; }, 0.05));
    batcher.Add(Op(public_::ElementOperateUnlockTile, 0, {8, 99, 1, 9}), {8, 99, 1, 9});
    // The count must be exactly 3 before answers are read by index.
    ASSERT_TRUE(Pump([&] { return answers.size() == 3; })) << answers.size() << " answers";
    EXPECT_EQ(BatchFrames(), 1u);
    EXPECT_EQ(pushes, 1);  // one answer per batch
    EXPECT_EQ(answers[0].behavior(), public_::ElementOperateCropUpdate);
    ASSERT_EQ(answers[0].resplist_size(), 1);
    EXPECT_EQ(answers[0].resplist(0).id(), 100);
    ASSERT_EQ(answers[1].resplist_size(), 1);
    EXPECT_EQ(answers[1].resplist(0).id(), 200);
    EXPECT_EQ(answers[2].behavior(), public_::ElementOperateUnlockTile);
    // Of the four ids asked for, 99 does not exist and 1 is already open, which leaves 8 and 9.
    EXPECT_EQ(AnsweredUnlocks(), (std::multiset<int32_t>{8, 9}));
    for (const auto& a : answers) EXPECT_EQ(a.landid(), SurvivalScenario::kLandId);
    EXPECT_TRUE(scenario.Unlocked(8));
    EXPECT_TRUE(scenario.Unlocked(9));
    EXPECT_FALSE(scenario.Unlocked(99));
    EXPECT_TRUE(TileById(8)->IsInitialised());
    EXPECT_TRUE(TileById(9)->IsInitialised());
    EXPECT_FALSE(TileById(10)->IsInitialised());

    // Another land's unlock, sent by releasing "Movement", goes unanswered; 9 again is answered
    // without unlocks.
    batcher.Add(Op(public_::ElementOperateCropUpdate, 0, {10}, 8), {10});
    // Letting go of the stick sends what is waiting, so this operation travels in a frame of its
    // own, apart from the unlock that follows.
    stick->DriverPress({0, 1});
    stick->DriverRelease();
    batcher.Add(Op(public_::ElementOperateUnlockTile, 0, {9}), {9});
    ASSERT_TRUE(Pump([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers[3].behavior(), public_::ElementOperateUnlockTile);
    EXPECT_EQ(answers[3].unlockelementlist_size(), 0);
    // The frames are the first batch, the one sent by the stick and the repeated unlock of 9. The
    // server counts all three, although the second brought no answer and the total stops at 4.
    EXPECT_EQ(BatchFrames(), 3u);
    EXPECT_EQ(scenario.Batches(), 3u);
    EXPECT_FALSE(scenario.Unlocked(10));

    // Taken before Exit, so that the wait below ends on the new report and not on the earlier
    // ones.
    const size_t entered = scenario.Reports().size();
    game->Exit();
    ASSERT_TRUE(Pump([&] { return scenario.Reports().size() == entered + 1; }));
    EXPECT_EQ(scenario.Reports().back().event, "report.leave.main.scene") << Describe(server.EventRequests());
}

TEST(SurvivalScenarioAnswers, BytesThatDoNotDecodeGiveNothing) {
    engine::Log::SetConsole(false);
    SurvivalScenario scenario;
    // Three bytes of 0xff are a protobuf varint that never ends, so parsing fails. The result is
    // empty and the batch is not counted.
    EXPECT_TRUE(scenario.AnswerBatch(std::string("\xff\xff\xff", 3)).data.empty());
    EXPECT_EQ(scenario.Batches(), 0u);
    engine::Log::SetConsole(true);
}

}  // namespace
