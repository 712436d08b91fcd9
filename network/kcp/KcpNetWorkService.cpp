/*
 * Moves KCP traffic between a UDP socket and the engine. A datagram arrives on the session's I/O
 * thread in Received, waits in receiveQueue_ and enters the engine in Update on the run thread,
 * which passes whole messages to the message callback. Outgoing messages wait in sendQueue_ until
 * Update gives them to the engine, whose packets leave through UdpRawSend. Init must come before
 * DoConnect and Update, since both use what it creates. session_ marks the current socket:
 * completions of another session end without effect.
 */
#include "network/kcp/KcpNetWorkService.h"

#include <array>
#include <cmath>
#include <random>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/TrafficStats.h"
#include "network/kcp/KcpUtils.h"

namespace Vantor::Framework::Network::Kcp {

namespace asio = boost::asio;
using asio::ip::udp;

// One open socket with the I/O thread that runs its completions.
struct KcpNetWorkService::SocketSession {
    // Declared first because socket and work are built from it; destruction runs in reverse, so
    // both are gone before io.
    asio::io_context io;
    udp::socket socket{io};
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    // Large enough for the biggest UDP payload, so no datagram is cut short. The session's
    // receives share it, which works because Received queues the bytes before it starts the next
    // receive.
    std::array<uint8_t, 65536> datagram{};
    udp::endpoint sender;
    // Has to be joined or detached before the session is destroyed, or std::thread ends the
    // program; ShutDown does this.
    std::thread thread;
};

KcpNetWorkService::KcpNetWorkService(std::shared_ptr<engine::IClock> clock)
    : clock_(clock ? std::move(clock) : engine::Time::ClockPtr()) {}

uint32_t KcpNetWorkService::CurrentMS() const {
    // The step through int64_t makes the wrap well defined, as converting a double too large for
    // uint32_t is not. At 4294967.5 s the count is 4294967500, which wraps to 204.
    return uint32_t(int64_t(std::floor(clock_->RealSeconds() * 1000.0)));
}

KcpNetWorkService::~KcpNetWorkService() {
    TryDoClose();
    // TryDoClose leaves the queues alone when no socket is open, so they are emptied here as well.
    KcpUtils::ClearConcurrentQueue(sendQueue_);
    KcpUtils::ClearConcurrentQueue(receiveQueue_);
}

void KcpNetWorkService::Init(std::shared_ptr<KcpConfig> config, MessageCallback messageCallback,
                             ErrorCallback errorAction) {
    kcpConfig_ = std::move(config);
    parseMessageCallback_ = std::move(messageCallback);
    errorCallback_ = std::move(errorAction);
    receiveBuffer_ = ByteBuffer::Allocate(DefaultReceiveBufferSize, false);

    std::random_device seed;
    std::mt19937 rng(seed());
    uint32_t conv = std::uniform_int_distribution<uint32_t>(1, 2147483646)(rng);
    // The engine may be created before any socket exists: UdpRawSend drops its packets while
    // session_ is null.
    kcpConnection_ = std::make_unique<Core::KCP>(conv, [this](const uint8_t* d, int n) { UdpRawSend(d, n); });
    conv_.store(conv, std::memory_order_relaxed);

    // Engine settings from the configuration.
    const KcpConfig& c = *kcpConfig_;
    kcpConnection_->NoDelay(c.NoDelay, c.Interval, c.FastResend, c.NoCongestionWindow ? 1 : 0);
    kcpConnection_->WndSize(int(c.SendWindowSize), int(c.ReceiveWindowSize));
    kcpConnection_->SetMtu(c.Mtu);  // an MTU below 50 keeps the default
    kcpConnection_->SetDeadLink(c.MaxRetransmits);
    kcpConnection_->SetStreamMode(c.StreamMode);
    // Read after the MTU and windows are set, because the limit depends on them.
    maxMessageSize_.store(kcpConnection_->MaxMessageSize(), std::memory_order_relaxed);
    nextUpdateTime_ = 0;
    // With no valid deadline, the first Update cannot return early and runs the new engine at
    // once.
    haveNextUpdate_ = false;
    ConnectProcessCode = 0;
}

void KcpNetWorkService::DoConnect(const asio::ip::address& ipAddress) {
    ClearReceiveBuffer();
    needUpdate_.store(false, std::memory_order_release);
    KcpUtils::ClearConcurrentQueue(receiveQueue_);
    KcpUtils::ClearConcurrentQueue(sendQueue_);

    // A session that ended by an error keeps its socket until the next connect.
    TryDoClose();

    // Connecting a UDP socket sends nothing; it fixes the peer for send and makes the system
    // discard datagrams from other senders. Success therefore does not show that the server is
    // there.
    auto session = std::make_shared<SocketSession>();
    session->socket.open(udp::v4());
    try {
        session->socket.connect(udp::endpoint(ipAddress, uint16_t(kcpConfig_->Port)));
    } catch (...) {
        boost::system::error_code ignored;
        session->socket.close(ignored);
        throw;
    }
    {
        // session_ is set before the receive starts, since Received ignores a session that is not
        // the current one. The thread starts last, when io already has work.
        std::lock_guard lock(socketMutex_);
        session_ = session;
        StartReceive(session);
    }
    // The captured pointer keeps the session alive until run() returns, even after session_ has
    // moved on.
    session->thread = std::thread([session] { session->io.run(); });
}

// The handler owns a reference to the session, so the buffer and sender stay valid while a receive
// is pending.
void KcpNetWorkService::StartReceive(const std::shared_ptr<SocketSession>& session) {
    // Called with socketMutex_ held.
    session->socket.async_receive_from(
        asio::buffer(session->datagram), session->sender,
        [this, session](const boost::system::error_code& ec, size_t bytes) { Received(session, ec, bytes); });
}

void KcpNetWorkService::Received(const std::shared_ptr<SocketSession>& session, const boost::system::error_code& ec,
                                 size_t bytes) {
    std::unique_lock lock(socketMutex_);
    if (session_ != session) return;  // closed or replaced: ends quietly
    if (ec) {
        // Unlocked before the callback, because one that closes the socket takes this
        // non-recursive mutex again. No further receive is started after an error, yet session_
        // stays set until TryDoClose.
        lock.unlock();
        ConnectProcessCode = 111;
        if (errorCallback_) errorCallback_(KcpErrorCode::ReceiveException, ec.message());
        return;
    }
    try {
        curAddress_ = session->sender;
        engine::TrafficStats::AddReceived(engine::Transport::Udp, bytes);
        receiveQueue_.enqueue(ByteBuffer::Allocate(std::span<const uint8_t>(session->datagram.data(), bytes), true));
        // Signalled after the enqueue, so the woken run thread finds the datagram. This takes
        // wakeMutex_ inside socketMutex_; code that locks them in the opposite order could
        // deadlock.
        Signal();
        StartReceive(session);
    } catch (const std::exception& e) {
        lock.unlock();
        ConnectProcessCode = 111;
        if (errorCallback_) errorCallback_(KcpErrorCode::ReceiveException, e.what());
    }
}

// Called by the engine from within its own processing, so on failure errorCallback_ runs while the
// engine is still on the stack. Calling Init from that callback would destroy the engine in use.
void KcpNetWorkService::UdpRawSend(const uint8_t* data, int length) {
    std::unique_lock lock(socketMutex_);
    if (!session_) return;
    boost::system::error_code ec;
    session_->socket.send(asio::buffer(data, size_t(length)), 0, ec);
    if (!ec) engine::TrafficStats::AddSent(engine::Transport::Udp, uint64_t(length));
    if (ec) {
        lock.unlock();
        ConnectProcessCode = 110;
        if (errorCallback_) errorCallback_(KcpErrorCode::SendException, ec.message());
    }
}

// The size is not checked here and the caller gets no result: Update finds a message that is too
// large, logs it and drops it.
void KcpNetWorkService::AddToSendQueue(std::unique_ptr<ByteBuffer> data) {
    if (!data) return;
    sendQueue_.enqueue(std::move(data));
    Signal();
}

void KcpNetWorkService::Signal() {
    needUpdate_.store(true, std::memory_order_release);
    // Taking the mutex after setting the flag prevents a lost wake-up: a waiter has either yet to
    // test the flag or is already asleep and gets the notification.
    std::lock_guard lock(wakeMutex_);
    wake_.notify_one();
}

// Returns at once if the flag is already set, and does not clear it; that is left to Update.
bool KcpNetWorkService::WaitForWork(std::chrono::microseconds timeout) {
    std::unique_lock lock(wakeMutex_);
    return wake_.wait_for(lock, timeout, [this] { return needUpdate_.load(std::memory_order_acquire); });
}

void KcpNetWorkService::Update() {
    Core::KCP& kcp = *kcpConnection_;
    std::unique_ptr<ByteBuffer> buffer;

    while (receiveQueue_.try_dequeue(buffer)) {
        auto bytes = buffer->Readable();
        kcp.Input(bytes.data(), 0, int(bytes.size()), true, true);  // foreign or malformed: dropped
        ByteBuffer::ClearObj(std::move(buffer));
    }
    // The peer's window, once announced, may allow larger messages; stored before any message
    // is handed on, so whatever the message leads to sees the new limit.
    if (const int largest = kcp.MaxMessageSize(); largest != maxMessageSize_.load(std::memory_order_relaxed))
        maxMessageSize_.store(largest, std::memory_order_relaxed);

    // Read while a whole message waits: an empty one too, or everything behind it would stall.
    for (int size; (size = kcp.PeekSize()) >= 0;) {
        // One buffer serves all messages, so the callback must finish with its contents before it
        // returns.
        receiveBuffer_->Clear();
        receiveBuffer_->EnsureWritableBytes(size);
        int n = kcp.Recv(receiveBuffer_->RawBuffer(), 0, receiveBuffer_->Length());
        if (n < 0) break;
        receiveBuffer_->SetWriterIndex(n);
        if (parseMessageCallback_) parseMessageCallback_(*receiveBuffer_);
    }

    // Sending comes after receiving, so a reply queued by the message callback reaches the engine
    // in the same cycle.
    while (sendQueue_.try_dequeue(buffer)) {
        auto bytes = buffer->Readable();
        int result = kcp.Send(bytes.data(), 0, int(bytes.size()));
        if (result == Core::KCP::SEND_TOO_MANY_FRAGMENTS) {
            engine::Log::Error("[KCP] message of " + std::to_string(bytes.size()) + " bytes exceeds the limit of " +
                               std::to_string(Core::KCP::IKCP_FRG_MAX * kcp.Mss()) + " bytes and was not sent");
        } else if (result == Core::KCP::SEND_BEYOND_PEER_WINDOW) {
            // Rounds up to whole segments: 3000 bytes with an Mss of 1376 give (3000 + 1375) /
            // 1376 = 3.
            const size_t fragments = (bytes.size() + size_t(kcp.Mss()) - 1) / size_t(kcp.Mss());
            engine::Log::Error("[KCP] message of " + std::to_string(fragments) + " fragments exceeds the " +
                               std::to_string(kcp.MaxFragments()) +
                               " the peer's receive window reassembles and was not sent");
        }
        ByteBuffer::ClearObj(std::move(buffer));
    }

    uint32_t now = CurrentMS();
    if (sendQueue_.size_approx() == 0) {
        bool received = receiveQueue_.size_approx() != 0;
        needUpdate_.store(received, std::memory_order_release);
        // Skips the engine until the time its last Check named, unless acknowledgements are due.
        // With nextUpdateTime_ 1010, a cycle at 1000 returns and one at 1010 goes on. Messages
        // just given to Send do not shorten this wait.
        if (!received && !kcp.AcksDue() && haveNextUpdate_ && Core::KCP::Diff(now, nextUpdateTime_) < 0) return;
    } else {
        needUpdate_.store(true, std::memory_order_release);
    }
    kcp.Update(now);
    nextUpdateTime_ = kcp.Check(now);
    haveNextUpdate_ = true;
    needUpdate_.store(false, std::memory_order_release);
}

void KcpNetWorkService::ClearReceiveBuffer() {
    if (receiveBuffer_) receiveBuffer_->Clear();
}

// Stays true after a receive or send error, until TryDoClose runs.
bool KcpNetWorkService::HasSocket() const {
    std::lock_guard lock(socketMutex_);
    return session_ != nullptr;
}

udp::endpoint KcpNetWorkService::LocalEndpoint() const {
    std::lock_guard lock(socketMutex_);
    boost::system::error_code ec;
    return session_ ? session_->socket.local_endpoint(ec) : udp::endpoint();
}

// Must be called without socketMutex_, which the posted close needs while this thread waits in
// join. The close is posted before the work guard is released, so run() cannot return without
// executing it; closing also cancels the pending receive.
void KcpNetWorkService::ShutDown(std::shared_ptr<SocketSession> session) {
    // The close runs on the session's I/O thread, so it never races a completion there.
    asio::post(session->io, [this, session] {
        std::lock_guard lock(socketMutex_);
        boost::system::error_code ignored;
        session->socket.close(ignored);
    });
    session->work.reset();
    if (session->thread.joinable()) {
        // An error callback may close the socket from the I/O thread, and a thread cannot join
        // itself.
        if (session->thread.get_id() == std::this_thread::get_id()) session->thread.detach();
        else session->thread.join();
    }
}

bool KcpNetWorkService::TryDoClose() {
    std::shared_ptr<SocketSession> session;
    {
        std::lock_guard lock(socketMutex_);
        // Taken out under the lock, so of two concurrent callers one shuts the session down and
        // the other gets false.
        session = std::move(session_);
        session_.reset();
    }
    if (!session) return false;
    ShutDown(std::move(session));
    ClearReceiveBuffer();
    // Emptied after the shutdown, so datagrams queued by the old session up to then do not reach
    // the next one.
    KcpUtils::ClearConcurrentQueue(receiveQueue_);
    KcpUtils::ClearConcurrentQueue(sendQueue_);
    return true;
}

}  // namespace Vantor::Framework::Network::Kcp
