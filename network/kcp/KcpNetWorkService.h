#pragma once
// One UDP socket and one KCP engine for one KcpClient. The client's run thread drives it (one
// Update per cycle); other threads feed it through two lock-free queues: encoded messages to send
// (AddToSendQueue) and datagrams the socket received.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <concurrentqueue/concurrentqueue.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "engine/core/Clock.h"
#include "network/kcp/KcpConfig.h"
#include "network/kcp/KcpTypes.h"
#include "network/kcp/core/ByteBuffer.h"
#include "network/kcp/core/KCP.h"

namespace Vantor::Framework::Network::Kcp {

class KcpNetWorkService {
public:
    using ByteBuffer = Core::ByteBuffer;
    using BufferQueue = moodycamel::ConcurrentQueue<std::unique_ptr<ByteBuffer>>;
    using MessageCallback = std::function<void(ByteBuffer&)>;
    using ErrorCallback = std::function<void(KcpErrorCode, const std::string&)>;

    static constexpr int DefaultReceiveBufferSize = 32768;

    // `clock` drives the engine (milliseconds of its real time, in 32 bits); none: the engine's
    // time source.
    explicit KcpNetWorkService(std::shared_ptr<engine::IClock> clock = nullptr);
    ~KcpNetWorkService();
    KcpNetWorkService(const KcpNetWorkService&) = delete;
    KcpNetWorkService& operator=(const KcpNetWorkService&) = delete;

    // Keeps the three, makes a new engine with a fresh conversation id (1..2147483646) and
    // applies the configuration. No run thread may be inside Update meanwhile.
    void Init(std::shared_ptr<KcpConfig> config, MessageCallback messageCallback, ErrorCallback errorAction);
    // Opens an IPv4 UDP socket connected to (ipAddress, Port) and starts receiving. Throws when
    // the socket cannot be opened or connected (another address family included).
    void DoConnect(const boost::asio::ip::address& ipAddress);
    // Any thread: queues an encoded message for the engine and wakes the run loop.
    void AddToSendQueue(std::unique_ptr<ByteBuffer> data);
    // One engine cycle; run thread only. Every whole message the engine releases goes to the
    // message callback, an empty one as an empty buffer.
    void Update();
    // The engine time now: milliseconds of the clock, wrapping at 32 bits.
    uint32_t CurrentMS() const;
    void ClearReceiveBuffer();
    // Closes the socket; false if none was open.
    bool TryDoClose();

    bool HasSocket() const;
    bool NeedUpdate() const { return needUpdate_.load(std::memory_order_acquire); }
    // Any thread: wakes the run loop.
    void Signal();
    // Waits until work is signalled or `timeout` passes; true when work is waiting.
    bool WaitForWork(std::chrono::microseconds timeout);
    // The largest message the engine accepts: as many segments as the peer's receive window
    // reassembles as far as the engine knows, at most 255 (128 until the peer announces more).
    int MaxMessageSize() const { return maxMessageSize_.load(std::memory_order_relaxed); }
    uint32_t Conv() const { return conv_.load(std::memory_order_relaxed); }
    // The engine of the current session; touch it only where the run thread cannot.
    const Core::KCP* KcpConnection() const { return kcpConnection_.get(); }
    // The local endpoint of the open socket (for diagnostics and tests).
    boost::asio::ip::udp::endpoint LocalEndpoint() const;

    std::atomic<int32_t> ConnectProcessCode{0};

private:
    struct SocketSession;

    void UdpRawSend(const uint8_t* data, int length);
    void StartReceive(const std::shared_ptr<SocketSession>& session);
    void Received(const std::shared_ptr<SocketSession>& session, const boost::system::error_code& ec, size_t bytes);
    void ShutDown(std::shared_ptr<SocketSession> session);

    std::shared_ptr<engine::IClock> clock_;
    std::shared_ptr<KcpConfig> kcpConfig_;
    std::unique_ptr<Core::KCP> kcpConnection_;
    std::unique_ptr<ByteBuffer> receiveBuffer_;
    BufferQueue sendQueue_;
    BufferQueue receiveQueue_;
    std::atomic<bool> needUpdate_{false};
    uint32_t nextUpdateTime_ = 0;
    bool haveNextUpdate_ = false;  // nextUpdateTime_ holds the engine's last Check
    MessageCallback parseMessageCallback_;
    ErrorCallback errorCallback_;
    std::atomic<int> maxMessageSize_{0};
    std::atomic<uint32_t> conv_{0};

    mutable std::mutex socketMutex_;  // guards session_ and every use of its socket
    std::shared_ptr<SocketSession> session_;
    boost::asio::ip::udp::endpoint curAddress_;

    std::mutex wakeMutex_;
    std::condition_variable wake_;
};

}  // namespace Vantor::Framework::Network::Kcp
