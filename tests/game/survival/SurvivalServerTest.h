// A survival land served by the sandbox game server on 127.0.0.1, on the manual clock: the
// player logged in over WebSocket, the request sender and router wired, the survival road ready.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigStore.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/DumpTree.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/homeland/ElementOperateBatcher.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "game/app/RequestSender.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/CoreGame.h"
#include "game/survival/CropResProgressEntity.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/json/DocumentJson.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/SurvivalRoad.h"
#include "sandbox/game/SurvivalScenario.h"
#include "tests/game/SandboxGameLink.h"

using sandbox::SurvivalRoad;
using sandbox::SurvivalScenario;

// Tests derive from this class and connect for themselves: SetUp signs in and wires everything but
// does not open the channel. Much of the state it touches is static and outlives a test, so
// whatever SetUp replaces or fills there has to be put back or cleared in TearDown.
class SurvivalServerTest : public ::testing::Test, protected SandboxLinkParts {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        // Engine time moves only when a test ticks the player, so it does not depend on how fast
        // the machine runs.
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        auto* busObject = engine::GameObject::Create("Bus");
        bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        sandbox_link::StartNetwork();
        server.SetServerTime(1'700'000'000);
        // The player's record holds the land as the server seeds it; its layout is the packaged
        // configuration the land configuration names.
        server.SetUserSetup([](::Core::Model::Base::UserData& user) { SurvivalScenario::Seed(user); });
        sandbox_link::SignIn(server, login, 5);
        // These stores are shared by all tests in the process and may still hold what an earlier
        // one left.
        LandRegistry::Reset();
        RequestSender::Instance().Reset();
        LocalUserDataStore::ClearHandlers();
        GameData::Reset();
        // The player's id is a player role: its crop updates go to the server.
        ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        ConfigTables::Roles->playerRoleCfg.Set(SurvivalRoad::kPlayerId, std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>());
        // The loader is a static hook. The old one is kept for TearDown, and the store is cleared
        // after the switch so that configurations are read through the new loader and not taken
        // from an earlier test.
        savedLoader = ConfigLoader::AssetFileLoader;
        ConfigLoader::AssetFileLoader = &ReadPackaged;
        ConfigStore::Clear();
        LandRegistry::LandNames.Set(SurvivalScenario::kLandId, "land_" + std::to_string(SurvivalScenario::kLandId));
        // Null when the file is not found, as Packaged reports no error of its own.
        ConfigTables::MapAttr = Packaged<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config");
        sandbox_link::Wire(syncAll);
        scenario.Serve(server, 5);
        // Both callbacks capture this fixture: the road runs frames through the first and hands
        // its text lines to the second.
        road = std::make_unique<SurvivalRoad>([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The road goes first because its callbacks use the fixture. Unwiring still runs frames
        // through Settle, so the player has to outlive that step and is released only further
        // down.
        road.reset();
        sandbox_link::Unwire(server, [this] { Settle(0.05); });
        GameData::Reset();
        ConfigTables::Roles.reset();
        ConfigTables::MapAttr.reset();
        LandRegistry::Reset();
        ConfigLoader::AssetFileLoader = savedLoader;
        ConfigStore::Clear();
        engine::NavMesh::Clear();
        player.reset();
        HomelandContext::Clear();
        engine::Log::SetConsole(true);
    }
    // One frame of a sixtieth of a second, then the messages that have come in. Both run on the
    // calling thread, so handlers never run in the middle of a tick.
    void Frame() {
        player->Tick(1.0f / 60.0f);
        channel.DispatchMessageQueue();
    }
    // Frames on the manual clock while the network catches up, until done (false on time-out).
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*player, done, seconds, 0.002f, std::chrono::milliseconds(2));
    }
    // The condition is never true, so Pump runs until its time is up; its false result is expected
    // and dropped.
    void Settle(double seconds) {
        Pump([] { return false; }, seconds);
    }
    // Joins the road's lines, each ended by a line break, into one text.
    std::string Lines() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    // Tries the plain name first, then the one with FilePrefix, and takes the first file that
    // exists. For "element_attr_config" that is "element_attr_config.json" before the prefixed
    // form. With neither present it returns nullopt, which is different from an empty file.
    static std::optional<std::vector<uint8_t>> ReadPackaged(const std::string& name) {
        for (const std::string& candidate : {name + ".json", std::string(ConfigLoader::FilePrefix) + name + ".json"}) {
            const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), candidate);
            if (!engine::File::Exists(path)) continue;
            const std::string text = engine::File::ReadAllText(path);
            return std::vector<uint8_t>(text.begin(), text.end());
        }
        return std::nullopt;
    }
    // Uses the same lookup as the loader hook and parses the text as a T; a missing file gives a
    // null pointer.
    template <class T>
    static std::shared_ptr<T> Packaged(const std::string& model) {
        const auto bytes = ReadPackaged(model);
        return bytes ? protocol::LoadDocument<T>(model, std::string(bytes->begin(), bytes->end())) : nullptr;
    }

    // Takes its type from the hook itself, so it still fits if the hook's signature changes.
    decltype(ConfigLoader::AssetFileLoader) savedLoader{};
    std::shared_ptr<engine::ManualClock> clock;
    SurvivalScenario scenario;
    std::unique_ptr<SurvivalRoad> road;
    std::vector<std::string> lines;
    // Not owned: the component belongs to the "Bus" object made in SetUp.
    EngineEventBus* bus = nullptr;
};

