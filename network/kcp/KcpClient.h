#pragma once
// The client side of one reliable UDP session with the game server. Every KCP message of the
// session starts with an op code and a fixed-size header; a session packet carrying the cookie
// opens the session, the server acknowledges it, data messages carry the owner's bytes and
// ping/pong keep the session alive. A run thread per session pumps the engine every 10 ms;
// connect and close steps run on worker threads; every owner callback runs on the main thread
// through ThreadMediator.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/address.hpp>

#include "engine/base/WeakPtr.h"
#include "engine/core/Clock.h"
#include "engine/tasks/AnswerWait.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"
#include "network/client/BaseClient.h"
#include "network/kcp/KcpConfig.h"
#include "network/kcp/KcpTypes.h"
#include "network/kcp/core/ByteBuffer.h"

namespace Vantor::Framework::Network::Client {
class AutoReconnect;
}

namespace Vantor::Framework::Network::Kcp {

class KcpNetWorkService;

class KcpClient : public Client::BaseClient {
public:
    using ErrorCode = KcpErrorCode;
    using ConnectErrorCode = KcpConnectErrorCode;
    using OpCode = KcpOpCode;
    using Bytes = std::vector<uint8_t>;

    static constexpr int DefaultCookieSize = 1024;
    static constexpr int IUPDATE_INTERVAL = 10;
    static constexpr int DefaultReceiveBufferSize = 32768;

    // One received session message: its op code and what follows the header.
    struct SessionMessage {
        uint8_t op;
        std::span<const uint8_t> body;
    };
    // Reads the op code and skips `headerSize` header bytes; a message shorter than that throws
    // "no more readable bytes".
    static SessionMessage ParseMessage(Core::ByteBuffer& buffer, uint32_t headerSize);

    std::function<void()> OnOpen;
    std::function<void(ErrorCode, const std::string&)> OnError;
    std::function<void(const Bytes&)> OnMessage;
    std::function<void(ConnectErrorCode, const std::string&)> OnClose;
    std::function<void(double)> PongCallback;

    // `clock` times the session (engine clock, time-outs, round trips); none: the engine's time
    // source. Tests pass a manual clock.
    explicit KcpClient(std::shared_ptr<Kcp::KcpConfig> kcpConfig, std::shared_ptr<engine::IClock> clock = nullptr);
    ~KcpClient() override;
    KcpClient(const KcpClient&) = delete;
    KcpClient& operator=(const KcpClient&) = delete;

    // Starts connecting without waiting; every connection gets a new engine and conversation id.
    void Connect();
    // Never throws.
    void Close();
    // Queues a data message while connected. Refused (false) with a warning when not connected,
    // and with an error when larger than the engine accepts.
    bool SendData(const Bytes& data, const Bytes& header = {});
    // Sends a data message and waits up to `timeout` seconds of game time for PushAwait(evt);
    // nothing when not connected or on time-out.
    engine::Task<std::optional<Bytes>> AwaitSend(std::string evt, Bytes data, Bytes header, float timeout);
    void PushAwait(const std::string& evt, Bytes bytes);
    engine::Task<bool> Reconnect(int maxRetryTimes, bool mute);
    engine::Task<bool> ReconnectImmediately(bool mute);

    void AutoReconnect() override;
    void SetReconnectUrl(const std::string& reconnectUrl) override;
    bool IsConnectingOrConnected() override;
    void ForceReconnect();
    bool IsAutoReconnecting() const;
    bool IsRunning() const;
    bool Reconnecting() const;

    KcpStates State() const { return state_.load(); }
    bool HasReconnectedTag() const { return hasReconnectedTag_.load(); }
    const std::shared_ptr<Kcp::KcpConfig>& KcpConfig() const { return kcpConfig_; }
    boost::asio::ip::address ConnectIp() const;
    int32_t ConnectProcessCode() const { return connectProcessCode_.load(); }
    // The conversation id of the current engine.
    uint32_t Conv() const;
    // The largest data message SendData accepts.
    int MaxDataSize() const;
    Client::AutoReconnect* GetAutoReconnect() const { return autoReconnect_.get(); }
    const KcpNetWorkService& NetWorkService() const { return *netWorkService_; }
    // Bytes of received data messages handed to the main thread and not yet dispatched.
    int64_t ReceiveBacklogBytes() const { return backlogBytes_.load(); }

private:
    int64_t NowMicros() const;

    engine::Task<void> ConnectAsync(engine::WeakPtr<KcpClient> alive);
    bool ConnectStep(engine::CancellationToken token);
    void ResetState();
    void Error(ErrorCode code, const std::string& msg);
    // `reportWhenClosed`: a close of a session an error already ended still closes its socket
    // and reports (the owner's Close); the close that begins a reconnect does not report it.
    void CloseAsync(ConnectErrorCode errorCode, const std::string& msg, bool reportWhenClosed = false);
    static void AppendHeader(Core::ByteBuffer& bb, uint32_t headerSize, const Bytes* header);
    void Send(const Bytes& data, const Bytes& header);
    void SendSession(const Bytes* header);
    void SetupAutoReconnect();
    void Run();
    void CheckTimeout();
    void ParseReceive(Core::ByteBuffer& receiveBuffer);
    void OnConnected();
    void SendPingPong(OpCode code);
    engine::Task<void> OnReconnect(bool mute, engine::WeakPtr<KcpClient> alive);

    // Hands `fn` to the main thread; it does nothing once this client is gone.
    void Post(std::function<void()> fn);
    void InitService();
    // Connect and close steps run in order on one worker thread, started once and joined by the
    // destructor; without a thread they run on the caller's.
    void StartWorker(std::function<void()> fn);
    void WorkerLoop();
    // Waits until every step handed to the worker so far has run.
    void WaitForWorker();
    void StopWorker();
    void StopRunThread();
    void RenewTokenSource();
    engine::CancellationToken CurrentToken();

    std::shared_ptr<engine::IClock> clock_;
    std::atomic<KcpStates> state_{KcpStates::None};
    std::atomic<bool> hasReconnectedTag_{false};
    std::mutex tokenMutex_;
    std::optional<engine::CancellationTokenSource> tokenSource_;
    // Ends the waits of a manual reconnect loop; cancelled by the owner's Close. Main thread.
    std::optional<engine::CancellationTokenSource> reconnectSource_;
    std::atomic<int32_t> connectProcessCode_{0};
    std::unique_ptr<KcpNetWorkService> netWorkService_;
    std::shared_ptr<Kcp::KcpConfig> kcpConfig_;
    mutable std::mutex ipMutex_;
    boost::asio::ip::address connectIp_;
    std::unique_ptr<Core::ByteBuffer> cookieBuffer_;
    std::atomic<bool> running_{false};
    std::atomic<bool> errorClosed_{false};  // an error ended the session and no close followed
    std::atomic<int64_t> lastPingTime_{0};  // microseconds on the monotonic clock
    std::atomic<int64_t> connectStart_{0};
    std::atomic<int64_t> lastReceiveTime_{0};
    std::atomic<int64_t> backlogBytes_{0};
    std::map<std::string, engine::CompletionSource<std::optional<Bytes>>> awaitEvents_;
    std::unique_ptr<Client::AutoReconnect> autoReconnect_;

    std::mutex stepMutex_;  // one connect or close step at a time
    std::mutex runMutex_;   // guards runThread_
    std::thread runThread_;
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    std::condition_variable workerIdle_;
    std::deque<std::function<void()>> workerTasks_;
    bool workerBusy_ = false;
    bool workerStop_ = false;
    std::thread worker_;
    engine::AnswerWait::Line answerLine_;  // what was sent, until the transport hands something over
    engine::WeakPtrFactory<KcpClient> weak_{this};
};

}  // namespace Vantor::Framework::Network::Kcp
