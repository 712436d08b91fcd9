// A survival land served by the sandbox game server on 127.0.0.1, on the manual clock: the
// player logged in over WebSocket, the request sender and router wired, the survival road ready.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "data/datasync/DataSyncStartup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/Reachability.h"
#include "engine/ui/DumpTree.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/classes1/elementops/ElementOperateBatcher.h"
#include "game/classes1/elementops/ElementOperateDispatcher.h"
#include "game/classes1/land/LandRegistry.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes3/ConfigTables.h"
#include "game/classes3/connection/GameChannel.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/connection/ServerClock.h"
#include "game/classes3/services/GameData.h"
#include "game/classes3/services/LocalStorage.h"
#include "game/classes3/services/RequestSender.h"
#include "game/classes3/settings/GameSettings.h"
#include "game/features/farm/FarmEnterDialog.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/CoreGame.h"
#include "game/survivalworld/CropResProgressEntity.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/SurvivalRoad.h"
#include "sandbox/game/SurvivalScenario.h"

using sandbox::SurvivalRoad;
using sandbox::SurvivalScenario;
using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

class SurvivalServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        auto* busObject = engine::GameObject::Create("Bus");
        bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ThreadMediator::RunPending();
        ThreadMediator::Setup();
        server.AcceptToken("tok-5", 5);
        server.SetServerTime(1'700'000'000);
        GameSettingsConfig settings = GameSettings::Config();
        settings.UrlWs = server.WsUrl();
        GameSettings::Override(settings);
        login->userId = 5;
        login->token = "tok-5";
        LoginHelper::SaveUserInfo(login);
        LandRegistry::Reset();
        RequestSender::Instance().Reset();
        LocalUserDataStore::ClearHandlers();
        GameData::Reset();
        // The player's id is a player role: its crop updates go to the server.
        ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        ConfigTables::Roles->playerRoleCfg.Set(SurvivalRoad::kPlayerId, std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>());
        TimeKit::SetupServerTimeGetter([] { return ServerClock::Now(); });
        router.Init();
        router.Subscribe("UserDataSyncAll", [this](const auto&) { ++syncAll; });
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
        channel.onResponse = [this](const ws_proto::Resp& r) { sender.OnResponse(r); };
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
        sender.SetOptions(options);
        scenario.Serve(server, 5);
        road = std::make_unique<SurvivalRoad>([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        road.reset();
        server.SetEventHandler(nullptr);
        sender.Reset();
        channel.Close();
        Settle(0.05);
        channel.onPush = nullptr;
        channel.onResponse = nullptr;
        router.Init();
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
        GameData::Reset();
        ConfigTables::Roles.reset();
        engine::NavMesh::Clear();
        player.reset();
        HomelandContext::Clear();
        engine::Log::SetConsole(true);
    }
    void Frame() {
        player->Tick(1.0f / 60.0f);
        channel.DispatchMessageQueue();
    }
    // Frames on the manual clock while the network catches up, until done (false on time-out).
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player->Tick(0.002f);
            channel.DispatchMessageQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void Settle(double seconds) {
        Pump([] { return false; }, seconds);
    }
    std::string Lines() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
    sandbox::GameServer server;
    SurvivalScenario scenario;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    std::unique_ptr<SurvivalRoad> road;
    std::vector<std::string> lines;
    EngineEventBus* bus = nullptr;
    int syncAll = 0;
};

