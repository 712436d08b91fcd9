/*
 * Schedules reconnect attempts after failures and cancels a waiting one when the link opens or is
 * closed by hand. HandleClosed leads to Reconnect, which starts ReconnectDelay as a detached task
 * with a token and a weak pointer; that task waits, checks the network and calls the client. The
 * previous delaySource_ is cancelled before a new one is made, so delays do not pile up.
 */
#include "network/client/AutoReconnect.h"

#include "engine/base/Exceptions.h"
#include "engine/net/Reachability.h"
#include "engine/tasks/Waits.h"

namespace Vantor::Framework::Network::Client {

AutoReconnect::AutoReconnect(BaseClient* client, std::shared_ptr<AutoReconnectConfig> config)
    : _connClient(client), _config(std::move(config)) {}

AutoReconnect::~AutoReconnect() {
    // Revoked before the cancel, so a task woken by it finds self empty and leaves the members
    // alone.
    weak_.Revoke();
    CancelReconnectDelay();
}

bool AutoReconnect::IsConnectingOrConnected() const { return _connClient && _connClient->IsConnectingOrConnected(); }

bool AutoReconnect::IsInternetConnected() { return engine::Reachability::IsReachable(); }

void AutoReconnect::CancelReconnectDelay() {
    if (delaySource_) {
        // The member is emptied before Cancel runs, so code resumed by the cancel cannot reach and
        // dispose the same source again.
        engine::CancellationTokenSource source = *delaySource_;
        delaySource_.reset();
        source.Cancel();
        source.Dispose();
    }
}

void AutoReconnect::HandleConnected() {
    isReconnecting_ = false;
    _reconnectAttempts = 0;
    CancelReconnectDelay();
}

void AutoReconnect::HandleClosed() {
    isReconnecting_ = false;
    CancelReconnectDelay();
    Reconnect();
}

void AutoReconnect::HandleAttemptFailed() {
    if (!isReconnecting_) return;
    HandleClosed();
}

// Only clears the flag: a HandleAttemptFailed that follows is ignored, and this call schedules no
// retry itself.
void AutoReconnect::HandleError() { isReconnecting_ = false; }

void AutoReconnect::OnManualClose() {
    isReconnecting_ = false;
    manuallyClosed_ = true;
    CancelReconnectDelay();
}

void AutoReconnect::ForceReconnect() {
    _reconnectAttempts = 0;
    CancelReconnectDelay();
    Reconnect();
}

void AutoReconnect::Reconnect() {
    if (!_config || !_config->isEnable || manuallyClosed_) return;
    if (IsConnectingOrConnected()) return;
    // With the defaults (limit 5, waitTime 1.5) five failures in a row wait 1.5, 3, 4.5, 6 and 7.5
    // seconds; the sixth finds the count at 5 and takes the failure branch.
    if (_reconnectAttempts < _config->maxReconnectAttempts) {
        CancelReconnectDelay();
        delaySource_.emplace();
        ReconnectDelay(delaySource_->Token(), weak_.GetWeakPtr()).Forget();
    } else if (_config->ReconnectFailAction) {
        _config->ReconnectFailAction();
    }
}

engine::Task<void> AutoReconnect::ReconnectDelay(engine::CancellationToken cancellationToken, engine::WeakPtr<AutoReconnect> self) {
    // Every wait ended by the token ends the task quietly.
    try {
        _reconnectAttempts = _reconnectAttempts + 1;
        co_await engine::Delay(double(_config->waitTime) * _reconnectAttempts, engine::DelayType::Scaled,
                               cancellationToken);
        if (!self || !_config->isEnable || manuallyClosed_ || cancellationToken.IsCancellationRequested()) co_return;

        if (IsInternetConnected()) {
            if (IsConnectingOrConnected() || cancellationToken.IsCancellationRequested()) co_return;
            std::string url;
            if (_config->GetConnectUrlTask) {
                auto source = _config->GetConnectUrlTask;  // the owner may replace it meanwhile
                url = co_await source();
                if (!self) co_return;
            }
            _connClient->SetReconnectUrl(url);
            // Set before the client is called, so a failure reported from inside AutoReconnect()
            // already counts against this attempt.
            isReconnecting_ = true;
            if (_config->StartReconnectAction) _config->StartReconnectAction();
            if (!self) co_return;
            _connClient->AutoReconnect();
        } else if (_config->NoInternetMode == Client::NoInternetMode::Waiting) {
            if (_config->NoInternetAction) _config->NoInternetAction();
            if (!self) co_return;
            co_await engine::Delay(double(_config->waitTimeOnNoInternet), engine::DelayType::Scaled, cancellationToken);
            if (!self || cancellationToken.IsCancellationRequested()) co_return;
            // Time offline does not use up attempts: the count restarts, so with the defaults each
            // further offline round lasts 1.5 + 1 = 2.5 seconds.
            _reconnectAttempts = 0;
            CancelReconnectDelay();
            Reconnect();
        } else if (_config->ReconnectFailAction) {
            _config->ReconnectFailAction();
        }
    } catch (const engine::OperationCanceledException&) {
    }
}

}  // namespace Vantor::Framework::Network::Client
