#pragma once
// The social kit's WebSocket connection: the address from the settings, the connection
// configuration of the social service, ConnClient under it, the reliable layer over it, the
// per-frame dispatch of received frames and the save of the topic counters when the application
// is paused, loses focus or quits. An engine component on the application instance's object.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "social/sdk/WebsocketInterface.h"

namespace Vantor::Framework::Network::Ws {
class ConnClient;
class ConnConfig;
}  // namespace Vantor::Framework::Network::Ws

namespace Com::Vantor::SocialSdk {
class SocialMsgReceiver;
}

// The reply of a connection-address lookup (JSON). The binding takes the address from the
// settings record and reads none of these.
struct ConnectionDataParam {
    std::string wsDomain;
};
ENGINE_REFLECT(ConnectionDataParam, ENGINE_FIELD(wsDomain))

struct ConnectionData {
    ConnectionDataParam options;
};
ENGINE_REFLECT(ConnectionData, ENGINE_FIELD(options))

struct ConnectionResponse {
    int32_t code = 0;
    std::string msg;
    ConnectionData data;
};
ENGINE_REFLECT(ConnectionResponse, ENGINE_FIELD(code), ENGINE_FIELD(msg), ENGINE_FIELD(data))

// What the binding reads of the account kit, the platform and the settings. The launcher fills
// these from LoginHelper and IPlatformAPI.
struct SocialHostEnvironment {
    // Unset: UrlSocialWs of the build settings record "GameSettings_release".
    static inline std::function<std::string()> GetSocialWsUrl;
    static inline std::function<std::string()> GetLoginToken;      // the logged-in player's token
    static inline std::function<std::string()> GetLoginUserId;     // decimal user id
    static inline std::function<std::string()> GetAppId;           // the platform application id
    static inline std::function<std::string()> GetHttpHeader;      // Base64 basic-information header
    static inline std::function<bool()> IsIPhonePlayer;
    // Diagnostic logging of the reliable layer; off unless a setting turns it on.
    static inline bool LogEnable = false;
};

class DefaultSocialWebsocketImpl : public engine::Behaviour, public Com::Vantor::SocialSdk::WebsocketInterface {
public:
    static constexpr int32_t MaxTryGetConnectionUrl = 5;

    DefaultSocialWebsocketImpl();
    ~DefaultSocialWebsocketImpl() override;

    std::function<void()> OnConnectedAction;

    // Replaces the object's binding (closing the old one) with a new connected one; a null
    // `host` is the application instance's object (InvalidOperationException when none exists).
    static DefaultSocialWebsocketImpl* Create(engine::GameObject* host, std::function<void()> onConnected);

    void Connect();
    void Close();
    engine::Task<bool> InsureConnect();
    engine::Task<bool> Reconnect(int32_t times, bool mute);
    bool IsConnected() const;
    int32_t GetIdentifierConstForSendMsg() override { return 1003; }
    void SendMessage(const std::string& bytes) override;
    void RegisterEvents(const std::string& evt, EventCallback callback) override;
    void UnregisterEvents(const std::string& evt) override;
    void Save();

    engine::Task<std::string> GetConnectUrl();
    std::shared_ptr<Vantor::Framework::Network::Ws::ConnConfig> GetConnConfig(const std::string& url);
    static std::string GetPlatformId();

    // One received frame (ConnClient's message callback).
    void OnMessageCallback(const std::string& bytes);

    Vantor::Framework::Network::Ws::ConnClient* Client() const { return connClient_.get(); }
    Com::Vantor::SocialSdk::SocialMsgReceiver* Receiver() const { return receiver_.get(); }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Task<void> DoConnect(int32_t times, std::shared_ptr<bool> alive);
    void OnReceivedMsg(const social_sdk_ws::GeneralMsgData& msg);

    std::shared_ptr<Vantor::Framework::Network::Ws::ConnClient> connClient_;
    std::unique_ptr<Com::Vantor::SocialSdk::SocialMsgReceiver> receiver_;
    std::optional<engine::CancellationTokenSource> tokenSource_;
    engine::CancellationToken cancelToken_;
    engine::Dictionary<std::string, EventCallback> events_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string sendBuffer_;  // the reliable layer's request bytes, reused from send to send
};
