#pragma once
// One WebSocket connection kept for an owner: address built from the configuration, two
// identifying headers, received binary messages handed over inside DispatchMessageQueue (which
// the owner calls once per frame), a small state machine, reconnect loops, automatic
// reconnection, request/reply matching by event name and an in-order resend queue. Every
// operation, callback and state change happens on the main thread; waits count scaled game time.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "engine/base/WeakPtr.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"
#include "engine/web/WebSocket.h"
#include "network/client/AutoReconnect.h"
#include "network/client/BaseClient.h"
#include "network/ws/ConnConfig.h"

namespace Vantor::Framework::Network::Ws {

enum class ConnStates : int32_t {
    None = 0,
    Connecting = 1,
    Open = 2,
    Closing = 3,
    Closed = 4,
    Reconnecting = 5,
    MuteReconnecting = 6,
};
const char* ToString(ConnStates state);

class ConnClient : public Client::BaseClient {
public:
    using MessageCallback = std::function<void(const std::string&)>;
    using OpenCallback = std::function<void()>;
    using CloseCallback = std::function<void(int)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // A new client that is already connecting. Fails (AddParams) for an absent URL or a URL whose
    // query names a key twice.
    static std::shared_ptr<ConnClient> Conn(std::shared_ptr<ConnConfig> connConfig, MessageCallback onMessageCallback,
                                            OpenCallback onConned, CloseCallback onClosed, ErrorCallback onError);
    ~ConnClient() override;
    ConnClient(const ConnClient&) = delete;
    ConnClient& operator=(const ConnClient&) = delete;

    // Subscribers are told when the WebSocket client fails to complete a close.
    engine::Event<std::string> OnCloseFailed;

    ConnStates State() const { return state_; }
    bool HasReconnectedTag() const { return hasReconnectedTag_; }
    const std::shared_ptr<ConnConfig>& GetConnConfig() const { return connConfig_; }
    engine::WebSocket* Websocket() const { return websocket_.get(); }
    Client::AutoReconnect* GetAutoReconnect() const { return autoReconnect_.get(); }

    // One binary message when Open; otherwise a warning and the message is dropped.
    void Send(const std::string& buffer);
    // Sends and waits up to `timeout` seconds for the reply registered under `evt`.
    engine::Task<std::optional<std::string>> AwaitSend(std::string evt, std::string buffer, float timeout = 5.0f);
    // Completes the waiter registered under `evt`, if any.
    void PushAwait(const std::string& evt, const std::string& bytes);
    void DispatchMessageQueue();
    // Manual, final close.
    void Close();
    // Detaches the client's handlers from the current WebSocket client object.
    void Disable();
    engine::Task<bool> Reconnect(int32_t maxRetryTimes, bool mute);
    engine::Task<bool> ReconnectImmediately(bool mute);
    void ForceReconnect();
    bool IsAutoReconnecting() const { return autoReconnect_ && autoReconnect_->IsReconnecting(); }
    bool Reconnecting() const { return state_ == ConnStates::Reconnecting || state_ == ConnStates::MuteReconnecting; }
    bool IsRunning() const { return state_ == ConnStates::Connecting || state_ == ConnStates::Open; }

    bool IsConnectingOrConnected() override;
    void SetReconnectUrl(const std::string& reconnectUrl) override;
    void AutoReconnect() override;

    // Waiters registered by AwaitSend on the current attempt (tests and diagnostics).
    size_t PendingAwaitCount() const { return awaitEvents_ ? awaitEvents_->size() : 0; }

private:
    struct Waiter {
        uint64_t id;
        engine::CompletionSource<std::string> source;
    };
    using AwaitMap = std::vector<std::pair<std::string, Waiter>>;

    ConnClient() = default;
    void Open(MessageCallback onMessageCallback, OpenCallback onConned, CloseCallback onClosed, ErrorCallback onError);
    engine::Task<void> OpenAsync(std::string url);
    void SetupAutoReconnect();
    void OnOpen();
    void OnMessage(const std::string& bytes);
    void OnClosed(int code);
    void OnError(const std::string& error);
    engine::Task<void> OnReconnect(bool mute);
    void CloseFailedEvent(const std::string& text);
    void RetireWebsocket();
    static Waiter* FindWaiter(AwaitMap& map, const std::string& evt);

    ConnStates state_ = ConnStates::None;
    bool hasReconnectedTag_ = false;
    std::shared_ptr<ConnConfig> connConfig_;
    std::optional<engine::CancellationTokenSource> tokenSource_;
    engine::CancellationToken cancelToken_;
    std::unique_ptr<engine::WebSocket> websocket_;
    std::optional<engine::CompletionSource<bool>> attempt_;
    std::vector<std::unique_ptr<engine::WebSocket>> retired_;
    MessageCallback onMessageCallback_;
    OpenCallback onConned_;
    CloseCallback onClosed_;
    ErrorCallback onError_;
    std::shared_ptr<AwaitMap> awaitEvents_;
    uint64_t nextWaiterId_ = 0;
    std::unique_ptr<Client::AutoReconnect> autoReconnect_;
    // Handlers of the current websocket report through `handlers_`: detaching them invalidates it.
    engine::WeakPtrFactory<ConnClient> handlers_{this};
    engine::WeakPtrFactory<ConnClient> weak_{this};
};

// A small in-order resend queue over a ConnClient: messages with an id are kept until
// acknowledged in order; the owner decides when to resend.
class ReliableSender {
public:
    std::shared_ptr<ConnClient> Client;

    // Each read returns the next id (the first is 1).
    int32_t IncrId() { return ++msgId_; }
    void Send(int64_t id, const std::string& buffer);
    void OnAck(int64_t id);
    void Resend();
    size_t PendingCount() const { return msgIdQueue_.size(); }

private:
    std::deque<int64_t> msgIdQueue_;
    std::deque<std::string> msgQueue_;
    int32_t msgId_ = 0;
};

}  // namespace Vantor::Framework::Network::Ws
