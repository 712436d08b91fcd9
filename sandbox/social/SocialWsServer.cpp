/*
 * Connects a WsServer to a SocialServer through three hooks: accept opens a service connection,
 * frame forwards bytes to it and closed ends it. Answers travel back through the sink given to
 * Open, which posts them to the transport. The two sides number their connections separately, and
 * a map shared by the hooks translates between them.
 */
#include "sandbox/social/SocialWsServer.h"

#include <map>
#include <mutex>

#include "engine/web/UrlEncoding.h"

namespace sandbox {

namespace {

// The first piece with the key wins. "token=" yields an empty value, while "token" without '=' is
// skipped and counts as absent.
std::optional<std::string> QueryValue(const std::string& query, const std::string& key) {
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        std::string piece = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = piece.find('=');
        if (eq != std::string::npos && engine::Url::Unescape(piece.substr(0, eq)) == key)
            return engine::Url::Unescape(piece.substr(eq + 1));
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return std::nullopt;
}

// WsServer stores header names in lower case, so `lower` must be given that way.
std::optional<std::string> HeaderValue(const WsServer::Connection& c, const std::string& lower) {
    for (const auto& [name, value] : c.headers)
        if (name == lower) return value;
    return std::nullopt;
}

}  // namespace

SocialWsServer::SocialWsServer(uint16_t port) : transport_(port) {
    service_->OnOpened = [this](const std::string& user) {
        if (!loginSyncs_) return;
        friends_.LoginSyncs(user);
        groups_.PushSync(user);
    };
    // Transport connection id -> service connection id; I/O thread only.
    auto ids = std::make_shared<std::map<uint64_t, uint64_t>>();
    std::weak_ptr<SocialServer> weak = service_;
    // A bare pointer is enough: transport_ is the last member, so it is destroyed first and joins
    // its I/O thread while the service, groups and friends still exist.
    WsServer* transport = &transport_;
    WsServer::Service hooks;
    hooks.accept = [weak, ids, transport](const WsServer::Connection& c) {
        auto service = weak.lock();
        if (!service) return false;
        std::string query = c.Query();
        SocialServer::Handshake h;
        h.token = QueryValue(query, "token").value_or("");
        h.platformID = QueryValue(query, "platformID");
        h.nacosGroup = QueryValue(query, "nacosGroup");
        h.appId = HeaderValue(c, "appid");
        h.cookie = HeaderValue(c, "cookie");
        uint64_t transportId = c.id;
        // Open already pushes the bounds through this sink, before the handshake is finished.
        // SendTo only posts, so the frame is handled once the session is listed and then waits in
        // its queue.
        uint64_t id = service->Open(h, [transport, transportId](const std::string& bytes) {
            transport->SendTo(transportId, bytes);
        });
        // False makes the transport answer 403, and no id is mapped.
        if (id == 0) return false;
        (*ids)[transportId] = id;
        return true;
    };
    hooks.frame = [weak, ids](uint64_t transportId, const std::string& frame) {
        auto service = weak.lock();
        auto it = ids->find(transportId);
        if (service && it != ids->end()) service->OnFrame(it->second, frame);
    };
    hooks.closed = [weak, ids](uint64_t transportId) {
        auto service = weak.lock();
        auto it = ids->find(transportId);
        if (it == ids->end()) return;
        if (service) service->Close(it->second);
        ids->erase(it);
    };
    transport_.SetService(std::move(hooks));
}

SocialWsServer::~SocialWsServer() = default;

}  // namespace sandbox
