// Definitions of GameConnectionManager<T>, instantiated here for the general message envelope that
// the game connection carries.
#include "game/app/GameConnectionManager.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/core/AssetVersion.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "game/app/GameSettings.h"
#include "network/client/AutoReconnectConfig.h"
#include "network/kcp/KcpClient.h"
#include "network/kcp/KcpConfig.h"
#include "network/kcp/KcpUtils.h"
#include "network/ws/ConnClient.h"
#include "network/ws/ConnConfig.h"
#include "platform/AnalyticsUtil.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/kcp.pb.h"

using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

template <class T>
GameConnectionManager<T>::GameConnectionManager() = default;

// The flags are cleared before the cancel, so that a relaunch or client callback that runs from
// here on finds them false and leaves the manager alone.
template <class T>
GameConnectionManager<T>::~GameConnectionManager() {
    *alive_ = false;
    if (clientLive_) *clientLive_ = false;
    if (relaunchCancel_) relaunchCancel_->Cancel();
}

template <class T>
void GameConnectionManager<T>::Init(const std::string& analyticsParameter, const std::string& token,
                                    const std::vector<ServerEndpoint>& endpoints, TransportKind preferred) {
    token_ = token;
    AnalyticsUtil::SendEvent("connect_server", analyticsParameter);
    SelectEndpoint(endpoints, preferred);
    // Both connect methods return at once while this is false, so it has to be set before Connect.
    // An empty endpoint list throws earlier and leaves the flag as it was.
    enabled_ = true;
    Connect();
}

template <class T>
void GameConnectionManager<T>::SelectEndpoint(const std::vector<ServerEndpoint>& endpoints, TransportKind kind) {
    endpoints_ = endpoints;
    SelectEndpointByKind(kind);
}

template <class T>
void GameConnectionManager<T>::SelectEndpointByKind(TransportKind kind) {
    if (endpoints_.empty()) throw engine::ArgumentOutOfRangeException("no game-server endpoint");
    auto it = std::find_if(endpoints_.begin(), endpoints_.end(), [kind](const ServerEndpoint& e) { return e.kind == kind; });
    // Without an endpoint of the wanted kind the first of the list is taken: asking for KCP with
    // only WebSocket endpoints listed gives the first WebSocket one.
    currentEndpoint_ = it != endpoints_.end() ? *it : endpoints_.front();
}

template <class T>
void GameConnectionManager<T>::Connect() {
    if (currentEndpoint_.kind == TransportKind::KCP)
        ConnectKcp();
    else
        ConnectWebSocket();
}

template <class T>
void GameConnectionManager<T>::RetireClients() {
    // Events of the clients closed here (their close callbacks included) never reach the manager.
    // A client dropped here may be the one whose callback is running: it is kept until the next
    // connect so that it is never destroyed inside its own callback.
    retiredKcp_.clear();
    retiredWs_.clear();
    // The flag turns false before the Close calls, which may run callbacks at once. Replacing it
    // alone would not do: a callback already running holds the old flag and must see it change.
    if (clientLive_) *clientLive_ = false;
    clientLive_ = std::make_shared<bool>(true);
    if (wsClient_) wsClient_->Close();
    if (kcpClient_) kcpClient_->Close();
}

template <class T>
void GameConnectionManager<T>::ConnectKcp() {
    if (!enabled_ || connecting_) return;
    // Closing the old client or opening the new one may call back into Connect; such a nested call
    // returns without effect. The flag is reset on the exception path too, or no later connect
    // would ever start.
    connecting_ = true;
    try {
        RetireClients();
        // SendBytes and IsConnected choose by which pointer is set, so the client of the other
        // transport is moved out of its member, which leaves that member null.
        if (wsClient_) retiredWs_.push_back(std::move(wsClient_));
        auto config = CreateKcpConfig(currentEndpoint_.address, token_);
        SetupKcpReconnect(*config);
        auto client = std::make_shared<KcpClient>(config, TransportClock);
        std::weak_ptr<bool> live = clientLive_;
        client->OnOpen = [this, live] {
            if (auto l = live.lock(); l && *l) OnOpen(TransportKind::KCP);
        };
        client->OnMessage = [this, live](const std::vector<uint8_t>& bytes) {
            if (auto l = live.lock(); l && *l) OnMessage(Bytes(bytes.begin(), bytes.end()), TransportKind::KCP);
        };
        // A closed KCP link falls back to WebSocket by itself. OnTransportClosed can be overridden
        // and may close the manager or replace the client, hence the second test of both flags
        // before a new connection is started.
        client->OnClose = [this, live](Vantor::Framework::Network::Kcp::KcpConnectErrorCode code, const std::string&) {
            auto l = live.lock();
            if (!l || !*l) return;
            OnTransportClosed(static_cast<int>(code), TransportKind::KCP);
            if (!enabled_ || !*l) return;
            SelectEndpointByKind(TransportKind::WebSocket);
            Connect();
        };
        client->OnError = [this, live](Vantor::Framework::Network::Kcp::KcpErrorCode code, const std::string& text) {
            if (auto l = live.lock(); l && *l)
                OnTransportError(std::to_string(static_cast<int>(code)) + "_" + text, TransportKind::KCP);
        };
        // Stored before Connect, so that a callback raised while connecting already finds this
        // client in the member.
        kcpClient_ = client;
        client->Connect();
    } catch (...) {
        connecting_ = false;
        throw;
    }
    connecting_ = false;
}

// The token and the client's identity travel as a serialized LoginInfo inside the transport's
// configuration. An address that can't be parsed or isn't absolute throws, which ConnectKcp passes
// on after it has already retired the earlier clients.
template <class T>
std::shared_ptr<typename GameConnectionManager<T>::KcpConfig> GameConnectionManager<T>::CreateKcpConfig(
    const std::string& address, const std::string& token) {
    auto uri = Vantor::Framework::Network::Kcp::KcpUtils::ToUri(address);
    if (!uri || !uri->IsAbsolute) throw engine::ArgumentException("not a KCP address");
    protocol::LoginInfo login;
    login.set_token(token);
    (*login.mutable_header())["appId"] = GameSettings::AppId();
    (*login.mutable_header())["Basic-Info"] = GameSettings::BasicInfo();
    std::string cookie = login.SerializeAsString();
    return KcpConfig::GameDefaults(uri->Host, uri->Port, std::vector<uint8_t>(cookie.begin(), cookie.end()));
}

// The action is tied to the manager's lifetime, not to the client's flag: once the manager is gone
// the weak pointer no longer locks and nothing is called.
template <class T>
void GameConnectionManager<T>::SetupKcpReconnect(KcpConfig& config) {
    auto reconnect = std::make_shared<Vantor::Framework::Network::Client::AutoReconnectConfig>();
    std::weak_ptr<bool> alive = alive_;
    reconnect->ReconnectFailAction = [this, alive] {
        if (auto a = alive.lock(); a && *a && onConnectFailed) onConnectFailed();
    };
    config.SetAutoReconnectConfig(reconnect);
}

template <class T>
void GameConnectionManager<T>::ConnectWebSocket() {
    if (!enabled_ || connecting_) return;
    connecting_ = true;
    try {
        RetireClients();
        // Needed above all after a KCP close: were the KCP client left in its member, SendBytes
        // would go on choosing it and never reach the WebSocket.
        if (kcpClient_) retiredKcp_.push_back(std::move(kcpClient_));
        auto config = CreateConnConfig(currentEndpoint_.address, token_);
        SetupWebSocketReconnect(*config);
        std::weak_ptr<bool> live = clientLive_;
        // Each callback gets its own copy of this test. It holds the flag weakly, so events of a
        // client whose flag was replaced or cleared are dropped.
        auto guard = [live] {
            auto l = live.lock();
            return l && *l;
        };
        wsClient_ = ConnClient::Conn(
            config,
            [this, guard](const std::string& bytes) {
                if (guard()) OnMessage(bytes, TransportKind::WebSocket);
            },
            [this, guard] {
                if (guard()) OnOpen(TransportKind::WebSocket);
            },
            [this, guard](int code) {
                if (guard()) OnTransportClosed(code, TransportKind::WebSocket);
            },
            [this, guard](const std::string& text) {
                if (guard()) OnTransportError(text, TransportKind::WebSocket);
            });
    } catch (...) {
        connecting_ = false;
        throw;
    }
    connecting_ = false;
}

template <class T>
std::shared_ptr<typename GameConnectionManager<T>::ConnConfig> GameConnectionManager<T>::CreateConnConfig(
    const std::string& address, const std::string& token) {
    auto config = std::make_shared<ConnConfig>();
    config->URL = address;
    Vantor::Framework::Network::Ws::ParamMap params;
    params.Set("token", token);
    params.Set("platformID", "1");
    params.Set("asv", std::to_string(engine::AssetVersion::Current()));
    // The group is sent only when one is set; the parameter is otherwise left out altogether, not
    // sent empty.
    if (std::string group = GameSettings::GameNacosGroup(); !group.empty()) params.Set("nacosGroup", group);
    config->Param = std::move(params);
    config->AppId = GameSettings::AppId();
    config->BasicInfo = GameSettings::BasicInfo();
    return config;
}

template <class T>
void GameConnectionManager<T>::SetupWebSocketReconnect(ConnConfig& config) {
    // A configuration without automatic reconnect has no final failure to hook into;
    // OnTransportError then reports the failure itself.
    if (!config.AutoReconnectConfig) return;
    std::weak_ptr<bool> alive = alive_;
    config.AutoReconnectConfig->ReconnectFailAction = [this, alive] {
        if (auto a = alive.lock(); a && *a && onConnectFailed) onConnectFailed();
    };
}

template <class T>
bool GameConnectionManager<T>::IsConnected() const {
    if (kcpClient_ && kcpClient_->State() == Vantor::Framework::Network::Kcp::KcpStates::Connected) return true;
    return wsClient_ && wsClient_->State() == Vantor::Framework::Network::Ws::ConnStates::Open;
}

template <class T>
void GameConnectionManager<T>::DispatchMessageQueue() {
    // Only the WebSocket client is pumped here. A handler run by this call may switch the
    // transport to KCP; the client then lives on in retiredWs_ until the next connect.
    if (wsClient_ && wsClient_->IsRunning()) wsClient_->DispatchMessageQueue();
}

template <class T>
void GameConnectionManager<T>::Hold(const Bytes& bytes) {
    // At the default of 256, the 257th request pushes out the first and the count stays at 256. A
    // limit of 0 lets the list grow without bound.
    if (MaxPendingSends > 0 && pendingSends_.size() >= MaxPendingSends) {
        engine::Log::Warning("game connection: " + std::to_string(pendingSends_.size()) +
                             " requests held while not open; the oldest is dropped");
        pendingSends_.erase(pendingSends_.begin());
    }
    pendingSends_.push_back(bytes);
}

// Tries the KCP client first and looks at the WebSocket only when there is none. A client that is
// not open is told to reconnect and the bytes are held for OnOpen; before any client exists they
// are dropped.
template <class T>
void GameConnectionManager<T>::SendBytes(const Bytes& bytes) {
    if (!kcpClient_ && !wsClient_) return;
    if (kcpClient_) {
        if (kcpClient_->State() != Vantor::Framework::Network::Kcp::KcpStates::Connected) {
            kcpClient_->ForceReconnect();
            Hold(bytes);
            return;
        }
        kcpClient_->SendData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return;
    }
    if (wsClient_->State() != Vantor::Framework::Network::Ws::ConnStates::Open) {
        wsClient_->ForceReconnect();
        Hold(bytes);
        return;
    }
    wsClient_->Send(bytes);
}

// The answer is matched by event name alone, so any message dispatched under that name completes
// the wait, whichever request caused it.
template <class T>
engine::Task<typename GameConnectionManager<T>::MsgPtr> GameConnectionManager<T>::SendBytesAndAwait(
    std::string eventName, Bytes bytes, engine::CancellationToken cancellation, float timeout) {
    SendBytes(bytes);
    co_return co_await AwaitEvent(std::move(eventName), std::move(cancellation), timeout);
}

template <class T>
engine::Task<typename GameConnectionManager<T>::MsgPtr> GameConnectionManager<T>::AwaitEvent(
    std::string eventName, engine::CancellationToken cancellation, float timeout) {
    const uint64_t id = ++nextWaiterId_;
    engine::CompletionSource<MsgPtr> source;
    // The message, the timer, the cancellation and Close all race to complete the same source.
    // TrySetResult lets the first one win and makes the others harmless.
    pendingAwaits_[eventName].push_back(Waiter{id, source});
    std::optional<engine::CancellationTokenSource> timer;
    engine::CancellationTokenRegistration onTimer, onCancel;
    if (timeout > 0) {
        timer.emplace();
        onTimer = timer->Token().Register([source]() mutable { source.TrySetResult(MsgPtr()); });
        timer->CancelAfter(timeout, engine::DelayType::Realtime);
    }
    onCancel = cancellation.Register([source]() mutable { source.TrySetResult(MsgPtr()); });
    MsgPtr result;
    try {
        result = co_await source.Task();
    } catch (const engine::OperationCanceledException&) {
    }
    onTimer.Dispose();
    onCancel.Dispose();
    if (timer) timer->Dispose();
    if (auto it = pendingAwaits_.find(eventName); it != pendingAwaits_.end()) {
        // A message or Close has already taken the whole list away; after a time-out or
        // cancellation the waiter must remove itself. It goes by id because others may wait under
        // the same name: if waiter 4 times out, waiter 5 stays.
        std::erase_if(it->second, [id](const Waiter& w) { return w.id == id; });
        if (it->second.empty()) pendingAwaits_.erase(it);
    }
    co_return result;
}

template <class T>
engine::Task<bool> GameConnectionManager<T>::WaitConnect() {
    if (IsConnected()) co_return true;
    if (!enabled_) co_return false;
    if (!connectWaiter_) connectWaiter_.emplace();
    // All callers share one source. The copy is needed because OnOpen and Close empty the member
    // before they complete it.
    engine::CompletionSource<bool> waiter = *connectWaiter_;
    try {
        co_return co_await waiter.Task();
    } catch (const engine::OperationCanceledException&) {
        co_return false;
    }
}

template <class T>
engine::Task<bool> GameConnectionManager<T>::InsureConnect() {
    if (!enabled_) co_return false;  // closed for good: no reconnect
    if (kcpClient_) {
        // The local pointer keeps the client alive through the wait, even if the member is
        // replaced meanwhile.
        auto client = kcpClient_;
        co_return co_await client->Reconnect(1, false);
    }
    if (wsClient_) {
        auto client = wsClient_;
        co_return co_await client->Reconnect(1, false);
    }
    co_return false;
}

// Connects at once when the internet is reachable, otherwise looks again after a second, and so on
// until it is reachable or the manager is closed. A new call cancels the delay of an earlier one,
// so only one retry chain runs.
template <class T>
engine::Task<void> GameConnectionManager<T>::Relaunch() {
    if (!enabled_) co_return;
    if (ServerUrl::IsInternetReachable()) {
        Connect();
        co_return;
    }
    if (relaunchCancel_) {
        relaunchCancel_->Cancel();
        relaunchCancel_->Dispose();
    }
    relaunchCancel_.emplace();
    engine::CancellationToken token = relaunchCancel_->Token();
    std::shared_ptr<bool> alive = alive_;
    try {
        co_await engine::Delay(1.0, engine::DelayType::Scaled, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // The manager may be destroyed during the delay. The local strong pointer keeps the flag
    // readable, and it is tested before any member is used.
    if (*alive && !token.IsCancellationRequested()) Relaunch().Forget();
}

template <class T>
uint64_t GameConnectionManager<T>::AddPushHandler(const std::string& eventName, Handler handler) {
    // One counter serves all event names and starts at 1, so ids never repeat across names and 0
    // is never handed out.
    const uint64_t id = ++nextHandlerId_;
    pushHandlers_[eventName].emplace_back(id, std::move(handler));
    return id;
}

template <class T>
void GameConnectionManager<T>::RemovePushHandler(const std::string& eventName, uint64_t handlerId) {
    auto it = pushHandlers_.find(eventName);
    if (it == pushHandlers_.end()) return;
    auto& chain = it->second;
    for (auto h = chain.rbegin(); h != chain.rend(); ++h)
        if (h->first == handlerId) {
            // The base of a reverse iterator lies one element further on, hence the step: for the
            // last of three handlers, base() is the end and next(h).base() is index 2. The erase
            // invalidates the iterators, so the loop ends here.
            chain.erase(std::next(h).base());
            return;
        }
}

template <class T>
void GameConnectionManager<T>::CompleteWaiters(const std::string& eventName, const MsgPtr& message) {
    auto it = pendingAwaits_.find(eventName);
    if (it == pendingAwaits_.end()) return;
    // The list leaves the map before anyone is completed. A resumed caller may await the same name
    // again at once; it then joins a new list and gets the next message, not this one.
    std::vector<Waiter> waiters = std::move(it->second);
    pendingAwaits_.erase(it);
    for (auto& w : waiters) w.source.TrySetResult(message);
}

template <class T>
void GameConnectionManager<T>::Close() {
    if (relaunchCancel_) {
        relaunchCancel_->Cancel();
        relaunchCancel_->Dispose();
        relaunchCancel_.reset();
    }
    // Turned off before the clients close and the waiters resume, so that nothing they run can
    // start a new connection or wait for one.
    enabled_ = false;
    pendingSends_.clear();
    flushBuffer_.clear();
    if (clientLive_) *clientLive_ = false;
    if (kcpClient_) kcpClient_->Close();
    if (wsClient_) wsClient_->Close();
    // Nothing will answer the waiters of this manager any more.
    auto awaits = std::move(pendingAwaits_);
    // A moved-from map has no specified content, so it is emptied explicitly before resumed
    // waiters can touch it.
    pendingAwaits_.clear();
    for (auto& [name, waiters] : awaits)
        for (auto& w : waiters) w.source.TrySetResult(MsgPtr());
    if (connectWaiter_) {
        auto waiter = std::move(*connectWaiter_);
        connectWaiter_.reset();
        waiter.TrySetResult(false);
    }
}

// The order is fixed: the global listener, then the push handlers in the order they were added,
// then the awaiters. A null message or an empty name reaches none of them.
template <class T>
void GameConnectionManager<T>::Dispatch(const std::string& eventName, const MsgPtr& message) {
    if (!message || eventName.empty()) return;
    if (onMessageReceived) onMessageReceived(message);
    if (auto it = pushHandlers_.find(eventName); it != pushHandlers_.end() && !it->second.empty()) {
        // Handlers run from a copy: one added during the loop first sees the next message, and one
        // removed during it is still called for this one.
        auto chain = it->second;  // a handler may change the chain
        for (auto& [id, handler] : chain)
            if (handler) handler(message);
    }
    CompleteWaiters(eventName, message);
}

template <class T>
void GameConnectionManager<T>::OnOpen(TransportKind) {
    AnalyticsUtil::SendEvent("connect_server_success");
    if (onConnected) onConnected();
    flushBuffer_.clear();
    // The held requests are taken out before sending, since SendBytes holds again whatever it
    // can't send. If the link drops after the first of three, the other two return to
    // pendingSends_ in order.
    flushBuffer_.swap(pendingSends_);
    std::vector<Bytes> flushing = std::move(flushBuffer_);
    flushBuffer_.clear();
    for (const auto& bytes : flushing) SendBytes(bytes);
    // Callers of WaitConnect resume last, after the held requests have been passed to SendBytes,
    // so their own sends come behind those.
    if (connectWaiter_) {
        auto waiter = std::move(*connectWaiter_);
        connectWaiter_.reset();
        waiter.TrySetResult(true);
    }
}

template <class T>
void GameConnectionManager<T>::OnTransportError(const std::string& text, TransportKind kind) {
    AnalyticsUtil::SendEvent("connect_server_fail", "ws_" + text);
    if (kind == TransportKind::KCP) {
        // With automatic reconnect configured a single error is not final; the reconnect's fail
        // action calls onConnectFailed once it gives up. Only without it is the failure reported
        // here.
        if (!kcpClient_ || kcpClient_->KcpConfig()->AutoReconnectConfig()) return;
    } else if (kind == TransportKind::WebSocket) {
        if (!wsClient_ || wsClient_->GetConnConfig()->AutoReconnectConfig) return;
    } else {
        return;
    }
    if (onConnectFailed) onConnectFailed();
}

// Only records the close. The switch to another transport is made by the KCP client's close
// callback.
template <class T>
void GameConnectionManager<T>::OnTransportClosed(int code, TransportKind kind) {
    AnalyticsUtil::SendEvent("close_connect", std::string(ToString(kind)) + "_" + std::to_string(code));
}

// The member definitions live in this .cpp, so every message type used elsewhere needs its own
// instantiation line here, or linking fails.
template class GameConnectionManager<ws_proto::GeneralMsgData>;
