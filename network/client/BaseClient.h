#pragma once
// What automatic reconnection needs of a connection client.
#include <string>

namespace Vantor::Framework::Network::Client {

class BaseClient {
public:
    virtual ~BaseClient() = default;
    // True while the client is connecting, open or reconnecting.
    virtual bool IsConnectingOrConnected() = 0;
    // The address for the next attempt; an empty text keeps the current one.
    virtual void SetReconnectUrl(const std::string& reconnectUrl) = 0;
    // Starts one immediate, muted reconnect attempt without waiting for it.
    virtual void AutoReconnect() = 0;
};

}  // namespace Vantor::Framework::Network::Client
