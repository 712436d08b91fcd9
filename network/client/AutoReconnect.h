#pragma once
// Automatic reconnection shared by the connection clients. After a reported failure it waits a
// delay that grows with the failures since the last open, checks the network, takes the address
// to use, tells the owner and asks the client for one muted attempt. The client reports how
// that attempt ended (HandleConnected, HandleAttemptFailed); each failed attempt counts as the
// next failure, so the waits keep growing until an attempt opens or, after maxReconnectAttempts
// failures, the engine gives up and calls ReconnectFailAction once. A manual close switches off this engine only; the owner's
// isEnable in the shared configuration switches off every engine built from it. Main thread only.
#include <memory>
#include <optional>

#include "engine/base/WeakPtr.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "network/client/AutoReconnectConfig.h"
#include "network/client/BaseClient.h"

namespace Vantor::Framework::Network::Client {

class AutoReconnect {
public:
    AutoReconnect(BaseClient* client, std::shared_ptr<AutoReconnectConfig> config);
    ~AutoReconnect();
    AutoReconnect(const AutoReconnect&) = delete;
    AutoReconnect& operator=(const AutoReconnect&) = delete;

    void HandleConnected();
    void HandleClosed();
    // The attempt handed to the client by AutoReconnect() failed: counts as one failure and
    // schedules the next attempt (or gives up). Ignored unless an attempt is outstanding
    // (IsReconnecting), so a client may report every error and close of an attempt: the first
    // report counts, the rest find nothing outstanding.
    void HandleAttemptFailed();
    void HandleError();
    void OnManualClose();
    void ForceReconnect();
    void Reconnect();
    bool IsReconnecting() const { return isReconnecting_; }
    // True after OnManualClose: this engine schedules nothing more. The shared configuration is
    // left alone, so other clients built from it keep reconnecting.
    bool IsManuallyClosed() const { return manuallyClosed_; }

    // Failures followed by a scheduled delay since the last open (diagnostics and tests).
    int ReconnectAttempts() const { return _reconnectAttempts; }

private:
    bool IsConnectingOrConnected() const;
    void CancelReconnectDelay();
    engine::Task<void> ReconnectDelay(engine::CancellationToken cancellationToken, engine::WeakPtr<AutoReconnect> self);
    static bool IsInternetConnected();

    BaseClient* _connClient;
    std::shared_ptr<AutoReconnectConfig> _config;
    int32_t _reconnectAttempts = 0;
    std::optional<engine::CancellationTokenSource> delaySource_;
    bool isReconnecting_ = false;
    bool manuallyClosed_ = false;
    engine::WeakPtrFactory<AutoReconnect> weak_{this};
};

}  // namespace Vantor::Framework::Network::Client
