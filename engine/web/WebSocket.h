#pragma once
// A WebSocket client (RFC 6455, "ws" and "wss" URLs) on Boost.Beast. Network I/O runs on a thread of the
// object's own; received messages are only queued there and handed to OnMessage, in arrival
// order, by DispatchMessageQueue on the main thread. Open, error, close and close-failed
// events are raised on the main thread (at the next frame), in the order they happened;
// DispatchMessageQueue hands over nothing before OnOpen was raised.
//
// - Connect starts the attempt and returns at once: OnOpen on success; on failure OnError with
//   the failure's message, then OnClose(1006).
// - An open connection that ends raises OnError with the close code's name unless the code is
//   1000, then OnClose with the code (1006 after a transport failure). A close status outside
//   the known table is reported as 1004 "Undefined".
// - Send queues one binary message; messages leave in order and never interleave. Buffers of
//   written messages are reused, so steady sending allocates nothing on the calling thread.
// - DispatchMessageQueue called again from inside a handler returns at once.
// - Close performs the closing handshake with 1000 when open (then OnClose(1000)); a failure
//   raises OnCloseFailed "CloseAsync@1000@<message>". Close while connecting abandons the
//   attempt (OnClose(1006)).
// - Keep-alive: pings every interval while idle; no answer for two intervals ends the
//   connection (1006). Incoming messages above the size limit end it with 1009.
// - Received messages wait for DispatchMessageQueue in a backlog bounded by bytes: the message
//   that takes it over the bound is still queued, then reading stops and the connection closes
//   (close frame 1008) with OnError "receive backlog over <n> bytes..." and OnClose(1008), so
//   the owner's reconnect path takes over. Messages queued before stay deliverable.
// - wss: TLS 1.2 or later; the server's certificate must chain to a trusted CA (the system's
//   default CA paths plus any extra CA set here) and name the URL's host (DNS name or IP
//   address); SNI carries a DNS host name. A failed check is an ordinary connect failure.
// Everything but the I/O thread's own work belongs to the main thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/WeakPtr.h"

namespace engine {

enum class WebSocketState { Connecting, Open, Closing, Closed };

// The RFC 6455 name of a close code ("Normal", "Abnormal", ...); "Undefined" for others.
const char* WebSocketCloseCodeName(int code);
// The code itself when it is in the table, else 1004.
int NormalizeWebSocketCloseCode(int code);

class WebSocket {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    static constexpr size_t kDefaultMaxMessageBytes = 16u << 20;
    static constexpr size_t kDefaultMaxQueuedBytes = 64u << 20;

    WebSocket(std::string url, Headers headers);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Before Connect. Zero: no keep-alive pings.
    void SetKeepAliveInterval(std::chrono::milliseconds interval) { keepAlive_ = interval; }
    void SetMaxMessageBytes(size_t bytes) { maxMessageBytes_ = bytes; }
    // Before Connect: the bound of the receive backlog, in message bytes.
    void SetMaxQueuedBytes(size_t bytes) { maxQueuedBytes_ = bytes; }
    // Before Connect; wss only. CA certificates trusted in addition to the system's: a PEM file,
    // and PEM text (one or more certificates). An unreadable one fails the connect.
    void SetExtraCaFile(std::string path) { extraCaFile_ = std::move(path); }
    void SetExtraCaPem(std::string pem) { extraCaPem_ = std::move(pem); }

    std::function<void()> OnOpen;
    std::function<void(const std::string&)> OnMessage;
    std::function<void(const std::string&)> OnError;
    std::function<void(int)> OnClose;
    std::function<void(const std::string&)> OnCloseFailed;

    void Connect();
    void Send(std::string_view bytes);
    void Close();
    void DispatchMessageQueue();

    WebSocketState State() const;
    const std::string& Url() const { return url_; }
    size_t QueuedMessageCount() const;

    struct Impl;

private:
    void Raise(std::function<void()> call);
    std::string MakeTlsContext();  // the failure's message, empty on success

    std::string url_;
    Headers headers_;
    std::chrono::milliseconds keepAlive_{0};
    size_t maxMessageBytes_ = kDefaultMaxMessageBytes;
    size_t maxQueuedBytes_ = kDefaultMaxQueuedBytes;
    std::string extraCaFile_, extraCaPem_;
    std::shared_ptr<Impl> impl_;
    std::vector<std::string> delivering_;  // the batch DispatchMessageQueue is handing over
    bool dispatching_ = false;
    WeakPtrFactory<WebSocket> weak_{this};
};

}  // namespace engine
