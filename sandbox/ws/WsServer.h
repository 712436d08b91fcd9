#pragma once
// A local WebSocket server for tests and the main job, on 127.0.0.1 with an ephemeral port and
// an I/O thread of its own. It records each handshake (target and headers), can require header
// and query values (a mismatch is refused with 403), closes every connection with a chosen code
// or drops their TCP connections, and speaks the general message envelope over binary frames:
//   1003 event requests are answered by a pushed message (2001, seqId 0) with the same event,
//        the request's data and errCode 1;
//   Push numbers messages per topic (1, 2, 3...) and keeps them; PushBatch can shuffle them
//        within windows and leave some unsent;
//   1001 max-and-min requests are answered with each topic's highest id and its minimum;
//   1002 pull requests are answered with the kept messages asked for (or needSync when set).
// Frames that are not an envelope are counted and ignored. Public calls are thread-safe.
// With a TLS identity it speaks wss only (TLS 1.2+, the given certificate chain and key).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace sandbox {

class WsServer {
public:
    struct Connection {
        uint64_t id = 0;
        std::string target;  // path and query as sent
        std::vector<std::pair<std::string, std::string>> headers;  // lower-case names
        bool accepted = false;
        std::string serverName;  // TLS SNI host name, if any
        std::string Header(const std::string& lowerName) const;
        std::string Query() const;
    };

    // Certificate (leaf first, then any intermediates) and its private key, PEM.
    struct TlsIdentity {
        std::string certificateChainPem;
        std::string privateKeyPem;
    };

    // `port` 0 takes an ephemeral one.
    explicit WsServer(uint16_t port = 0);
    // Throws engine::ArgumentException when the certificate or key cannot be used.
    explicit WsServer(const TlsIdentity& tls);
    ~WsServer();
    WsServer(const WsServer&) = delete;
    WsServer& operator=(const WsServer&) = delete;

    uint16_t Port() const { return port_; }
    // "ws://" or, with TLS, "wss://" 127.0.0.1 and the port.
    std::string Url(const std::string& path = "/ws") const;

    // Handshakes must carry these values (header names compare case-insensitively).
    void RequireHeader(const std::string& name, const std::string& value);
    void RequireQuery(const std::string& key, const std::string& value);

    std::vector<Connection> Connections() const;  // every handshake, refused ones too
    size_t OpenCount() const;

    void CloseAll(uint16_t code);
    void DropAll();
    // Down: stops listening (connections are refused) and drops every connection. Up: listens
    // again on the same port. Both have taken effect when they return.
    void Stop();
    void Restart();
    void SendRaw(const std::string& bytes);
    void Send(const ws_proto::Resp& resp);

    // A service in place of the general envelope (the social service): it decides each
    // handshake that passed the required values and takes every frame. Called on the I/O thread.
    struct Service {
        std::function<bool(const Connection&)> accept;  // false: refused with 403
        std::function<void(uint64_t id)> opened;
        std::function<void(uint64_t id, const std::string& frame)> frame;
        std::function<void(uint64_t id)> closed;
    };
    void SetService(Service service);
    // One binary frame to one connection.
    void SendTo(uint64_t id, const std::string& bytes);

    void SetAnswerEvents(bool answer);
    // Answers 1003 event requests whose event starts with `prefix` (instead of the echo): the
    // pushed message's errCode and data, or nullopt for no answer. Called on the I/O thread.
    using EventHandler = std::function<std::optional<std::pair<int32_t, std::string>>(const std::string& event,
                                                                                        const std::string& data)>;
    void SetEventHandler(const std::string& prefix, EventHandler handler);
    // Numbers a message of the topic and keeps it; sends it when `send`. Returns its id.
    uint32_t Push(int32_t topic, const std::string& event, const std::string& data = {}, bool send = true);
    // `count` messages of the topic, sent shuffled within windows of `window` (0: in order);
    // ids in `unsent` are kept but not sent.
    void PushBatch(int32_t topic, uint32_t count, uint32_t window, uint32_t seed, const std::set<uint32_t>& unsent = {});
    void SetMinSeq(int32_t topic, uint32_t minSeq);
    void SetNeedSync(int32_t topic, uint32_t lastSeqId);
    uint32_t MaxSeq(int32_t topic) const;

    std::vector<ws_proto::Req> Received() const;
    size_t ReceivedCount() const;
    size_t BadFrameCount() const;

    // Hooks of a game logic on top (called on the server's I/O thread). The envelope hook sees
    // every decoded Req first; true means it answered and the built-in answers are skipped.
    using EnvelopeHook = std::function<bool(uint64_t connectionId, const ws_proto::Req& req)>;
    using OpenHook = std::function<void(const Connection& connection)>;
    using CloseHook = std::function<void(uint64_t connectionId)>;
    void SetEnvelopeHook(EnvelopeHook hook);
    void SetOpenHook(OpenHook hook);
    void SetCloseHook(CloseHook hook);
    void CloseConnection(uint64_t connectionId, uint16_t code);
    void DropConnection(uint64_t connectionId);

    struct Impl;

private:
    void Listen(uint16_t port);

    std::shared_ptr<Impl> impl_;
    uint16_t port_ = 0;
    bool tls_ = false;
};

}  // namespace sandbox
