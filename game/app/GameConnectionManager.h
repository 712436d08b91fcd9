#pragma once
// The one connection to the game server: opens the transport of the current endpoint (reliable
// UDP or WebSocket) with the login token and the client's identity, holds requests sent while it
// is not open and sends them in order once it opens, dispatches each received message by event
// name (global listener, push handlers, the awaiter of that name), offers awaited requests, and
// reports open, failure and close. Main thread only: transport events arrive through
// DispatchMessageQueue (WebSocket) and the engine's per-frame hand-over (KCP).
//
// Messages travel as std::shared_ptr<const T>; a null pointer is "nothing".
// Definitions: GameConnectionManager.cpp, instantiated there for the message types the game uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"
#include "game/app/ServerUrl.h"

namespace Vantor::Framework::Network::Ws {
class ConnClient;
class ConnConfig;
}  // namespace Vantor::Framework::Network::Ws
namespace engine {
class IClock;
}
namespace Vantor::Framework::Network::Kcp {
class KcpClient;
class KcpConfig;
}  // namespace Vantor::Framework::Network::Kcp

// What features may use of a game connection.
template <class T>
class IGameConnection {
public:
    using MsgPtr = std::shared_ptr<const T>;
    using Handler = std::function<void(const MsgPtr&)>;
    virtual ~IGameConnection() = default;
    virtual Vantor::Framework::Network::Ws::ConnClient* WsClient() const = 0;
    virtual engine::Task<MsgPtr> SendEvent(std::string eventName, const std::string& message,
                                           engine::CancellationToken cancellation, float timeout) = 0;
    // Returns the handler's id, the key of its removal.
    virtual uint64_t AddPushHandler(const std::string& eventName, Handler handler) = 0;
    virtual void RemovePushHandler(const std::string& eventName, uint64_t handlerId) = 0;
    virtual engine::Task<bool> WaitConnect() = 0;
    virtual void Close() = 0;
};

template <class T>
class GameConnectionManager : public IGameConnection<T> {
public:
    using MsgPtr = typename IGameConnection<T>::MsgPtr;
    using Handler = typename IGameConnection<T>::Handler;
    using Bytes = std::string;
    using ConnClient = Vantor::Framework::Network::Ws::ConnClient;
    using ConnConfig = Vantor::Framework::Network::Ws::ConnConfig;
    using KcpClient = Vantor::Framework::Network::Kcp::KcpClient;
    using KcpConfig = Vantor::Framework::Network::Kcp::KcpConfig;

    // Requests held while the transport is not open; beyond it the oldest is dropped.
    static inline size_t MaxPendingSends = 256;
    // The clock the KCP transport keeps its timers (ping, establish, resend) on; null: the
    // engine's clock. A run whose engine clock is stepped by hand keeps the link on real time.
    static inline std::shared_ptr<engine::IClock> TransportClock;

    GameConnectionManager();
    ~GameConnectionManager() override;
    GameConnectionManager(const GameConnectionManager&) = delete;
    GameConnectionManager& operator=(const GameConnectionManager&) = delete;

    ConnClient* WsClient() const override { return wsClient_.get(); }
    KcpClient* GetKcpClient() const { return kcpClient_.get(); }

    // Stores the token, reports "connect_server", selects the endpoint and connects. The list
    // must not be empty (ArgumentOutOfRangeException).
    virtual void Init(const std::string& analyticsParameter, const std::string& token,
                      const std::vector<ServerEndpoint>& endpoints, TransportKind preferred);
    void SelectEndpoint(const std::vector<ServerEndpoint>& endpoints, TransportKind kind);
    void SelectEndpointByKind(TransportKind kind);
    void Connect();
    void ConnectKcp();
    virtual void ConnectWebSocket();
    virtual std::shared_ptr<KcpConfig> CreateKcpConfig(const std::string& address, const std::string& token);
    virtual void SetupKcpReconnect(KcpConfig& config);
    virtual std::shared_ptr<ConnConfig> CreateConnConfig(const std::string& address, const std::string& token);
    virtual void SetupWebSocketReconnect(ConnConfig& config);

    bool IsConnected() const;
    void DispatchMessageQueue();
    virtual void SendBytes(const Bytes& bytes);
    engine::Task<MsgPtr> SendBytesAndAwait(std::string eventName, Bytes bytes, engine::CancellationToken cancellation,
                                           float timeout);
    // The next message dispatched under the name, or null on time-out (seconds of real time; 0 or
    // less: none), cancellation or Close. Callers awaiting one name share the message.
    engine::Task<MsgPtr> AwaitEvent(std::string eventName, engine::CancellationToken cancellation, float timeout);
    // True once open; false when the manager is closed first.
    engine::Task<bool> WaitConnect() override;
    engine::Task<bool> InsureConnect();
    engine::Task<void> Relaunch();
    uint64_t AddPushHandler(const std::string& eventName, Handler handler) override;
    void RemovePushHandler(const std::string& eventName, uint64_t handlerId) override;
    // Disables the manager for good: no reconnects; held sends dropped; awaiters get nothing.
    void Close() override;
    void Dispatch(const std::string& eventName, const MsgPtr& message);

    const std::string& Token() const { return token_; }
    const ServerEndpoint& CurrentEndpoint() const { return currentEndpoint_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool value) { enabled_ = value; }
    std::function<void()> onConnected;
    std::function<void()> onConnectFailed;
    std::function<void(const MsgPtr&)> onMessageReceived;
    const std::vector<Bytes>& pendingSends() const { return pendingSends_; }
    const std::vector<Bytes>& flushBuffer() const { return flushBuffer_; }

protected:
    virtual void OnMessage(const Bytes& bytes, TransportKind kind) = 0;
    virtual void OnOpen(TransportKind kind);
    virtual void OnTransportError(const std::string& text, TransportKind kind);
    virtual void OnTransportClosed(int code, TransportKind kind);

private:
    struct Waiter {
        uint64_t id;
        engine::CompletionSource<MsgPtr> source;
    };
    void Hold(const Bytes& bytes);
    void RetireClients();
    void CompleteWaiters(const std::string& eventName, const MsgPtr& message);

    std::string token_;
    std::vector<ServerEndpoint> endpoints_;
    ServerEndpoint currentEndpoint_;
    std::shared_ptr<KcpClient> kcpClient_;
    std::shared_ptr<ConnClient> wsClient_;
    std::vector<std::shared_ptr<KcpClient>> retiredKcp_;
    std::vector<std::shared_ptr<ConnClient>> retiredWs_;
    // Cleared when the current client is closed or replaced: its late events are dropped.
    std::shared_ptr<bool> clientLive_;
    bool enabled_ = false;
    bool connecting_ = false;
    std::vector<Bytes> pendingSends_;
    std::vector<Bytes> flushBuffer_;
    std::unordered_map<std::string, std::vector<std::pair<uint64_t, Handler>>> pushHandlers_;
    uint64_t nextHandlerId_ = 0;
    std::optional<engine::CancellationTokenSource> relaunchCancel_;
    std::optional<engine::CompletionSource<bool>> connectWaiter_;
    std::unordered_map<std::string, std::vector<Waiter>> pendingAwaits_;
    uint64_t nextWaiterId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
