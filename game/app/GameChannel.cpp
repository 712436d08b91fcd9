/*
 * Ties the listener slots to the current login's connection and routes what arrives on it. Connect
 * fills the connection's callbacks and starts it; DispatchMessageQueue must then be called
 * regularly for queued messages to come through. Replies go through OnResponse, which sets the
 * server clock, hands on acknowledgements or turns a kick-out into a push; pushes go through
 * OnPush. Without a connection, calls do nothing or report false.
 */
#include "game/app/GameChannel.h"

#include "engine/core/Log.h"
#include "game/app/ServerClock.h"
#include "game/app/ServerUrl.h"
#include "game/app/WsGameConnection.h"
#include "network/reliable/ReliableMsg.h"
#include "game/app/GameSettings.h"
#include "platform/AnalyticsUtil.h"
#include "platform/account/LoginHelper.h"
#include "protocol/envelope/IdentifierConst.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;
using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

using Vantor::server_message_process::Core::IdentifierConst;

namespace {
constexpr int32_t kAck = 2008;
}

GameChannel& GameChannel::Instance() {
    static GameChannel channel;
    return channel;
}

void GameChannel::Connect(const std::shared_ptr<LoginUserInfo>& loginInfo) {
    if (!loginInfo) return;
    auto connection = std::make_shared<WsGameConnection>();
    connection_ = connection;
    // The callbacks are set before Init, which starts connecting, so that an early event already
    // finds its listener.
    connection->onConnectError = [this] {
        if (onConnectResult) onConnectResult(false);
    };
    connection->onConnected = [this] {
        if (onConnectResult) onConnectResult(true);
    };
    connection->onMessageReceived = [this](const std::shared_ptr<const ws_proto::GeneralMsgData>& message) {
        OnPush(message.get());
    };
    connection->onResp = [this](const std::shared_ptr<const ws_proto::Resp>& resp) {
        if (resp) OnResponse(*resp);
    };
    connection->onConnectFailed = [] {};
    connection->Init(std::to_string(loginInfo->userId), loginInfo->token.value_or(""),
                     ServerUrl::MakeEndpoints({GameSettings::UrlWs()}), TransportKind::WebSocket);
}

void GameChannel::Close() {
    if (connection_) connection_->Close();
}

bool GameChannel::IsConnected() const { return connection_ && connection_->IsConnected(); }

void GameChannel::DispatchMessageQueue() {
    if (!connection_) return;
    connection_->DispatchMessageQueue();
    // The pushes of this batch reach their handlers now, once their counters are stored.
    if (auto* layer = connection_->reliableMsg()) layer->Flush();
}

engine::Task<bool> GameChannel::InsureConnect() {
    auto connection = connection_;
    if (!connection) co_return false;
    co_return co_await connection->InsureConnect();
}

// The bytes are handed over even when the reconnect fails, as its result is not looked at.
engine::Task<void> GameChannel::Send(std::string bytes) {
    auto connection = connection_;
    if (connection && !connection->IsConnected()) {
        co_await InsureConnect();
        // Connect may have replaced the connection during the wait, so the member is read again
        // and the bytes go to the current one.
        connection = connection_;
    }
    if (connection) connection->SendBytes(bytes);
}

void GameChannel::OnResponse(const ws_proto::Resp& resp) {
    switch (resp.identifier()) {
        case IdentifierConst::ServerTimeSync:
            if (!resp.has_syncservertimeresp()) {
                engine::Log::Warning("server time reply without its time; the clock is left as it is");
                return;
            }
            ServerClock::Instance().SetServerTime(resp.syncservertimeresp().timestamp());
            return;
        case kAck:
            if (onResponse) onResponse(resp);
            return;
        case IdentifierConst::KickOut:
            // A kick-out carries its message inside the reply; it takes the same path as a push,
            // error report included.
            if (resp.has_pushdata()) OnPush(&resp.pushdata());
            return;
        default:
            return;
    }
}

void GameChannel::OnPush(const ws_proto::GeneralMsgData* message) {
    if (!message) return;
    // Codes 0 and 1 are not reported. Code 5 with event "join" and text "full" gives
    // "exception@join@5@full". The message reaches onPush in either case.
    if (message->errcode() > 1)
        AnalyticsUtil::SendEvent("ws_error_news", "exception@" + message->event() + "@" +
                                                      std::to_string(message->errcode()) + "@" + message->errmsg());
    if (onPush) onPush(*message);
}
