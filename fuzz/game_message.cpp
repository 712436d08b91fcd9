// Frames from the game server: bytes into the game connection's receive path, through the reliable
// layer and the message router, onto a fixture record. Every frame is applied, logged or refused
// alone; nothing crashes, and the router keeps routing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Log.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/WsGameConnection.h"
#include "model/UserData.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace {

struct Fixture {
    Fixture() {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        router.Init();
        router.SetTarget(user);
        router.Subscribe("probe", [this](const ws_proto::GeneralMsgData&) { ++probes; });
        connection.SetUpReliableLayer();
        connection.onMessageReceived = [this](const std::shared_ptr<const ws_proto::GeneralMsgData>& m) {
            if (m) router.OnMessage(*m);
        };
    }
    std::shared_ptr<Core::Model::Base::UserData> user = std::make_shared<Core::Model::Base::UserData>();
    GameMessageRouter router;
    WsGameConnection connection;
    int probes = 0;
};

std::string ProbeFrame() {
    ws_proto::Resp resp;
    resp.set_identifier(2001);
    resp.mutable_pushdata()->set_event("probe");
    return resp.SerializeAsString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    static const std::string probe = ProbeFrame();
    fixture.connection.OnMessage(std::string(reinterpret_cast<const char*>(data), size), TransportKind::WebSocket);
    const int before = fixture.probes;
    fixture.connection.OnMessage(probe, TransportKind::WebSocket);
    if (fixture.probes != before + 1) std::abort();  // a bad frame must not stop later frames
    return 0;
}
