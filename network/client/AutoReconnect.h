#pragma once
// Automatic reconnection shared by the connection clients. After a reported failure it waits a
// delay that grows with the failures since the last open, checks the network, takes the address
// to use, tells the owner and asks the client for one muted attempt; it gives up after
// maxReconnectAttempts failures. A manual close switches off this engine only; the owner's
// isEnable in the shared configuration switches off every engine built from it. Main thread only.
#include <memory>
#include <optional>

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
    engine::Task<void> ReconnectDelay(engine::CancellationToken cancellationToken, std::shared_ptr<bool> alive);
    static bool IsInternetConnected();

    BaseClient* _connClient;
    std::shared_ptr<AutoReconnectConfig> _config;
    int32_t _reconnectAttempts = 0;
    std::optional<engine::CancellationTokenSource> delaySource_;
    bool isReconnecting_ = false;
    bool manuallyClosed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vantor::Framework::Network::Client
