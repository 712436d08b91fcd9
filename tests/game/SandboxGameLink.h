#pragma once
// A client connection to a sandbox game server on 127.0.0.1 over WebSocket, wired as the game
// wires it (channel pushes into the router, responses and sends through the request queue), on a
// manual clock. `Open` in a fixture's SetUp, `Close` in its TearDown (before what the fixture
// itself resets), `Connect` to log in.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/net/Reachability.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/app/GameSettings.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"

// The pieces of the link, for fixtures that set up more between them.
namespace sandbox_link {

using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;
using LoginHelper = Vantor::Framework::Account::Core::LoginHelper;

// The network layer reachable and its main-thread mediator fresh.
inline void StartNetwork() {
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ThreadMediator::RunPending();
    ThreadMediator::Setup();
}

// The player `userId` with `token` (empty: "tok-<userId>"): accepted by the server, stored as the
// login, the client's game connection pointed at `url` (empty: the server's WebSocket).
inline void SignIn(sandbox::GameServer& server, const std::shared_ptr<LoginUserInfo>& login, int32_t userId,
                   const std::string& url = {}, const std::string& token = {}) {
    const std::string accepted = token.empty() ? "tok-" + std::to_string(userId) : token;
    server.AcceptToken(accepted, userId);
    GameSettingsConfig settings = GameSettings::Config();
    settings.UrlWs = url.empty() ? server.WsUrl() : url;
    GameSettings::Override(settings);
    login->userId = userId;
    login->token = accepted;
    LoginHelper::SaveUserInfo(login);
}

// The connection wired as the game wires it: the server time from the server clock, channel pushes
// into the router, responses and sends through the request queue. Each full sync counts in syncAll.
inline void Wire(int& syncAll) {
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    TimeKit::SetupServerTimeGetter([] { return ServerClock::Now(); });
    router.Init();
    router.Subscribe("UserDataSyncAll", [&syncAll](const auto&) { ++syncAll; });
    channel.onPush = [&router](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
    channel.onResponse = [&sender](const ws_proto::Resp& r) { sender.OnResponse(r); };
    MessageSendOptions options;
    options.OnSend = [&channel](const std::string& bytes) { channel.Send(bytes).Forget(); };
    sender.SetOptions(options);
}

// Undoes Wire and SignIn: the server's handler off, the queue reset, the channel closed while
// settle() runs frames, the wiring and the stored login gone, the server clock reset.
inline void Unwire(sandbox::GameServer& server, const std::function<void()>& settle) {
    GameChannel& channel = GameChannel::Instance();
    server.SetEventHandler(nullptr);
    RequestSender::Instance().Reset();
    channel.Close();
    settle();
    channel.onPush = nullptr;
    channel.onResponse = nullptr;
    GameMessageRouter::Instance().Init();
    LoginHelper::DeleteUserInfo();
    ServerClock::Instance().Reset();
}

// Frames of `dt` engine seconds, each followed by the connection's queue and `pause` of wall time,
// until done; false after `seconds` of wall time.
inline bool PumpUntil(engine::Player& player, const std::function<bool()>& done, double seconds, float dt,
                      std::chrono::microseconds pause) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        player.Tick(dt);
        GameChannel::Instance().DispatchMessageQueue();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace sandbox_link

// What a fixture on the link holds: its frame loop, the server, the login, the configuration
// loader it replaced, the count of full syncs and the connection's singletons.
struct SandboxLinkParts {
    using LoginUserInfo = sandbox_link::LoginUserInfo;
    using LoginHelper = sandbox_link::LoginHelper;

    std::unique_ptr<engine::Player> player;
    sandbox::GameServer server;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    ConfigLoader::FileLoader savedLoader;
    int syncAll = 0;
    // The client's side of the connection.
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
};

struct SandboxGameLink : SandboxLinkParts {

    // The player `userId` with token "tok-<userId>", the packaged assets as configuration files.
    void Open(int32_t userId) {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        savedClock = engine::Time::ClockPtr();
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        sandbox_link::StartNetwork();
        savedLoader = ConfigLoader::AssetFileLoader;
        ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
        ConfigLoader::ClearCache();
        sandbox_link::SignIn(server, login, userId);
        GameData::Reset();
        sandbox_link::Wire(syncAll);
    }
    void Close() {
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
        ConfigLoader::AssetFileLoader = savedLoader;
        ConfigLoader::ClearCache();
        GameData::Reset();
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        player.reset();
        engine::Time::SetClock(savedClock);
    }
    void Connect() { channel.Connect(login); }
    // One frame of `dt` engine seconds, the connection's queue served, a millisecond of wall time.
    void Frame(float dt = 0.02f) {
        player->Tick(dt);
        channel.DispatchMessageQueue();
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
    }
    // Frames until `done`; false after `seconds` of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*player, done, seconds, 0.02f, std::chrono::microseconds(1000));
    }

    std::shared_ptr<engine::IClock> savedClock;
};
