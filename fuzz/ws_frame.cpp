// Received WebSocket frames as the game's connection service handles them: decoded as an
// envelope (lenient parse) and fed to the reliable message service. Any input must be rejected
// for itself or handled; the messages the service delivers stay, per topic, strictly in order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "proto/general_proto_msg.pb.h"
#include "network/reliable/WsReliableMsgSdkImpl.h"
#include "protocol/codec/MessageCodec.h"

namespace {

struct Harness {
    std::shared_ptr<Social::WS::WsReliableMsgSdkImpl> impl = std::make_shared<Social::WS::WsReliableMsgSdkImpl>();
    Social::WS::WsReliableMsg service{impl};
    size_t sent = 0;
    std::set<const ws_proto::GeneralMsgData*> listedElsewhere;

    Harness() {
        impl->SetSendMessage([this](const ws_proto::Req& req) {
            if (req.identifier() != 1001 && req.identifier() != 1002) __builtin_trap();
            ++sent;
        });
        service.callbackMsg = [this](const std::shared_ptr<const ws_proto::GeneralMsgData>& msg) {
            // A numbered message is delivered exactly as its topic's next one. A pulled message
            // counts for the topic it is listed under, whatever its own topic field says.
            if (msg->seqid() == 0 || listedElsewhere.count(msg.get())) return;
            if (uint32_t(service.GetTopic(msg->topic())->Local) != msg->seqid()) __builtin_trap();
        };
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    static std::unique_ptr<Harness> harness;
    static size_t inputs = 0;
    if (!harness || ++inputs % 500 == 0) harness = std::make_unique<Harness>();

    auto resp = std::make_shared<ws_proto::Resp>();
    std::string error;
    if (!protocol::ParseLenient(*resp, std::string_view(reinterpret_cast<const char*>(data), size), &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    harness->listedElsewhere.clear();
    if (resp->has_pullmsgbyseqlistresp())
        for (const auto& [topic, list] : resp->pullmsgbyseqlistresp().topicmsgdatalist())
            for (const auto& msg : list.msgdatalist())
                if (msg.topic() != topic) harness->listedElsewhere.insert(&msg);
    harness->service.OnReceivedData(resp);
    return 0;
}
