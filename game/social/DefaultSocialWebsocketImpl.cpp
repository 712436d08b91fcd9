/*
 * Carries the social connection from address lookup to delivered message. Outgoing requests are
 * serialized by the reliable layer's send hook and handed to ConnClient; incoming frames are
 * dispatched in Update, pass through the receiver and end at the controller's dispatcher and the
 * callback registered for their event. The callbacks and the retry task share a flag that the
 * destructor clears, and they test it before touching the object, since they can outlive it.
 */
#include "game/social/DefaultSocialWebsocketImpl.h"

#include <exception>

#include "engine/assets/SettingsOverrides.h"
#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "foundation/launcher/AppInstance.h"
#include "foundation/launcher/GameSettingsConfig.h"
#include "game/app/GameSettings.h"
#include "network/ws/ConnClient.h"
#include "network/ws/ConnConfig.h"
#include "social/controller/SocialController.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialMsgReceiver.h"
#include "social/sdk/SocialReliableMsgCacheImpl.h"
#include "social/sdk/SocialSdk.h"

using Vantor::Framework::Network::Ws::ConnClient;
using Vantor::Framework::Network::Ws::ConnConfig;
using Vantor::Framework::Network::Ws::ConnStates;
namespace sdk = Com::Vantor::SocialSdk;

namespace {
std::string Call(const std::function<std::string()>& f) { return f ? f() : std::string(); }
}  // namespace

DefaultSocialWebsocketImpl::DefaultSocialWebsocketImpl() = default;

DefaultSocialWebsocketImpl::~DefaultSocialWebsocketImpl() {
    *alive_ = false;
    // The flag is already cleared here, so a callback set off by this Close returns at once
    // instead of using a half-destroyed object.
    Close();
}

DefaultSocialWebsocketImpl* DefaultSocialWebsocketImpl::Create(engine::GameObject* host, std::function<void()> onConnected) {
    if (!host) {
        AppInstance* app = AppInstance::Instance();
        host = app ? app->GetGameObject() : nullptr;
        if (!host) throw engine::InvalidOperationException("DefaultSocialWebsocketImpl needs the AppInstance object");
    }
    if (auto* old = host->GetComponent<DefaultSocialWebsocketImpl>()) {
        old->Close();
        // The old binding is destroyed immediately, so the object does not hold two when the new
        // one is added.
        engine::DestroyImmediate(old);
    }
    auto* impl = host->AddComponent<DefaultSocialWebsocketImpl>();
    // Set before connecting, so that the action is in place when the connection opens.
    impl->OnConnectedAction = std::move(onConnected);
    impl->Connect();
    return impl;
}

// The receiver and its hooks are complete before DoConnect starts, because the connection's
// callbacks hand their frames and state changes to it.
void DefaultSocialWebsocketImpl::Connect() {
    auto adapter = std::make_shared<sdk::SocialReliableMsgSdkImpl>();
    adapter->SetLogEnable(SocialHostEnvironment::LogEnable);
    sendBuffer_.reserve(256);  // a bounds request or a small pull; larger ones grow it once
    adapter->SetSendMessage([this, alive = alive_](const social_sdk_ws::Req& req) {
        if (!*alive) return;
        // The captured flag is destroyed along with the handler, so only this local copy can still
        // be read after the send.
        const std::shared_ptr<bool> live = alive;  // the handler may be gone when the send returns
        std::string bytes = std::move(sendBuffer_);  // a nested send finds it empty and makes its own
        req.SerializeToString(&bytes);
        SendMessage(bytes);
        if (*live) sendBuffer_ = std::move(bytes);
    });
    auto cache = std::make_shared<sdk::SocialReliableMsgCacheImpl>();
    cache->Setup(Call(SocialHostEnvironment::GetLoginUserId));
    receiver_ = std::make_unique<sdk::SocialMsgReceiver>(adapter, 10.0f);
    receiver_->Reliable().SetCacheImpl(cache);
    receiver_->SetDeliver([this, alive = alive_](const std::shared_ptr<const social_sdk_ws::GeneralMsgData>& msg) {
        if (*alive && msg) OnReceivedMsg(*msg);
    });
    receiver_->SetPushAwait([this, alive = alive_](const std::string& evt, const std::string& bytes) {
        if (*alive && connClient_) connClient_->PushAwait(evt, bytes);
    });
    DoConnect(MaxTryGetConnectionUrl, alive_).Forget();
}

// Each failed lookup waits two seconds and starts the next attempt with one try fewer. Starting
// from 5, there are five lookups and about ten seconds of waiting before the call with 0 logs the
// error and stops. Only a missing address is retried here; once there is one, reconnecting is
// ConnClient's work. The flag is passed by value so that the task keeps it alive.
engine::Task<void> DefaultSocialWebsocketImpl::DoConnect(int32_t times, std::shared_ptr<bool> alive) {
    if (times < 1) {
        engine::Log::Error("Has tried " + std::to_string(MaxTryGetConnectionUrl) +
                           " times, but failed to get connection url.");
        co_return;
    }
    std::string url = co_await GetConnectUrl();
    // The object may have been destroyed during the wait, so the flag is tested before any member
    // is touched.
    if (!*alive) co_return;
    if (!url.empty()) {
        connClient_ = ConnClient::Conn(
            GetConnConfig(url),
            [this, alive](const std::string& bytes) {
                if (*alive) OnMessageCallback(bytes);
            },
            [this, alive] {
                if (!*alive) return;
                // The reliable layer starts before the caller's action, so the action can already
                // send through it.
                if (receiver_) receiver_->Reliable().Run();
                if (OnConnectedAction) OnConnectedAction();
            },
            [this, alive](int) {
                // Closing and failing both stop the reliable layer; the open callback starts it
                // again.
                if (*alive && receiver_) receiver_->Reliable().Close();
            },
            [this, alive](const std::string&) {
                if (*alive && receiver_) receiver_->Reliable().Close();
            });
        co_return;
    }
    engine::Log::Error("GetConnectUrl failed, try again...");
    // One token source serves all retries of a chain. Close removes it, so a later Connect gets a
    // fresh token and not a cancelled one.
    if (!tokenSource_) {
        tokenSource_.emplace();
        cancelToken_ = tokenSource_->Token();
    }
    try {
        co_await engine::Delay(2.0, engine::DelayType::Scaled, cancelToken_);
    } catch (const engine::OperationCanceledException&) {
        // Close cancelled the wait, so the chain ends without another attempt.
        co_return;
    }
    if (!*alive) co_return;
    DoConnect(times - 1, alive).Forget();
}

// A host-supplied lookup takes precedence even when it returns an empty address; the settings
// record is read only when none is set. DoConnect treats an empty result as a failed attempt.
engine::Task<std::string> DefaultSocialWebsocketImpl::GetConnectUrl() {
    if (SocialHostEnvironment::GetSocialWsUrl) co_return SocialHostEnvironment::GetSocialWsUrl();
    auto settings = engine::LoadSettingsRecord<GameSettingsConfig>(GameSettingsConfig::kResourceName);
    co_return settings ? settings->UrlSocialWs : std::string();
}

// An unset platform check gives "1", the same as a platform that is not an iPhone.
std::string DefaultSocialWebsocketImpl::GetPlatformId() {
    return SocialHostEnvironment::IsIPhonePlayer && SocialHostEnvironment::IsIPhonePlayer() ? "2" : "1";
}

std::shared_ptr<ConnConfig> DefaultSocialWebsocketImpl::GetConnConfig(const std::string& url) {
    auto config = std::make_shared<ConnConfig>();
    config->URL = url;
    Vantor::Framework::Network::Ws::ParamMap param;
    param.Set("token", Call(SocialHostEnvironment::GetLoginToken));
    param.Set("platformID", GetPlatformId());
    param.Set("nacosGroup", std::string());
    config->Param = std::move(param);
    config->PingInterval = 10000;
    config->DefaultWaitTime = 3.0f;
    config->NextWaitTimeStep = 5.0f;
    std::string appId = Call(SocialHostEnvironment::GetAppId);
    config->AppId = appId;
    try {
        config->BasicInfo = GameSettings::AppendAppId(Call(SocialHostEnvironment::GetHttpHeader), appId);
    } catch (const engine::FormatException& e) {
        // The service refuses the connection without it; the connection still starts so the
        // refusal is seen and retried like any other.
        engine::Log::Warning(std::string("social: no basic-info header: ") + e.what());
    }
    config->AutoReconnectConfig = std::make_shared<Vantor::Framework::Network::Client::AutoReconnectConfig>();
    config->AutoReconnectConfig->isEnable = true;
    // A reconnect looks the address up again instead of reusing the first one; once the binding is
    // destroyed, the answer is empty.
    config->AutoReconnectConfig->GetConnectUrlTask = [this, alive = alive_]() -> engine::Task<std::string> {
        if (!*alive) co_return std::string();
        co_return co_await GetConnectUrl();
    };
    return config;
}

// Can be called more than once, as happens when OnDestroy is followed by the destructor. The
// client and receiver are closed but kept, so their pointers stay set afterwards.
void DefaultSocialWebsocketImpl::Close() {
    if (connClient_) connClient_->Close();
    if (receiver_) receiver_->Reliable().Close();
    if (tokenSource_) {
        // The source is moved out of the member before cancelling, because Cancel may resume the
        // waiting retry at once, and that code should find the member already empty.
        engine::CancellationTokenSource source = *tokenSource_;
        tokenSource_.reset();
        source.Cancel();
        source.Dispose();
    }
}

// Makes a single attempt, and refuses when there is no client or the client is closed, so sending
// does not reopen a connection that was closed on purpose.
engine::Task<bool> DefaultSocialWebsocketImpl::InsureConnect() {
    if (!connClient_ || connClient_->State() == ConnStates::Closed) co_return false;
    // The local pointer keeps the client alive while the task waits, even if the binding is
    // destroyed meanwhile.
    auto client = connClient_;
    co_return co_await client->Reconnect(1, false);
}

// Unlike InsureConnect, this also asks a closed client to reconnect.
engine::Task<bool> DefaultSocialWebsocketImpl::Reconnect(int32_t times, bool mute) {
    if (!connClient_) co_return false;
    auto client = connClient_;
    co_return co_await client->Reconnect(times, mute);
}

bool DefaultSocialWebsocketImpl::IsConnected() const { return connClient_ && connClient_->State() == ConnStates::Open; }

void DefaultSocialWebsocketImpl::SendMessage(const std::string& bytes) {
    // An open connection needs no reconnect (and no task for one).
    if (!IsConnected()) InsureConnect().Forget();
    // The bytes are handed over without waiting for the reconnect started above. Before the first
    // client exists they are dropped.
    if (connClient_) connClient_->Send(bytes);
}

// Each event name has one callback; registering again replaces the earlier one.
void DefaultSocialWebsocketImpl::RegisterEvents(const std::string& evt, EventCallback callback) {
    events_.Set(evt, std::move(callback));
}

void DefaultSocialWebsocketImpl::UnregisterEvents(const std::string& evt) { events_.Remove(evt); }

void DefaultSocialWebsocketImpl::Save() {
    if (receiver_) receiver_->Reliable().Save();
}

void DefaultSocialWebsocketImpl::OnMessageCallback(const std::string& bytes) {
    if (receiver_) receiver_->OnMessageCallback(bytes);
}

// The controller's dispatcher gets the message first, then the callback for its event, if there is
// one.
void DefaultSocialWebsocketImpl::OnReceivedMsg(const social_sdk_ws::GeneralMsgData& msg) {
    auto& controller = sdk::SocialController::Instance();
    if (controller.SocialSdkMsgDispatcher_) controller.SocialSdkMsgDispatcher_->PublishReceiveMsg(msg);
    if (EventCallback* callback = events_.Find(msg.event())) {
        // The callback runs from a copy, because it may unregister or replace itself while
        // running.
        EventCallback copy = *callback;
        try {
            if (copy) copy(msg);
        } catch (const std::exception& e) {
            // The exception is logged and goes no further, so one failing callback does not stop
            // the messages behind it.
            engine::Log::Error("social event callback failed on event " + msg.event() + ": " + e.what());
        }
    }
}

void DefaultSocialWebsocketImpl::Update() {
    if (connClient_) connClient_->DispatchMessageQueue();
    // The messages of this batch reach their handlers now, once their counters are stored.
    if (receiver_) receiver_->Reliable().Flush();
}

void DefaultSocialWebsocketImpl::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void DefaultSocialWebsocketImpl::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void DefaultSocialWebsocketImpl::OnApplicationQuit() { Save(); }

void DefaultSocialWebsocketImpl::OnDestroy() {
    // The comparison matters when a binding has been replaced: an old one destroyed late must not
    // clear the kit's pointer to its successor.
    Close();
    // The kit holds this component without owning it: it forgets a destroyed one.
    if (sdk::SocialSdk::WebsocketOrNull() == this) sdk::SocialSdk::SetWebsocket(nullptr);
}
