#pragma once
// A homeland scene whose game connection goes to a sandbox game server over WebSocket or KCP (the
// test's parameter, "ws" or "kcp"), wired as the game wires it. A derived fixture sets the server
// up, then calls Link.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Clock.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "game/app/RequestSender.h"
#include "game/app/WsGameConnection.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "platform/account/LoginHelper.h"
#include "sandbox/game/GameServer.h"
#include "tests/game/SandboxGameLink.h"

namespace homeland_views_test {

class HomelandLinkTest : public HomelandSceneTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The stored player `userId` signed in to the server and the connection wired; each save of
    // the local user data counts in saves, and the warehouse always has room.
    void Link(int32_t userId) {
        // The frames step a manual clock (10 s at a time for the growth); the link's ping and
        // resend timers stay on real time, as the server's do.
        WsGameConnection::TransportClock = std::make_shared<engine::RealClock>();
        sandbox_link::SignIn(server, sandbox_link::LoginHelper::GetLoginUserInfo(), userId,
                             GetParam() == "kcp" ? server.KcpUrl() : server.WsUrl());
        GameData::Reset();
        sandbox_link::Wire(syncAll);
        LocalUserDataStore::AddAfterSave([this] { ++saves; });
        FarmGroupEntity::WarehouseHasRoom = [] { return true; };
    }
    void TearDown() override {
        FarmGroupEntity::WarehouseHasRoom = nullptr;
        if (game && game->Live()) game->Exit();
        WsGameConnection::TransportClock = nullptr;
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*frames, done, seconds, 1.0f / 60.0f, std::chrono::microseconds(2000));
    }

    sandbox::GameServer server;
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    int syncAll = 0;
    int saves = 0;
};

}  // namespace homeland_views_test
