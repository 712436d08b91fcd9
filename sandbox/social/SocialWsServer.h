#pragma once
// The sandbox social service on a WebSocket: 127.0.0.1, an ephemeral port, the transport of
// WsServer. A handshake is accepted when its query carries a known "token", "platformID",
// "nacosGroup", and it has the "appId" header and a Basic-Info cookie; else 403. With login syncs on
// (the main job's setting) each login gets its user, friend, online-state and group syncs.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "sandbox/social/SocialFriends.h"
#include "sandbox/social/SocialGroups.h"
#include "sandbox/social/SocialServer.h"
#include "sandbox/ws/WsServer.h"

namespace sandbox {

class SocialWsServer {
public:
    // `port` 0 takes an ephemeral one.
    explicit SocialWsServer(uint16_t port = 0);
    ~SocialWsServer();

    SocialServer& Service() { return *service_; }
    SocialGroups& Groups() { return groups_; }
    SocialFriends& Friends() { return friends_; }
    void EnableLoginSyncs(bool on) { loginSyncs_ = on; }
    WsServer& Transport() { return transport_; }
    std::string Url() const { return transport_.Url("/ws"); }

private:
    std::shared_ptr<SocialServer> service_ = std::make_shared<SocialServer>();
    SocialGroups groups_{*service_};
    SocialFriends friends_{*service_};
    std::atomic<bool> loginSyncs_{false};
    WsServer transport_;
};

}  // namespace sandbox
