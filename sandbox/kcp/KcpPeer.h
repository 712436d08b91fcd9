#pragma once
// A local KCP server for tests and the main job: one UDP socket on 127.0.0.1 (ephemeral port by
// default) and one KCP engine per client conversation, adopting the client's conversation id. It
// speaks the session protocol: op 2 for op 1, pong for ping, data messages echoed or handed to
// a handler. On command it drops, delays, reorders or duplicates datagrams, or goes silent.
// All engine work runs on the peer's own I/O thread; the public calls are thread-safe.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class IClock;
}

namespace sandbox {

class KcpPeer {
public:
    struct Faults {
        double dropRate = 0;       // chance a datagram (either direction) is lost
        double duplicateRate = 0;  // chance a datagram is delivered twice
        uint32_t delayMs = 0;      // added to every datagram
        uint32_t jitterMs = 0;     // extra random delay up to this: reorders datagrams
        bool silent = false;       // receive nothing and send nothing
    };

    struct SessionPacket {
        uint32_t conv;
        std::vector<uint8_t> header;
        std::vector<uint8_t> cookie;
    };

    struct DataMessage {
        uint32_t conv;
        std::vector<uint8_t> header;
        std::vector<uint8_t> body;
    };

    // Called on the peer's thread for each data message when set; the echo is then off and the
    // handler answers through Send.
    using DataHandler = std::function<void(KcpPeer& peer, const DataMessage& message)>;

    // Listens on host:port (port 0: an ephemeral one). The engines run on `clock` (none: the
    // engine's time source).
    explicit KcpPeer(std::string host = "127.0.0.1", uint16_t port = 0, uint32_t headerSize = 3,
                     std::shared_ptr<engine::IClock> clock = nullptr);
    ~KcpPeer();
    KcpPeer(const KcpPeer&) = delete;
    KcpPeer& operator=(const KcpPeer&) = delete;

    uint16_t Port() const { return port_; }
    const std::string& Host() const { return host_; }
    std::string Url() const;  // "kcp://host:port"

    void SetFaults(const Faults& faults);
    void SetSilent(bool silent);
    // Whether op 1 is answered with op 2 (on by default), and with what body.
    void SetAnswerSessions(bool answer, std::vector<uint8_t> ackBody = {});
    void SetAnswerPings(bool answer);
    void SetDataHandler(DataHandler handler);
    // Called on the peer's thread for each session packet (op 1) when set: false refuses the
    // session (no answer); true answers it as usual.
    using SessionHandler = std::function<bool(KcpPeer& peer, const SessionPacket& packet)>;
    void SetSessionHandler(SessionHandler handler);
    // Sends a data message (op 3, zero header) to the conversation `conv`.
    void Send(uint32_t conv, std::vector<uint8_t> body);
    // Sends raw session bytes (op code, header and body as given) to `conv`.
    void SendRaw(uint32_t conv, std::vector<uint8_t> message);
    // Sends a KCP message of no bytes to `conv`, as peers may.
    void SendEmpty(uint32_t conv);
    // Ends the session of `conv` alone: its engine is dropped and its datagrams are ignored from
    // then on (the session has no close message: the client sees silence and times out; its
    // reconnect opens a new conversation). Other conversations go on.
    void EndSession(uint32_t conv);

    // Observations.
    std::vector<SessionPacket> Sessions() const;
    std::vector<DataMessage> Messages() const;
    std::vector<uint32_t> Conversations() const;  // in order of first appearance
    int Pings() const;
    int DatagramsReceived() const;
    void ClearObservations();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string host_;
    uint16_t port_ = 0;
};

}  // namespace sandbox
