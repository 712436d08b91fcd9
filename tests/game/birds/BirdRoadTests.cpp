// The birds, photo and fishing road against the sandbox game server on 127.0.0.1, on the manual
// clock: the homeland of land 1001 with its bird crops and pond; a photo of the perched birds sold
// for the server's coins, a bird scared off (its crop collected once), a fish landed and answered
// with the converted item at the server's count.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/render/Screen.h"
#include "game/birds/HomelandBird.h"
#include "game/birds/BirdOperations.h"
#include "game/app/GameChannel.h"
#include "sandbox/game/BirdRoad.h"
#include "sandbox/game/BirdScenario.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/HomelandScenario.h"
#include "tests/game/SandboxGameLink.h"

namespace homeland_views_test {
namespace {

using Vantor::Framework::Account::Core::LoginHelper;

class BirdRoadTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        sandbox_link::StartNetwork();
        homeland.Serve(server, 5, {{201, 100}});
        birds.Serve(server, homeland, 5);
        server.SetServerTime(kNow);
        sandbox_link::SignIn(server, LoginHelper::GetLoginUserInfo(), 5);
        GameData::Reset();
        sandbox_link::Wire(syncAll);
        BirdOperations::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        ConfigTables::Birds = Document<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle>("bird_config");
        engine::Screen::SetResolution(1080, 1920);
        // The player of the fixture stays out of the way: the road brings its own.
        engine::DestroyImmediate(player->GetGameObject());
        player = nullptr;
    }
    void TearDown() override {
        road.reset();
        BirdOperations::Sender = nullptr;
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
    }
    void Frame() {
        frames->Tick(1.0f / 60.0f);
        channel.DispatchMessageQueue();
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*frames, done, seconds, 1.0f / 60.0f, std::chrono::milliseconds(2));
    }
    std::string Lines() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    int64_t ServerHeld(int32_t key) {
        auto u = server.User(5);
        const auto* r = u->baseData->items.Find(key);
        return r && *r ? (*r)->count : 0;
    }

    sandbox::GameServer server;
    sandbox::HomelandScenario homeland;
    sandbox::BirdScenario birds;
    GameChannel& channel = GameChannel::Instance();
    RequestSender& sender = RequestSender::Instance();
    std::unique_ptr<sandbox::BirdRoad> road;
    std::vector<std::string> lines;
    int syncAll = 0;
};

TEST_F(BirdRoadTest, PhotographScareAndFishAgainstTheServer) {
    channel.Connect(LoginHelper::GetLoginUserInfo());
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    InstallLandTables();
    road = std::make_unique<sandbox::BirdRoad>([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(road->Enter()) << Lines();
    EXPECT_EQ(HomelandBird::LiveBirds().size(), 3u) << Lines();

    ASSERT_TRUE(road->Photo()) << Lines();
    EXPECT_EQ(birds.Settles(), 1u);
    EXPECT_GT(ServerHeld(101), 0);
    EXPECT_EQ(road->BagCount(101), ServerHeld(101)) << Lines();
    EXPECT_NE(Lines().find("in shot 2:"), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("camera spot on"), std::string::npos) << Lines();

    ASSERT_TRUE(road->Scare()) << Lines();
    EXPECT_TRUE(Pump([&] { return birds.Terrified() == 1; })) << Lines();  // the photo frightens nobody
    // Each bird that left (scared, or unlucky in the photo) collected its crop once.
    const int64_t collected = 3 - (birds.UnitsLeft(410) + birds.UnitsLeft(411) + birds.UnitsLeft(412));
    EXPECT_GE(collected, 1);
    EXPECT_EQ(road->BagCount(2501) + road->BagCount(2601), collected) << Lines();
    EXPECT_EQ(ServerHeld(2501) + ServerHeld(2601), collected);

    ASSERT_TRUE(road->Fish()) << Lines();
    EXPECT_EQ(birds.UnitsLeft(sandbox::BirdScenario::kPond), 2);
    EXPECT_EQ(ServerHeld(4101), 1);
    EXPECT_EQ(road->BagCount(4101), 1) << Lines();
    road->Exit();
    std::printf("%s", Lines().c_str());
}

// With a homeland scene already entered, the road plays on it: no second scene, its player is the
// scene's, and leaving the road leaves the scene running.
TEST_F(BirdRoadTest, PlaysOnTheLiveHomelandAndLeavesItRunning) {
    channel.Connect(LoginHelper::GetLoginUserInfo());
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    InstallLandTables();
    CharacterPlayer* livePlayer = HomelandScene::CreatePlayer(sandbox::BirdRoad::kPlayerId);
    HomelandGame* live = HomelandScene::Create(livePlayer);
    ASSERT_NE(live, nullptr);
    live->Enter();
    ASSERT_TRUE(live->Live());
    const size_t perched = HomelandBird::LiveBirds().size();
    ASSERT_EQ(perched, 3u);

    road = std::make_unique<sandbox::BirdRoad>([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(road->Enter()) << Lines();
    EXPECT_EQ(road->Game(), live);
    EXPECT_EQ(road->Player(), livePlayer);
    EXPECT_EQ(HomelandContext::GameAs<HomelandGame>(), live);
    EXPECT_EQ(HomelandBird::LiveBirds().size(), perched) << Lines();  // the land was not built twice
    EXPECT_FALSE(road->Enter());                                      // entered already

    road->Exit();
    EXPECT_TRUE(live->Live());
    EXPECT_EQ(HomelandContext::GameAs<HomelandGame>(), live);
    live->Exit();
}

}  // namespace
}  // namespace homeland_views_test
