#pragma once
// The sandbox social service on a WebSocket: 127.0.0.1, an ephemeral port, the transport of
// WsServer. A handshake is accepted when its query carries a known "token", "platformID",
// "nacosGroup", and it has the "appId" header and a Basic-Info cookie; else 403.
#include <cstdint>
#include <memory>
#include <string>

#include "sandbox/social/SocialServer.h"
#include "sandbox/ws/WsServer.h"

namespace sandbox {

class SocialWsServer {
public:
    SocialWsServer();
    ~SocialWsServer();

    SocialServer& Service() { return *service_; }
    WsServer& Transport() { return transport_; }
    std::string Url() const { return transport_.Url("/ws"); }

private:
    std::shared_ptr<SocialServer> service_ = std::make_shared<SocialServer>();
    WsServer transport_;
};

}  // namespace sandbox
