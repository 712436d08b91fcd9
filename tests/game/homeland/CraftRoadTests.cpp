// The crafting road against the sandbox's homeland over WebSocket: the workshop's tile opened by
// the seed, a recipe dropped in the dialog, the clocks run to the job's end, the finished job
// claimed by walking in; each step's line as a script step prints it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/crafting/ui/CraftingSteps.h"
#include "sandbox/game/CraftingSeeds.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/HomelandScenario.h"
#include "tests/game/SandboxGameLink.h"

namespace homeland_views_test {
namespace {

using Vantor::Framework::Account::Core::LoginHelper;
constexpr int32_t kUser = 5, kOutput = 601;

class CraftRoadTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        sandbox_link::StartNetwork();
        scenario.Serve(server, kUser);
        server.SetUserSetup([this](::Core::Model::Base::UserData& u) {
            scenario.Seed(u, {{201, 100}, {301, 20}});
            sandbox::CraftingSeeds::OpenWorkshop(u);
        });
        server.SetServerTime(scenario.Now());
        sandbox_link::SignIn(server, LoginHelper::GetLoginUserInfo(), kUser);
        GameData::Reset();
        sandbox_link::Wire(syncAll);
        channel.Connect(LoginHelper::GetLoginUserInfo());
        ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
        InstallLandTables();
        Enter();
    }
    void TearDown() override {
        if (game && game->Live()) game->Exit();
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*frames, done, seconds, 1.0f / 60.0f, std::chrono::microseconds(1000));
    }
    // Game time in frames of at most 0.1 s, the connection served between them.
    void Advance(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            frames->Tick(std::min(0.1f, seconds - t));
            channel.DispatchMessageQueue();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    sandbox::GameServer server;
    sandbox::HomelandScenario scenario;
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    int syncAll = 0;
};

TEST_F(CraftRoadTest, DropFinishAndClaimOneJob) {
    const CraftingSteps::Advance advance = [this](float s) { Advance(s); };
    const std::string start = CraftingSteps::Start(*game, kWorkshop, 1, advance);
    EXPECT_EQ(start.rfind("craft 307: dropped recipe 1; sent ElementOperateCrafting(307), answered code 1 [", 0), 0u) << start;
    EXPECT_NE(start.find("queue [Crafting] of 4; bag 601: 0"), std::string::npos) << start;
    EXPECT_EQ(Held(201), 98);
    const int64_t left = CraftingSteps::SecondsLeft(kWorkshop);
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 30);

    const int64_t serverBefore = scenario.Now();
    const std::string finish = CraftingSteps::Finish(
        kWorkshop,
        // From the later of the two clocks: the client's runs on with the frames the steps take.
        [this](int64_t s) { scenario.SetNow(server, kUser, std::max(scenario.Now(), TimeKit::GetServerTime()) + s); }, advance);
    EXPECT_EQ(finish.rfind("finish 307: ", 0), 0u) << finish;
    EXPECT_NE(finish.find(" s later, queue [Finish] of 4"), std::string::npos) << finish;
    EXPECT_GE(scenario.Now(), serverBefore + left + 1);  // the server's clock moved past the end

    const std::string claim = CraftingSteps::Claim(*game, kWorkshop, 1, advance);
    EXPECT_EQ(claim.rfind("claim 307: sent ElementOperateCraftingClaimAll(307), answered code 1", 0), 0u) << claim;
    EXPECT_NE(claim.find("queue [] of 4; bag 601: 1"), std::string::npos) << claim;
    EXPECT_EQ(Held(kOutput), 1);

    // Nothing finished: walking in sends nothing.
    EXPECT_EQ(CraftingSteps::Claim(*game, kWorkshop, 1, advance), "claim 307: sent nothing; queue [] of 4; bag 601: 1");
    EXPECT_EQ(CraftingSteps::Start(*game, 9999, 1, advance), "craft 9999: no workshop open there");
}

}  // namespace
}  // namespace homeland_views_test
