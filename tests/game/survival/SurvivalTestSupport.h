/*
 * Builds a land scene in memory whose managers note their calls in one shared list, so a test can
 * check which steps ran and in what order. SceneTest puts the recording managers on one root
 * object and links them to a TestGame, which makes its land through a factory that a test can
 * adjust with a callback. The list is static and is emptied when a fixture is constructed.
 * Requests are not sent to a server here: SentEvents reads them from the sender's queue.
 */
#pragma once
// A land scene on a manual clock: the manager object with recording managers, a CoreGame of land
// type 1, the event bus and the "Movement" joystick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/app/RequestSender.h"
#include "game/homeland/LandDetail.h"
#include "game/app/LocalStorage.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/exposure/ExposureManager.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/survival/CoreGame.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ElementManager.h"
#include "game/survival/MapManager.h"
#include "game/survival/SummonedManager.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace survivaltest {

// The event requests handed to the request sender so far: (event, data).
struct SentEvent {
    std::string route;
    std::string body;
};
// Keeps the requests whose event starts with the prefix: rfind with position 0 can match only at
// the start. Without a prefix all of them are returned. The queue is read, not emptied, so a
// second call returns the earlier requests again; compare sizes or reset the sender to see just
// the new ones.
inline std::vector<SentEvent> SentEvents(const std::string& prefix = {}) {
    std::vector<SentEvent> out;
    for (const auto& req : RequestSender::Instance().queue())
        if (req.sendmsgreq().event().rfind(prefix, 0) == 0) out.push_back({req.sendmsgreq().event(), req.sendmsgreq().data()});
    return out;
}

// A static inside an inline function gives one list for the whole test program, even when several
// test files include this header.
inline std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

// Each manager records "<Name>.<Call>" and then does its own work.
#define SURVIVAL_RECORDER(Base, Name)                                                   \
    class Rec##Base : public Base {                                                     \
    public:                                                                             \
        void Init() override {                                                          \
            Steps().push_back(Name ".Init");                                            \
            Base::Init();                                                               \
        }                                                                               \
        void Shutdown() override {                                                      \
            Steps().push_back(Name ".Shutdown");                                        \
            Base::Shutdown();                                                           \
        }                                                                               \
    };
// The macro pastes Rec before the class name and joins the text pieces, so this line gives
// RecEnvironmentManager with the steps "Env.Init" and "Env.Shutdown". The step is noted before the
// base runs, so steps caused by the base call come after it. It fits only managers whose Init and
// Shutdown take no arguments; the others are written out below.
SURVIVAL_RECORDER(EnvironmentManager, "Env")
SURVIVAL_RECORDER(SummonedManager, "Summoned")
SURVIVAL_RECORDER(TargetIndicatorController, "Indicator")
#undef SURVIVAL_RECORDER

// Also keeps the limit bubbles asked for (element id, value).
class RecInteractBubbleManager : public InteractBubbleManager {
public:
    // Filled before the base class handles the call, so a request is kept even if no bubble comes
    // of it.
    std::vector<std::pair<int32_t, int32_t>> limitBubbles;
    void Init() override {
        Steps().push_back("Bubble.Init");
        InteractBubbleManager::Init();
    }
    void Shutdown() override {
        Steps().push_back("Bubble.Shutdown");
        InteractBubbleManager::Shutdown();
    }
    void ShowLimitBubble(int32_t elementId, int32_t value) override {
        limitBubbles.emplace_back(elementId, value);
        InteractBubbleManager::ShowLimitBubble(elementId, value);
    }
};

// Only notes the calls and does not run the base class, so no role work happens in these scenes.
// Release is noted as "Role.Shutdown", so that the role manager reads like the others in the step
// list.
class RecRoleManager : public RoleManager {
public:
    void Init() override { Steps().push_back("Role.Init"); }
    void Release() override { Steps().push_back("Role.Shutdown"); }
    void OnOperateResult(const response::ElementOperateResp&) override { Steps().push_back("Role.Resp"); }
};
// Written out because Init takes an argument and the closing call is Release, which is noted as
// "Exposure.Shutdown".
class RecExposureManager : public ExposureManager {
public:
    void Init(GridCellNeighbourhood* c) override {
        Steps().push_back("Exposure.Init");
        ExposureManager::Init(c);
    }
    void Release() override {
        Steps().push_back("Exposure.Shutdown");
        ExposureManager::Release();
    }
};
// Noted before the real build, so this step stands ahead of anything the build itself causes.
class RecMapCreator : public MapCreator {
public:
    void Build(MapEntityStore* e, LandDetail* l) override {
        Steps().push_back("MapCreator.Build");
        MapCreator::Build(e, l);
    }
};
class RecMapManager : public MapManager {
public:
    void Init() override {
        Steps().push_back("Map.Init");
        MapManager::Init();
    }
    void BuildNavigation() override {
        Steps().push_back("Map.BuildNavigation");
        MapManager::BuildNavigation();
    }
    // Together with "Element.Resp" and "Role.Resp" this shows in which order the managers receive
    // one server response.
    void HandleOperateResp(const response::ElementOperateResp& r) override {
        Steps().push_back("Map.Resp");
        MapManager::HandleOperateResp(r);
    }
    void Shutdown() override {
        Steps().push_back("Map.Shutdown");
        MapManager::Shutdown();
    }
};
// The base work runs here as well, so elements really are created and changed; the step is only an
// addition.
class RecElementManager : public ElementManager {
public:
    void Init(HomelandLogic* w) override {
        Steps().push_back("Element.Init");
        ElementManager::Init(w);
    }
    void HandleOperateResp(const response::ElementOperateResp& r) override {
        Steps().push_back("Element.Resp");
        ElementManager::HandleOperateResp(r);
    }
    void Shutdown() override {
        Steps().push_back("Element.Shutdown");
        ElementManager::Shutdown();
    }
};
// Notes the calls without running the real canvas, so no views need to be set up. Its closing step
// keeps the name "Canvas.Release", unlike the role and exposure managers.
class RecCanvas : public CoreGameCanvas {
public:
    void Init() override { Steps().push_back("Canvas.Init"); }
    void Release() override { Steps().push_back("Canvas.Release"); }
};

// A game mode of land type 1 over the scene's land.
class TestGame : public CoreGame {
public:
    // Read together with fill when the factory is made. A test that wants another land or content
    // must set both before that; later changes do not reach a factory that already exists.
    int32_t landId = 7;
    std::function<void(LandDetail&)> fill;
    // The factory holds its own copy of the callback and the land type 1 that these scenes use.
    // The caller owns the returned factory.
    std::unique_ptr<ILandDataFactory> CreateLandDataFactory() override {
        struct Factory : LandDetailBuilder {
            std::function<void(LandDetail&)> fill;
            Factory(int32_t id, MapEntity* m, std::function<void(LandDetail&)> f)
                : LandDetailBuilder(LandLoadArgs{1, id, m}), fill(std::move(f)) {}
            std::shared_ptr<LandDetail> CreateLandDetail() override {
                // The base class makes the land first, then fill may change it before anyone else
                // gets it. With no callback set, the land stays as the builder made it.
                auto land = LandDetailBuilder::CreateLandDetail();
                if (fill) fill(*land);
                return land;
            }
        };
        return std::make_unique<Factory>(landId, mapEntity, fill);
    }
};

// The constructor sets the scene up but does not enter the game, which leaves a test free to set
// landId and fill beforehand. The wiring of managers, map and game is done by hand here, so a new
// manager field of the game has to be added here too.
class SceneTest : public ::testing::Test {
protected:
    // Counted up by the handler added at the end of the constructor.
    int saves = 0;  // local data saves
    SceneTest() {
        engine::Log::SetConsole(false);
        // Leaving the scene saves the player's record in its stored form.
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        // Emptied before any component is added, so the list holds only steps of the present test.
        Steps().clear();
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        auto* busObject = engine::GameObject::Create("Bus");
        bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        auto* stickObject = engine::GameObject::Create("Stick");
        stick = stickObject->AddComponent<engine::Joystick>();
        // The stick is looked up by name, so this text has to match what the game code asks for.
        stick->joystickName = "Movement";
        root = engine::GameObject::Create("SceneRoot");
        root->SetTag("SceneLifecycle");
        map = engine::GameObject::Create("Map")->AddComponent<MapEntity>();
        game = root->AddComponent<TestGame>();
        game->mapEntity = map;
        game->mapCreator = root->AddComponent<RecMapCreator>();
        // The creator needs the same map as the game, or it would build into another one.
        game->mapCreator->map = map;
        game->mapManager = root->AddComponent<RecMapManager>();
        game->envManager = root->AddComponent<RecEnvironmentManager>();
        game->eleManager = root->AddComponent<RecElementManager>();
        game->roleManager = root->AddComponent<RecRoleManager>();
        game->summonedManager = root->AddComponent<RecSummonedManager>();
        game->exposureManager = root->AddComponent<RecExposureManager>();
        game->interactBubbleManager = root->AddComponent<RecInteractBubbleManager>();
        game->targetIndicatorController = root->AddComponent<RecTargetIndicatorController>();
        game->gameCanvas = root->AddComponent<RecCanvas>();
        auto user = std::make_shared<Vantor::Framework::Account::Core::Defines::LoginUserInfo>();
        // Some user has to be logged in; the id 5 is stored through the login helper and removed
        // again in the destructor.
        user->userId = 5;
        Vantor::Framework::Account::Core::LoginHelper::SaveUserInfo(user);
        LandRegistry::Reset();
        RequestSender::Instance().Reset();
        // Old handlers are cleared before the new one is added, so one save raises the counter by
        // exactly one.
        LocalUserDataStore::ClearHandlers();
        LocalUserDataStore::AddAfterSave([this] { ++saves; });
    }
    ~SceneTest() override {
        // A game still running is left properly while the player, the context and the login are
        // all still there, since leaving saves the player's record. A test that destroys the game
        // itself must set this pointer to null, or a dead object would be read here.
        if (game && game->Live()) game->Exit();
        player.reset();
        HomelandContext::Clear();
        RequestSender::Instance().Reset();
        Vantor::Framework::Account::Core::LoginHelper::Reset();
        engine::Log::SetConsole(true);
    }
    // Each tick has the same length, so results repeat exactly: with the default dt, 60 frames
    // make one second.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) player->Tick(dt);
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
    // These plain pointers own nothing: the objects belong to the scene and are gone once the
    // player is released.
    EngineEventBus* bus = nullptr;
    engine::Joystick* stick = nullptr;
    engine::GameObject* root = nullptr;
    MapEntity* map = nullptr;
    TestGame* game = nullptr;
};

}  // namespace survivaltest
