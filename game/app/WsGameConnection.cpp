/*
 * Joins the transport events of the connection manager to the reliable push layer. Init sets up
 * the base connection and then builds the layer; an opened transport runs it, a closed or failed
 * one closes it. OnMessage decodes a frame, offers a push to the client's waiting calls and hands
 * the envelope to the layer, whose callbacks dispatch the messages. SendReq and SendEventNoWait
 * both send through SendBytes.
 */
#include "game/app/WsGameConnection.h"

#include <algorithm>
#include <cstddef>

#include <google/protobuf/arena.h>

#include "engine/core/Log.h"
#include "game/app/EventRequestFactory.h"
#include "network/client/AutoReconnectConfig.h"
#include "network/reliable/ReliableMsg.h"
#include "network/reliable/WsReliableMsgCacheImpl.h"
#include "network/reliable/WsReliableMsgSdkImpl.h"
#include "network/ws/ConnClient.h"
#include "network/ws/ConnConfig.h"

namespace {

// A response envelope decoded on an arena that lives as long as the envelope: the messages handed
// out alias it, and its parts take no allocation of their own while they fit the first block; a
// frame too large for it takes one further block, twice the frame.
struct ArenaResp {
    static constexpr size_t kBlockSize = 4096;
    explicit ArenaResp(size_t frameSize) : arena(Options(block, frameSize)) {}

    static google::protobuf::ArenaOptions Options(char* block, size_t frameSize) {
        google::protobuf::ArenaOptions options;
        options.initial_block = block;
        options.initial_block_size = kBlockSize;
        // A frame of 10000 bytes asks for 20000; up to 2048 bytes the result stays at 4096. The
        // maximum is raised along with it, as the arena caps its block sizes there.
        options.start_block_size = std::max(kBlockSize, 2 * frameSize);
        options.max_block_size = std::max(options.max_block_size, options.start_block_size);
        return options;
    }

    // The order of these members matters: the arena works in the block and the envelope is created
    // on the arena, so each must be built before, and destroyed after, the one that follows. The
    // arena owns the envelope, which is not to be deleted.
    alignas(std::max_align_t) char block[kBlockSize];
    google::protobuf::Arena arena;
    ws_proto::Resp* resp = google::protobuf::Arena::CreateMessage<ws_proto::Resp>(&arena);
};

}  // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete
// ReliableMsg type, which the header only declares.
WsGameConnection::WsGameConnection() = default;
WsGameConnection::~WsGameConnection() = default;

void WsGameConnection::Init(const std::string& userId, const std::string& token,
                            const std::vector<ServerEndpoint>& endpoints, TransportKind kind) {
    GameConnectionManager::Init(userId, token, endpoints, kind);
    SetUpReliableLayer(userId);
}

void WsGameConnection::SetUpReliableLayer(const std::string& userId) {
    auto adapter = std::make_shared<Social::WS::WsReliableMsgSdkImpl>();
    sendBuffer_.reserve(256);  // a max-and-min request or a small pull; larger ones grow it once
    // This callback and those below hold a plain `this`, so the layer must not outlive the
    // connection that owns it.
    adapter->SetSendMessage([this](const ws_proto::Req& request) { SendReq(request); });
    reliableMsg_ = std::make_unique<ReliableLayer>(adapter, 10.0f);
    // The player's counters outlive the connection: a new login or a restart continues them,
    // so no numbered push is handed over twice.
    if (!userId.empty()) {
        // A store that cannot be set up costs only the kept counters: the layer goes on without it
        // and the login does not fail.
        try {
            auto store = std::make_shared<Social::WS::WsReliableMsgCacheImpl>();
            store->Setup(userId);
            reliableMsg_->SetCacheImpl(std::move(store));
        } catch (const std::exception& e) {
            engine::Log::Warning("game connection: the push counters of user " + userId + " are not kept: " + e.what());
        }
    }
    reliableMsg_->callbackMsg = [this](const std::shared_ptr<const ws_proto::GeneralMsgData>& message) {
        if (message) Dispatch(message->event(), message);
    };
    reliableMsg_->callbackResp = [this](const RespPtr& resp) {
        if (onResp) onResp(resp);
    };
    reliableMsg_->callbackTopicFinish = [this](int32_t topic) {
        if (onTopicFinish) onTopicFinish(topic);
    };
    // The transport may have opened before the layer existed.
    if (IsConnected()) reliableMsg_->Run();
}

std::shared_ptr<WsGameConnection::ConnConfig> WsGameConnection::CreateConnConfig(const std::string& address,
                                                                                const std::string& token) {
    auto config = GameConnectionManager::CreateConnConfig(address, token);
    // Replaces only the reconnect settings; the rest of the base's configuration stays.
    auto reconnect = std::make_shared<Vantor::Framework::Network::Client::AutoReconnectConfig>();
    reconnect->NoInternetMode = Vantor::Framework::Network::Client::NoInternetMode::ReturnFail;
    config->AutoReconnectConfig = reconnect;
    return config;
}

void WsGameConnection::SendBytes(const Bytes& bytes) {
    // A protobuf message with no field set serialises to zero bytes; such a request is not sent.
    if (bytes.empty()) return;
    GameConnectionManager::SendBytes(bytes);
}

void WsGameConnection::SendReq(const ws_proto::Req& request) {
    std::string bytes = std::move(sendBuffer_);  // a nested send finds it empty and makes its own
    request.SerializeToString(&bytes);
    SendBytes(bytes);
    // Handed back after the send, so its capacity serves the next one. SendBytes must therefore
    // not keep a reference to the bytes after it returns.
    sendBuffer_ = std::move(bytes);
}

void WsGameConnection::SendEventNoWait(const std::string& eventName, const google::protobuf::MessageLite* message) {
    SendBytes(EventRequestFactory::Create(eventName, message).SerializeAsString());
}

engine::Task<WsGameConnection::MsgPtr> WsGameConnection::SendEvent(std::string eventName, const std::string& message,
                                                                   engine::CancellationToken cancellation,
                                                                   float timeout) {
    // Serialised before the wait, because `message` is a reference and its string may be gone once
    // the coroutine resumes. The name is still needed here and is moved only afterwards.
    std::string bytes = EventRequestFactory::CreateFromBytes(eventName, message).SerializeAsString();
    co_return co_await SendBytesAndAwait(std::move(eventName), std::move(bytes), std::move(cancellation), timeout);
}

void WsGameConnection::Close() {
    GameConnectionManager::Close();
    // The layer does not exist before SetUpReliableLayer, hence this check here and in the
    // transport events.
    if (reliableMsg_) reliableMsg_->Close();
}

void WsGameConnection::OnMessage(const Bytes& bytes, TransportKind) {
    auto held = std::make_shared<ArenaResp>(bytes.size());
    // Shares the count of `held`: whoever keeps the envelope keeps block and arena alive too. A
    // raw pointer into it does not.
    std::shared_ptr<ws_proto::Resp> resp(held, held->resp);
    if (!resp->ParseFromString(bytes)) {
        ++badFrames_;
        engine::Log::Warning("game connection: a frame of " + std::to_string(bytes.size()) +
                             " bytes is not a response envelope; dropped");
        return;
    }
    // The waiting calls get the raw frame first, then the layer gets the decoded envelope. An
    // envelope without push data, or with an unnamed event, skips the first step and still reaches
    // the layer.
    if (resp->has_pushdata() && !resp->pushdata().event().empty() && WsClient())
        WsClient()->PushAwait(resp->pushdata().event(), bytes);
    if (reliableMsg_) reliableMsg_->OnReceivedData(resp);
}

void WsGameConnection::OnOpen(TransportKind kind) {
    GameConnectionManager::OnOpen(kind);
    if (reliableMsg_) reliableMsg_->Run();
}

void WsGameConnection::OnTransportError(const std::string& text, TransportKind kind) {
    GameConnectionManager::OnTransportError(text, kind);
    if (reliableMsg_) reliableMsg_->Close();
}

void WsGameConnection::OnTransportClosed(int code, TransportKind kind) {
    GameConnectionManager::OnTransportClosed(code, kind);
    if (reliableMsg_) reliableMsg_->Close();
    // Comes last, so a handler that connects again finds the base and the layer done with the old
    // transport. OnTransportError does not call it itself.
    if (onConnectError) onConnectError();
}
