#pragma once
// What the social kit needs of the host's WebSocket connection.
#include <cstdint>
#include <functional>
#include <string>

namespace social_sdk_ws {
class GeneralMsgData;
}

namespace Com::Vantor::SocialSdk {

class WebsocketInterface {
public:
    using EventCallback = std::function<void(const social_sdk_ws::GeneralMsgData&)>;
    virtual ~WebsocketInterface() = default;
    // The identifier of a request frame (1003).
    virtual int32_t GetIdentifierConstForSendMsg() = 0;
    // Sends one encoded Req; returns at once.
    virtual void SendMessage(const std::string& bytes) = 0;
    // Sets or replaces the callback of one route; Unregister removes it.
    virtual void RegisterEvents(const std::string& eventName, EventCallback callback) = 0;
    virtual void UnregisterEvents(const std::string& eventName) = 0;
};

}  // namespace Com::Vantor::SocialSdk
