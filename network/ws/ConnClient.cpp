/*
 * Runs one WebSocket connection as a series of attempts sharing one state. Conn and both reconnect
 * calls end in OpenAsync, which retires the previous socket, builds a new one and waits until it
 * opens, closes or fails. While attached, the socket's handlers set the state before completing
 * the attempt, so a reconnect loop can judge success by the state alone. DispatchMessageQueue must
 * run regularly to deliver events, and outside the handlers, because it destroys retired sockets.
 * ReliableSender adds a resend queue on top of Send.
 */
#include "network/ws/ConnClient.h"

#include <exception>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/tasks/Combinators.h"
#include "engine/tasks/Waits.h"
#include "network/ws/ConnExtension.h"

namespace Vantor::Framework::Network::Ws {

const char* ToString(ConnStates state) {
    switch (state) {
        case ConnStates::None: return "None";
        case ConnStates::Connecting: return "Connecting";
        case ConnStates::Open: return "Open";
        case ConnStates::Closing: return "Closing";
        case ConnStates::Closed: return "Closed";
        case ConnStates::Reconnecting: return "Reconnecting";
        case ConnStates::MuteReconnecting: return "MuteReconnecting";
    }
    return "None";
}

std::shared_ptr<ConnClient> ConnClient::Conn(std::shared_ptr<ConnConfig> connConfig, MessageCallback onMessageCallback,
                                             OpenCallback onConned, CloseCallback onClosed, ErrorCallback onError) {
    if (!connConfig) throw engine::ArgumentNullException("Value cannot be null. (Parameter 'connConfig')");
    std::shared_ptr<ConnClient> client(new ConnClient());
    client->connConfig_ = std::move(connConfig);
    client->tokenSource_.emplace();
    client->cancelToken_ = client->tokenSource_->Token();
    client->state_ = ConnStates::Connecting;
    client->Open(std::move(onMessageCallback), std::move(onConned), std::move(onClosed), std::move(onError));
    client->SetupAutoReconnect();
    return client;
}

ConnClient::~ConnClient() {
    // Revoked first: completing the attempt may resume Reconnect or ReconnectImmediately, which
    // then find self gone and return false without touching members.
    weak_.Revoke();
    handlers_.Revoke();
    // An open attempt still waiting ends now: its coroutine holds a copy of the attempt's source,
    // so nothing else would ever end it and its frame would be lost.
    if (attempt_) attempt_->TrySetResult(false);
    autoReconnect_.reset();
    if (tokenSource_) tokenSource_->Cancel();
}

void ConnClient::Open(MessageCallback onMessageCallback, OpenCallback onConned, CloseCallback onClosed,
                      ErrorCallback onError) {
    // Built here and not in the coroutine, so a bad address throws straight to the caller of Conn.
    std::string url = ConnExtension::AddParams(connConfig_->URL, connConfig_->Param);
    onMessageCallback_ = std::move(onMessageCallback);
    onConned_ = std::move(onConned);
    onClosed_ = std::move(onClosed);
    onError_ = std::move(onError);
    hasReconnectedTag_ = false;
    OpenAsync(std::move(url)).Forget();
}

void ConnClient::SetupAutoReconnect() {
    if (connConfig_->AutoReconnectConfig)
        autoReconnect_ = std::make_unique<Client::AutoReconnect>(this, connConfig_->AutoReconnectConfig);
}

void ConnClient::RetireWebsocket() {
    if (!websocket_) return;
    // Detached before Close, so the old socket cannot change the state of the next attempt. The
    // old attempt is completed by hand because DispatchMessageQueue no longer serves a retired
    // socket.
    handlers_.InvalidateWeakPtrs();
    if (attempt_) attempt_->TrySetResult(false);
    websocket_->Close();
    // Not destroyed here: we may be inside one of its handlers. DispatchMessageQueue drops it.
    retired_.push_back(std::move(websocket_));
}

engine::Task<void> ConnClient::OpenAsync(std::string url) {
    // Each attempt gets its own waiter map. AwaitSend calls still waiting hold the old one, which
    // PushAwait no longer sees, so they time out with no value.
    awaitEvents_ = std::make_shared<AwaitMap>();
    RetireWebsocket();

    engine::WebSocket::Headers headers;
    headers.emplace_back("Cookie", "Basic-Info=" + connConfig_->BasicInfo.value_or(""));
    if (connConfig_->AppId) headers.emplace_back("appId", *connConfig_->AppId);
    websocket_ = std::make_unique<engine::WebSocket>(url, std::move(headers));
    websocket_->SetKeepAliveInterval(std::chrono::milliseconds(std::max(0, connConfig_->PingInterval)));
    websocket_->SetMaxQueuedBytes(connConfig_->MaxReceiveBacklogBytes);

    engine::CompletionSource<bool> attempt;
    // The member lets RetireWebsocket and the destructor end this wait; the handlers hold copies,
    // so they still complete their own attempt once the member belongs to a newer one.
    attempt_ = attempt;
    // Handlers report to the client only while attached; the attempt completes either way.
    engine::WeakPtr<ConnClient> attached = handlers_.GetWeakPtr();
    websocket_->OnCloseFailed = handlers_.Bind(&ConnClient::CloseFailedEvent);
    websocket_->OnOpen = [attached, attempt]() mutable {
        // The client is told first: state_ must already be Open when the result resumes the
        // reconnect loop that tests it.
        if (attached) attached->OnOpen();
        attempt.TrySetResult(true);
    };
    websocket_->OnClose = [attached, attempt](int code) mutable {
        if (attached) attached->OnClosed(code);
        attempt.TrySetResult(false);
    };
    websocket_->OnError = [attached, attempt](const std::string& error) mutable {
        if (attached) attached->OnError(error);
        attempt.TrySetResult(false);
    };
    websocket_->OnMessage = handlers_.Bind(&ConnClient::OnMessage);

    // Without a network Connect is not called, so no handler would complete the attempt; the
    // failure is reported directly and the coroutine ends without waiting.
    if (!engine::Reachability::IsReachable()) {
        OnError("no internet connection");
        co_return;
    }
    websocket_->Connect();
    co_await attempt.Task();
}

void ConnClient::OnOpen() {
    state_ = ConnStates::Open;
    if (onConned_) onConned_();
    if (autoReconnect_) autoReconnect_->HandleConnected();
}

void ConnClient::OnMessage(const std::string& bytes) {
    if (onMessageCallback_) onMessageCallback_(bytes);
}

void ConnClient::OnClosed(int code) {
    state_ = ConnStates::Closed;
    if (onClosed_) onClosed_(code);
    // An automatic attempt that ends with a close alone (no error before it) has failed too.
    if (autoReconnect_) autoReconnect_->HandleAttemptFailed();
}

void ConnClient::OnError(const std::string& error) {
    // Read before the overwrite, since only the previous state tells whether this attempt was a
    // mute one.
    ConnStates previous = state_;
    state_ = ConnStates::Closed;
    if (previous == ConnStates::MuteReconnecting) {
        // Silent for the owner; the reconnection engine learns that its attempt failed.
        if (autoReconnect_) autoReconnect_->HandleAttemptFailed();
        return;
    }
    if (onError_) onError_(error);
    if (autoReconnect_) autoReconnect_->HandleClosed();
}

void ConnClient::CloseFailedEvent(const std::string& text) { OnCloseFailed.Invoke(text); }

void ConnClient::Send(const std::string& buffer) {
    if (state_ != ConnStates::Open) {
        engine::Log::Warning(std::string("You are trying to send message when connection is not open, state: ") +
                             ToString(state_));
        return;
    }
    websocket_->Send(buffer);
}

ConnClient::Waiter* ConnClient::FindWaiter(AwaitMap& map, const std::string& evt) {
    for (auto& entry : map)
        if (entry.first == evt) return &entry.second;
    return nullptr;
}

engine::Task<std::optional<std::string>> ConnClient::AwaitSend(std::string evt, std::string buffer, float timeout) {
    if (state_ != ConnStates::Open) co_return std::nullopt;
    std::shared_ptr<AwaitMap> map = awaitEvents_;
    // Ids tell apart calls on the same event: if call 1 is replaced by call 2, the time-out of
    // call 1 finds id 2 and leaves the entry alone.
    uint64_t id = ++nextWaiterId_;
    engine::CompletionSource<std::string> source;
    engine::Task<std::string> reply = source.Task();
    if (Waiter* existing = FindWaiter(*map, evt)) {
        *existing = Waiter{id, source};  // the earlier waiter ends at its own time-out
    } else {
        map->emplace_back(evt, Waiter{id, source});
    }
    // Sent only after registering, so that even a very quick reply finds its waiter.
    Send(buffer);
    engine::WeakPtr<ConnClient> self = weak_.GetWeakPtr();
    try {
        std::string bytes = co_await engine::Timeout(std::move(reply), timeout);
        co_return bytes;
    } catch (const engine::TimeoutException&) {
    } catch (const engine::OperationCanceledException&) {
    }
    // Only this call's own registration is removed: a later waiter on the same event stays.
    if (self) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            if (it->first == evt && it->second.id == id) {
                map->erase(it);
                break;
            }
        }
    }
    co_return std::nullopt;
}

void ConnClient::PushAwait(const std::string& evt, const std::string& bytes) {
    if (!awaitEvents_) return;
    for (auto it = awaitEvents_->begin(); it != awaitEvents_->end(); ++it) {
        if (it->first == evt) {
            // Copied and erased before completing: the resumed caller may register again under the
            // same name, which would change the vector under the iterator.
            engine::CompletionSource<std::string> source = it->second.source;
            awaitEvents_->erase(it);
            source.TrySetResult(bytes);
            return;
        }
    }
}

void ConnClient::DispatchMessageQueue() {
    // A socket retired by a handler during the dispatch below stays in retired_ until the next
    // call, so the object whose handler is running survives.
    retired_.clear();
    if (websocket_) websocket_->DispatchMessageQueue();
}

void ConnClient::Disable() { handlers_.InvalidateWeakPtrs(); }

void ConnClient::Close() {
    // Also from Closed (a failed attempt, or a reconnect loop between attempts): the waits of
    // the loop end and no further attempt is made.
    if (state_ != ConnStates::Closing) {
        state_ = ConnStates::Closing;
        // Once detached, the socket's close no longer reaches OnClosed: the state stays Closing
        // and the owner's close callback is not run for a manual close.
        Disable();
        if (tokenSource_) {
            engine::CancellationTokenSource source = *tokenSource_;
            tokenSource_.reset();
            source.Cancel();
            source.Dispose();
        }
        if (websocket_) websocket_->Close();
    }
    if (autoReconnect_) autoReconnect_->OnManualClose();
}

engine::Task<void> ConnClient::OnReconnect(bool mute) {
    state_ = mute ? ConnStates::MuteReconnecting : ConnStates::Reconnecting;
    hasReconnectedTag_ = true;
    // A copy takes the tag, so the owner's configuration keeps its own parameters; a query of a=1
    // becomes a=1&reconnect=1 for this attempt only.
    ParamMap copy = connConfig_->Param.value_or(ParamMap());
    copy.Set(ConnConfig::ReconnectTag, ConnConfig::ReconnectTagValue);
    std::string url = ConnExtension::AddParams(connConfig_->URL, copy);
    co_await OpenAsync(std::move(url));
}

// maxRetryTimes includes the immediate first attempt, which is made even for 0 or 1. True is also
// returned when another reconnect is already under way, so it does not prove an open connection.
engine::Task<bool> ConnClient::Reconnect(int32_t maxRetryTimes, bool mute) {
    if (state_ == ConnStates::Open || Reconnecting()) co_return true;
    engine::WeakPtr<ConnClient> self = weak_.GetWeakPtr();
    engine::Log::Info("Reconnect......1");
    co_await OnReconnect(mute);
    if (!self) co_return false;
    float wait = connConfig_->DefaultWaitTime;
    for (int32_t i = 1; state_ != ConnStates::Open && i < maxRetryTimes; ++i) {
        try {
            co_await engine::Delay(wait, engine::DelayType::Scaled, cancelToken_);
        } catch (const engine::OperationCanceledException&) {
            break;
        }
        if (!self) co_return false;
        // The step itself grows: with the defaults 3 and 5 the waits are 3, 3, 8 and 18 seconds,
        // since i - 1 is 0 on the first pass.
        wait = wait + connConfig_->NextWaitTimeStep * float(i - 1);
        engine::Log::Info("Reconnect......" + std::to_string(i + 1));
        co_await OnReconnect(mute);
        if (!self) co_return false;
    }
    co_return state_ == ConnStates::Open;
}

engine::Task<bool> ConnClient::ReconnectImmediately(bool mute) {
    if (state_ == ConnStates::Open || Reconnecting()) co_return true;
    engine::WeakPtr<ConnClient> self = weak_.GetWeakPtr();
    engine::Log::Info("Reconnect......");
    try {
        co_await OnReconnect(mute);
    } catch (const engine::OperationCanceledException&) {
    }
    if (!self) co_return false;
    co_return state_ == ConnStates::Open;
}

void ConnClient::ForceReconnect() {
    if (autoReconnect_) autoReconnect_->ForceReconnect();
}

bool ConnClient::IsConnectingOrConnected() {
    return state_ == ConnStates::Connecting || state_ == ConnStates::Open || Reconnecting();
}

void ConnClient::SetReconnectUrl(const std::string& reconnectUrl) {
    // An empty address keeps the present one. A new one is written into the shared configuration,
    // so other holders see it too, and it serves from the next attempt on.
    if (!reconnectUrl.empty()) connConfig_->URL = reconnectUrl;
}

// Mute, so onError_ stays silent; the result is dropped because the engine hears of it through
// HandleConnected and HandleAttemptFailed.
void ConnClient::AutoReconnect() { ReconnectImmediately(true).Forget(); }

void ReliableSender::Send(int64_t id, const std::string& buffer) {
    // Kept before sending, even without a Client or an open connection, so Resend can deliver it
    // later. A message with an id of 0 or less is not kept.
    if (id > 0) {
        msgIdQueue_.push_back(id);
        msgQueue_.push_back(buffer);
    }
    if (Client) Client->Send(buffer);
}

void ReliableSender::OnAck(int64_t id) {
    // Only the oldest id is accepted: with 1 and 2 queued, an ack of 2 changes nothing and has to
    // come again after the ack of 1. Both queues are popped together to keep ids and texts paired.
    if (!msgIdQueue_.empty() && msgIdQueue_.front() == id) {
        msgIdQueue_.pop_front();
        msgQueue_.pop_front();
    }
}

void ReliableSender::Resend() {
    if (!Client) return;
    for (const std::string& buffer : msgQueue_) Client->Send(buffer);
}

}  // namespace Vantor::Framework::Network::Ws
