// The race against the sandbox game server on 127.0.0.1, on the manual clock: from the phone's
// mini-games into "MiniGameScene_1", the stick held towards the guide until a panel shows; the
// server settles the claimed rank with its own score table and grants the coins once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/io/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/DumpTree.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/race/RaceController.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/SceneLoader.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/app/GameplayRequests.h"
#include "game/app/RequestSender.h"
#include "game/race/RuzadAzurUrazade.h"
#include "game/race/ui/TurboGameResult.h"
#include "model/UserData.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/RaceRoad.h"
#include "sandbox/game/RaceScenario.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/game/SandboxGameLink.h"

using sandbox::RaceRoad;

namespace {

class LandLifecycle : public engine::Behaviour, public ISceneLifecycle {
public:
    // Static, so it keeps counting from test to test; compare it with a reading taken earlier, not
    // with a fixed number.
    static inline int entered = 0;
    void OnEnter() override { ++entered; }
    void OnLeave() override {}
};

// Plays the race over a real connection while game time moves by hand. The server, login, channel,
// sender and sync counter come from SandboxLinkParts; this class adds the scenarios the server
// answers with and the RaceRoad that plays through the screens.
class RaceRoadTest : public ::testing::Test, protected SandboxLinkParts {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        // The bus has to outlive the scene changes from land to race and back.
        engine::DontDestroyOnLoad(busObject);
        sandbox_link::StartNetwork();
        server.SetServerTime(1'700'000'000);
        // User 5 is the same id the scenarios are served for and ServerCoins reads.
        sandbox_link::SignIn(server, login, 5);
        RequestSender::Instance().Reset();
        savedLoader = ConfigLoader::AssetFileLoader;
        ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
        // Cleared after the loader is swapped, so nothing read through the old loader is used.
        // TearDown does the same after putting the old one back.
        ConfigLoader::ClearCache();
        GameData::Reset();
        GameplayRankUtil::ResetForTests();
        TurboGameResult::ResetForTests();
        sandbox_link::Wire(syncAll);
        GameplayRequests::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        activities.Serve(server, 5);
        sandbox::game::ServeRace(server, 5, &activities, race);
        SceneLoader::ResetState();
        engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
        engine::SceneManager::RegisterScene("TestLand", [](engine::Scene&) {
            auto* root = engine::GameObject::Create("Land");
            root->SetTag(SceneLoader::kLifecycleTag);
            root->AddComponent<LandLifecycle>();
        });
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // RaceRoad does not own the loop: it passes time by calling Frame, and its log lines are
        // kept for the failure messages.
        road = std::make_unique<RaceRoad>([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
        RuzadAzurUrazade::fixedTrack = "Map/MapRoot_1002";
    }
    void TearDown() override {
        road.reset();
        RuzadAzurUrazade::fixedTrack.reset();
        GameplayRequests::Sender = nullptr;
        // Unwiring still pumps frames, so it has to come before the player is reset. The condition
        // is never true, which makes this a plain wait of 0.05 s.
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
        GameData::Reset();
        ConfigLoader::AssetFileLoader = savedLoader;
        ConfigLoader::ClearCache();
        DialogUtil::Destroy();
        SceneLoader::ResetState();
        player.reset();
        engine::Time::SetTimeScale(1);
        engine::Log::SetConsole(true);
    }
    void Frame() {
        player->Tick(1.0f / 60.0f);
        channel.DispatchMessageQueue();
        // The manual clock jumps ahead at once, but the server's answers need real time to arrive;
        // without this pause game time would run far ahead of them.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*player, done, seconds, 0.002f, std::chrono::milliseconds(2));
    }
    void LoginAndLand() {
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
        bool loaded = false;
        // The flag is passed as a parameter and not captured: a coroutine keeps its parameters in
        // its own frame, while captures would die with this temporary lambda at the end of the
        // statement.
        [](bool* flag) -> engine::Task<void> {
            co_await SceneLoader::LoadScene("TestLand");
            *flag = true;
        }(&loaded).Forget();
        ASSERT_TRUE(Pump([&] { return loaded; }));
    }
    std::string Lines() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    int64_t ServerCoins() {
        const auto user = server.User(5);
        const auto* held = user->baseData->items.Find(101);
        // No entry, or an empty one, counts as 0 coins, which is how a user who has won nothing
        // looks.
        return held && *held ? (*held)->count : 0;
    }

    std::shared_ptr<engine::ManualClock> clock;
    sandbox::game::ActivityScenario activities;
    sandbox::game::RaceScenario race;
    std::unique_ptr<RaceRoad> road;
    std::vector<std::string> lines;
};

TEST_F(RaceRoadTest, HeldToTheGuideThePlayerWinsAndTheServerGrantsItsScoreOnce) {
    LoginAndLand();
    engine::Random::InitState(11);
    const auto r = road->Play();
    ASSERT_TRUE(r.ok) << r.error << "\n" << Lines();
    EXPECT_TRUE(r.victory) << Lines();
    EXPECT_EQ(r.rankSent, 1) << Lines();
    ASSERT_TRUE(r.score.has_value()) << Lines();
    EXPECT_EQ(*r.score, 30);
    // The client's own view of the coins; the next line asks the server, so the two must agree.
    EXPECT_EQ(r.coinsAfter - r.coinsBefore, 30) << Lines();
    EXPECT_EQ(ServerCoins(), 30);
    EXPECT_EQ(race.Settlements(), 1);
    EXPECT_NE(r.panel.find("+30"), std::string::npos) << r.panel;
    EXPECT_NE(r.panel.find("1st"), std::string::npos) << r.panel;
    EXPECT_NE(engine::ui::DumpTree().find("\"+30\""), std::string::npos);
    const int entered = LandLifecycle::entered;
    EXPECT_TRUE(road->Exit());
    EXPECT_EQ(SceneLoader::CurrentScene(), "TestLand");
    EXPECT_EQ(LandLifecycle::entered, entered + 1);
    // Time for a late second settle to show up before the count is checked again.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(race.Settlements(), 1);
    EXPECT_EQ(road->Coins(), 30);
}

TEST_F(RaceRoadTest, WithoutInputTheClockRunsOutAndALossScoresNothing) {
    LoginAndLand();
    // False leaves the stick alone, so the race can end only by its clock.
    const auto r = road->Play(false);
    ASSERT_TRUE(r.ok) << r.error << "\n" << Lines();
    EXPECT_FALSE(r.victory);
    EXPECT_EQ(r.rankSent, 0);
    EXPECT_EQ(r.panel, "failure");
    EXPECT_GE(r.raceSeconds, 123);
    // A loss is settled with the server as well, with rank 0, and it brings no coins.
    Pump([&] { return race.Settlements() == 1; });
    EXPECT_EQ(ServerCoins(), 0);
    EXPECT_EQ(r.coinsAfter, 0);
}

}  // namespace

namespace {

// The link drops after the server settled, before the client heard back: the settle goes again
// with the same operation, the server acts once and the kept answer is pulled.
TEST_F(RaceRoadTest, ASettleLostWithTheLinkIsGrantedOnce) {
    LoginAndLand();
    engine::Random::InitState(11);
    sandbox::GameServer::Faults faults;
    // The fault is tied to this one event, so login and the other traffic run as usual.
    faults.dropBeforeAck = "gameplay.common.settle";
    server.SetFaults(faults);
    const auto r = road->Play();
    ASSERT_TRUE(r.ok) << r.error << "\n" << Lines();
    ASSERT_TRUE(r.victory) << Lines();
    // The queue empties only once the settle has been dealt with, resending included, hence the
    // longer limit of 20 s.
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }, 20));
    server.PushSequenced(5, activities.AddPassExp(0));  // a later push makes the client pull the kept ones
    ASSERT_TRUE(Pump([&] { return road->Coins() == 30; }, 10)) << Lines();
    Pump([] { return false; }, 0.3);
    std::map<std::string, int> sends;
    // Counts the settles the server received by operation id. One key means all the sends shared
    // an id, which is what lets the server act on the first and ignore the rest.
    for (const auto& req : server.EventRequests())
        if (req.sendmsgreq().event() == "gameplay.common.settle") ++sends[req.operation()];
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_GE(sends.begin()->second, 2);  // re-sent with the same operation
    EXPECT_EQ(race.Settlements(), 1);
    EXPECT_EQ(ServerCoins(), 30);
    EXPECT_EQ(road->Coins(), 30);
}

}  // namespace
