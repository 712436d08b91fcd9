#pragma once
// Settings of a WebSocket connection, filled by the owner before ConnClient::Conn.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/web/WebSocket.h"
#include "network/client/AutoReconnectConfig.h"

namespace Vantor::Framework::Network::Ws {

using ParamMap = engine::Dictionary<std::string, std::string>;

class ConnConfig {
public:
    // Server address ("ws" or "wss"), may carry its own query. Required.
    std::optional<std::string> URL;
    // Sent as header "appId".
    std::optional<std::string> AppId;
    // Sent as header "Cookie" = "Basic-Info=" + BasicInfo.
    std::optional<std::string> BasicInfo;
    // Keep-alive interval, milliseconds.
    int32_t PingInterval = 10000;
    // First wait of the Reconnect loop and its growth step, seconds.
    float DefaultWaitTime = 3.0f;
    float NextWaitTimeStep = 5.0f;
    // Query parameters merged into URL; absent counts as empty.
    std::optional<ParamMap> Param;
    // Received messages waiting for DispatchMessageQueue, in bytes: beyond this the connection
    // closes with an error saying so (and automatic reconnection, if any, takes over).
    size_t MaxReceiveBacklogBytes = engine::WebSocket::kDefaultMaxQueuedBytes;
    // When present, the client gets automatic reconnection.
    std::shared_ptr<Client::AutoReconnectConfig> AutoReconnectConfig;

    // A debug switch that owners consult before sending; never read by the client.
    static inline bool DebugEnable = false;
    static constexpr const char* ReconnectTag = "reconnect";
    static constexpr const char* ReconnectTagValue = "1";
};

}  // namespace Vantor::Framework::Network::Ws
