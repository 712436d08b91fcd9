// The birds, photo and fishing road against the sandbox game server on 127.0.0.1, on the manual
// clock: the homeland of land 1001 with its bird crops and pond; a photo of the perched birds sold
// for the server's coins, a bird scared off (its crop collected once), a fish landed and answered
// with the converted item at the server's count.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../homeland_views/HomelandSceneFixture.h"
#include "engine/net/Reachability.h"
#include "engine/render/Screen.h"
#include "game/classes1/birds/HomelandBird.h"
#include "game/classes2/world/BirdOperations.h"
#include "game/classes3/connection/GameChannel.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/settings/GameSettings.h"
#include "network/kcp/ThreadMediator.h"
#include "sandbox/game/BirdRoad.h"
#include "sandbox/game/BirdScenario.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/HomelandScenario.h"

namespace homeland_views_test {
namespace {

using Vantor::Framework::Account::Core::LoginHelper;

class BirdRoadTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ThreadMediator::RunPending();
        ThreadMediator::Setup();
        homeland.Serve(server, 5, {{201, 100}});
        birds.Serve(server, homeland, 5);
        server.AcceptToken("tok-5", 5);
        server.SetServerTime(kNow);
        GameSettingsConfig settings = GameSettings::Config();
        settings.UrlWs = server.WsUrl();
        GameSettings::Override(settings);
        auto login = LoginHelper::GetLoginUserInfo();
        login->token = "tok-5";
        LoginHelper::SaveUserInfo(login);
        GameData::Reset();
        router.Init();
        router.Subscribe("UserDataSyncAll", [this](const auto&) { ++syncAll; });
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
        channel.onResponse = [this](const ws_proto::Resp& r) { sender.OnResponse(r); };
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
        sender.SetOptions(options);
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
        server.SetEventHandler(nullptr);
        sender.Reset();
        channel.Close();
        Pump([] { return false; }, 0.05);
        channel.onPush = nullptr;
        channel.onResponse = nullptr;
        router.Init();
    }
    void Frame() {
        frames->Tick(1.0f / 60.0f);
        channel.DispatchMessageQueue();
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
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
    GameMessageRouter& router = GameMessageRouter::Instance();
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

}  // namespace
}  // namespace homeland_views_test
