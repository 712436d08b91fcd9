#pragma once
// The game-server connection that carries event requests: the connection manager over the
// general message envelope with the reliable push layer on top. Received frames are Resp
// envelopes; pushed messages come out of the reliable layer in order and are dispatched by event.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/app/GameConnectionManager.h"
#include "proto/general_proto_msg.pb.h"

namespace Social::WS {
class WsReliableMsgSdkImpl;
}
namespace Vantor::server_message_process::Core {
template <class T, class TReq, class TResp>
class ReliableMsg;
}

extern template class GameConnectionManager<ws_proto::GeneralMsgData>;

class WsGameConnection : public GameConnectionManager<ws_proto::GeneralMsgData> {
public:
    using ReliableLayer =
        Vantor::server_message_process::Core::ReliableMsg<ws_proto::GeneralMsgData, ws_proto::Req, ws_proto::Resp>;
    using RespPtr = std::shared_ptr<const ws_proto::Resp>;

    WsGameConnection();
    ~WsGameConnection() override;

    void Init(const std::string& userId, const std::string& token, const std::vector<ServerEndpoint>& endpoints,
              TransportKind kind) override;
    // Builds the reliable push layer over this connection (the end of Init), with the counters
    // of `userId` kept in the persistent data folder (none for an empty id).
    void SetUpReliableLayer(const std::string& userId = {});
    std::shared_ptr<ConnConfig> CreateConnConfig(const std::string& address, const std::string& token) override;
    void SendBytes(const Bytes& bytes) override;
    void SendReq(const ws_proto::Req& request);
    void SendEventNoWait(const std::string& eventName, const google::protobuf::MessageLite* message);
    engine::Task<MsgPtr> SendEvent(std::string eventName, const std::string& message,
                                   engine::CancellationToken cancellation, float timeout) override;
    void Close() override;

    ReliableLayer* reliableMsg() const { return reliableMsg_.get(); }
    std::function<void()> onConnectError;
    std::function<void(const RespPtr&)> onResp;
    std::function<void(int32_t)> onTopicFinish;

    // Frames that were not a Resp envelope (logged and dropped).
    uint64_t BadFrameCount() const { return badFrames_; }
    // The receive path of the transports (public for the fuzz target and benchmarks).
    void OnMessage(const Bytes& bytes, TransportKind kind) override;

protected:
    void OnOpen(TransportKind kind) override;
    void OnTransportError(const std::string& text, TransportKind kind) override;
    void OnTransportClosed(int code, TransportKind kind) override;

private:
    std::unique_ptr<ReliableLayer> reliableMsg_;
    std::string sendBuffer_;  // the reliable layer's request bytes, reused from send to send
    uint64_t badFrames_ = 0;
};
