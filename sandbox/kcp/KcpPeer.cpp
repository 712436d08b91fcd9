/*
 * Runs the server end of many KCP conversations over one UDP socket. An incoming datagram goes
 * through Route, which applies the faults, then Deliver, which feeds the engine and drains whole
 * messages into Handle; replies leave through the engine's output callback and pass Route again. A
 * timer tick delivers delayed datagrams and drives the engines' clocks. Engines, the delay queue
 * and the random generator belong to the I/O thread and take no lock, so public calls that touch
 * an engine are posted there. Settings and observations are shared with callers under the mutex.
 */
#include "sandbox/kcp/KcpPeer.h"

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <random>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "network/kcp/core/KCP.h"
#include "sandbox/stats/HandlingTime.h"

namespace sandbox {

namespace asio = boost::asio;
using asio::ip::udp;
using Vantor::Framework::Network::Kcp::Core::KCP;

struct KcpPeer::Impl {
    struct Conversation {
        uint32_t conv;
        udp::endpoint remote;
        std::unique_ptr<KCP> kcp;
    };
    // A datagram held back by a delay. It owns its bytes, since the receive buffer it came from is
    // reused for the next datagram; `due` is on the Now() scale.
    struct Pending {
        uint32_t due;
        bool inbound;
        uint32_t conv;
        udp::endpoint remote;
        std::vector<uint8_t> bytes;
    };

    Impl(KcpPeer& owner, uint32_t headerSize, std::shared_ptr<engine::IClock> clock)
        : owner(owner), headerSize(headerSize), clock(clock ? std::move(clock) : engine::Time::ClockPtr()) {}

    KcpPeer& owner;
    // Milliseconds cut to 32 bits, which wrap after about 49.7 days, so two times must be compared
    // by their signed difference and not with `<`.
    uint32_t Now() const { return uint32_t(int64_t(clock->RealSeconds() * 1000.0)); }
    uint32_t headerSize;
    std::shared_ptr<engine::IClock> clock;
    asio::io_context io;
    udp::socket socket{io};
    asio::steady_timer timer{io};
    std::thread thread;
    std::array<uint8_t, 65536> datagram{};
    udp::endpoint sender;
    std::vector<uint8_t> recvBuffer = std::vector<uint8_t>(1 << 20);

    // I/O thread only.
    std::map<uint32_t, Conversation> conversations;
    std::set<uint32_t> ended;  // sessions ended on command: their datagrams are ignored
    std::vector<Pending> pending;
    // The fixed seed makes the sequence of draws the same in each run; which datagram meets which
    // draw still depends on arrival order.
    std::mt19937 rng{12345};

    // Guarded by mutex.
    mutable std::mutex mutex;
    Faults faults;
    bool answerSessions = true;
    std::vector<uint8_t> ackBody;
    bool answerPings = true;
    DataHandler handler;
    SessionHandler sessionHandler;
    std::vector<SessionPacket> sessions;
    std::vector<DataMessage> messages;
    std::vector<uint32_t> convs;
    int pings = 0;
    int datagrams = 0;

    Faults CurrentFaults() {
        std::lock_guard lock(mutex);
        return faults;
    }

    // A zero rate returns before drawing, so a fault that is off does not shift the random
    // sequence. The draw is below 1, so a rate of 1 hits every time.
    bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    // Applies the faults to one datagram in either direction.
    void Route(bool inbound, uint32_t conv, const udp::endpoint& remote, const uint8_t* data, size_t size) {
        Faults f = CurrentFaults();
        if (f.silent || Chance(f.dropRate) || ended.count(conv)) return;
        int copies = Chance(f.duplicateRate) ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            // The copies of a duplicated datagram draw their jitter separately and may arrive
            // apart. With delayMs 20 and jitterMs 10 the delay is 20 to 30 ms; with both at 0
            // delivery is immediate, inside this call.
            uint32_t delay = f.delayMs + (f.jitterMs ? uint32_t(rng() % (f.jitterMs + 1)) : 0);
            if (delay == 0) {
                Deliver(inbound, conv, remote, data, size);
            } else {
                pending.push_back({Now() + delay, inbound, conv, remote, std::vector<uint8_t>(data, data + size)});
            }
        }
    }

    void Deliver(bool inbound, uint32_t conv, const udp::endpoint& remote, const uint8_t* data, size_t size) {
        if (!inbound) {
            boost::system::error_code ignored;
            socket.send_to(asio::buffer(data, size), remote, 0, ignored);
            return;
        }
        // Checked again after Route because a datagram may have been waiting in `pending` when its
        // session ended; without this, Find would create the conversation anew.
        if (ended.count(conv)) return;
        Conversation* c = Find(conv, remote);
        if (!c) return;
        // Replies follow the latest address the client sent from, so a client whose port changes
        // keeps its conversation.
        c->remote = remote;
        c->kcp->Input(data, 0, int(size), true, true);
        Drain(*c);
        if (c->kcp->AcksDue()) c->kcp->Flush(true);  // what the replies did not carry
    }

    Conversation* Find(uint32_t conv, const udp::endpoint& remote) {
        auto it = conversations.find(conv);
        if (it != conversations.end()) return &it->second;
        // A new conversation: adopt the client's id.
        Conversation& c = conversations[conv];
        c.conv = conv;
        c.remote = remote;
        // The callback looks the conversation up by id at send time, which gives the current
        // remote address and sends nothing once the entry is gone.
        c.kcp = std::make_unique<KCP>(conv, [this, conv](const uint8_t* d, int n) {
            auto found = conversations.find(conv);
            if (found != conversations.end()) Route(false, conv, found->second.remote, d, size_t(n));
        });
        // In KCP's argument order: no-delay mode on, a 10 ms flush interval, fast resend after 2
        // skipping acks, congestion control off.
        c.kcp->NoDelay(1, 10, 2, 1);
        c.kcp->WndSize(1024, 1024);
        c.kcp->SetMtu(1400);
        c.kcp->Update(Now());
        // `convs` is the list callers may read from other threads, hence the lock here though the
        // map itself needs none. Ids stay in it after their session ends.
        std::lock_guard lock(mutex);
        convs.push_back(conv);
        return &c;
    }

    // Lays out a message as the op byte, headerSize zero bytes, then the body: with a header of 3
    // and a body of 2 the engine gets 6 bytes. The flush sends it now instead of at a later tick.
    void SendMessage(Conversation& c, uint8_t op, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> m;
        m.reserve(1 + headerSize + body.size());
        m.push_back(op);
        m.insert(m.end(), headerSize, 0);
        m.insert(m.end(), body.begin(), body.end());
        c.kcp->Send(m.data(), 0, int(m.size()));
        c.kcp->Flush(false);
    }

    // Takes messages until Recv returns a negative number. An empty message gives 0, which keeps
    // the loop going and is then dropped by Handle as too short.
    void Drain(Conversation& c) {
        for (int n; (n = c.kcp->Recv(recvBuffer.data(), 0, int(recvBuffer.size()))) >= 0;)
            Handle(c, recvBuffer.data(), size_t(n));
    }

    void Handle(Conversation& c, const uint8_t* m, size_t n) {
        // With the default header of 3, anything under 4 bytes is ignored and not recorded. The
        // check also keeps the two copies below within the message.
        if (n < 1 + headerSize) return;
        uint8_t op = m[0];
        std::vector<uint8_t> header(m + 1, m + 1 + headerSize);
        std::vector<uint8_t> body(m + 1 + headerSize, m + n);
        switch (op) {
            case 1: {
                bool answer;
                std::vector<uint8_t> ack;
                SessionHandler check;
                SessionPacket packet{c.conv, header, body};
                {
                    // Records the packet and copies the settings, then releases the lock before
                    // the handler runs, so that a handler can call the peer's public methods
                    // without deadlock.
                    std::lock_guard lock(mutex);
                    sessions.push_back(packet);
                    answer = answerSessions;
                    ack = ackBody;
                    check = sessionHandler;
                }
                // The session handler is not consulted when answering is switched off. Its false
                // leaves the client without a reply, but the packet stays in the observations.
                if (answer && check) {
                    HandlingTime::Scope handling;
                    if (!check(owner, packet)) answer = false;
                }
                if (answer) SendMessage(c, 2, ack);
                break;
            }
            case 3: {
                DataHandler h;
                DataMessage msg{c.conv, std::move(header), std::move(body)};
                {
                    std::lock_guard lock(mutex);
                    messages.push_back(msg);
                    h = handler;
                }
                // With no handler the body goes back under op 3 with a zeroed header, not with the
                // header bytes the client sent.
                if (h) {
                    HandlingTime::Scope handling;
                    h(owner, msg);
                }
                else SendMessage(c, 3, msg.body);
                break;
            }
            case 4: {
                bool answer;
                {
                    std::lock_guard lock(mutex);
                    ++pings;
                    answer = answerPings;
                }
                if (answer) SendMessage(c, 5, {});
                break;
            }
            default:
                break;
        }
    }

    // Keeps one receive outstanding. The next one starts after Route returns, because all receives
    // share `datagram` and `sender`. Errors other than an abort or a closed socket skip the
    // datagram and listen on.
    void StartReceive() {
        socket.async_receive_from(asio::buffer(datagram), sender, [this](const boost::system::error_code& ec, size_t n) {
            if (ec == asio::error::operation_aborted || !socket.is_open()) return;
            // A KCP segment header takes 24 bytes, so shorter datagrams are neither counted nor
            // routed. The count comes before the faults and so includes datagrams that Route
            // drops.
            if (!ec && n >= 24) {
                {
                    std::lock_guard lock(mutex);
                    ++datagrams;
                }
                // The conversation id is the first four bytes, little-endian: 01 02 00 00 gives
                // 0x0201, or 513.
                uint32_t conv = uint32_t(datagram[0]) | uint32_t(datagram[1]) << 8 | uint32_t(datagram[2]) << 16 |
                                uint32_t(datagram[3]) << 24;
                Route(true, conv, sender, datagram.data(), n);
            }
            StartReceive();
        });
    }

    void Tick() {
        uint32_t now = Now();
        if (!pending.empty()) {
            // Due entries move to their own list first: Deliver can make an engine send, and Route
            // may then append to `pending`, which would invalidate the iterators of this loop.
            std::vector<Pending> due;
            for (auto it = pending.begin(); it != pending.end();) {
                // The signed difference holds across the wrap: with now 0xFFFFFFFE and due 5 it is
                // -7, not yet due, and it reaches 0 when now is 5.
                if (int32_t(now - it->due) >= 0) {
                    due.push_back(std::move(*it));
                    it = pending.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto& p : due) Deliver(p.inbound, p.conv, p.remote, p.bytes.data(), p.bytes.size());
        }
        // Handlers run inside Drain, yet the map keeps its entries during this loop, because
        // EndSession posts its erase instead of doing it at once.
        for (auto& [conv, c] : conversations) {
            c.kcp->Update(now);
            Drain(c);
        }
        timer.expires_after(std::chrono::milliseconds(1));
        timer.async_wait([this](const boost::system::error_code& ec) {
            if (!ec) Tick();
        });
    }
};

// `host` must be an address literal, as make_address throws on a name. The port is read back after
// the bind to learn an ephemeral one. The first receive and tick are set up before the thread
// starts, so they race with nothing and give run() work to wait on.
KcpPeer::KcpPeer(std::string host, uint16_t port, uint32_t headerSize, std::shared_ptr<engine::IClock> clock)
    : impl_(std::make_unique<Impl>(*this, headerSize, std::move(clock))), host_(std::move(host)) {
    udp::endpoint local(asio::ip::make_address(host_), port);
    impl_->socket.open(local.protocol());
    impl_->socket.bind(local);
    port_ = impl_->socket.local_endpoint().port();
    impl_->StartReceive();
    impl_->Tick();
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

KcpPeer::~KcpPeer() {
    impl_->io.stop();  // the tick timer re-arms itself: stop the loop rather than drain it
    // The join comes before the close so that no callback is using the socket. It also means the
    // peer must not be destroyed from one of its own handlers, which run on this thread.
    impl_->thread.join();
    boost::system::error_code ignored;
    impl_->socket.close(ignored);
}

std::string KcpPeer::Url() const { return "kcp://" + host_ + ":" + std::to_string(port_); }

void KcpPeer::SetFaults(const Faults& faults) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults = faults;
}

// Changes the one flag and keeps the other faults, whereas SetFaults replaces them all, `silent`
// included.
void KcpPeer::SetSilent(bool silent) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.silent = silent;
}

void KcpPeer::SetAnswerSessions(bool answer, std::vector<uint8_t> ackBody) {
    std::lock_guard lock(impl_->mutex);
    impl_->answerSessions = answer;
    impl_->ackBody = std::move(ackBody);
}

void KcpPeer::SetAnswerPings(bool answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->answerPings = answer;
}

void KcpPeer::SetSessionHandler(SessionHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->sessionHandler = std::move(handler);
}

void KcpPeer::SetDataHandler(DataHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

// Returns before anything is sent. The lookup happens on the I/O thread, and an unknown or ended
// conversation is skipped without notice.
void KcpPeer::Send(uint32_t conv, std::vector<uint8_t> body) {
    asio::post(impl_->io, [this, conv, body = std::move(body)] {
        auto it = impl_->conversations.find(conv);
        if (it != impl_->conversations.end()) impl_->SendMessage(it->second, 3, body);
    });
}

void KcpPeer::SendRaw(uint32_t conv, std::vector<uint8_t> message) {
    asio::post(impl_->io, [this, conv, message = std::move(message)] {
        auto it = impl_->conversations.find(conv);
        if (it == impl_->conversations.end()) return;
        it->second.kcp->Send(message.data(), 0, int(message.size()));
        it->second.kcp->Flush(false);
    });
}

void KcpPeer::SendEmpty(uint32_t conv) {
    asio::post(impl_->io, [this, conv] {
        auto it = impl_->conversations.find(conv);
        if (it == impl_->conversations.end()) return;
        it->second.kcp->SendEmptyMessage();
        it->second.kcp->Flush(false);
    });
}

void KcpPeer::EndSession(uint32_t conv) {
    asio::post(impl_->io, [this, conv] {
        // Ids are never taken out of `ended`, so a client that comes back must use a new
        // conversation id.
        impl_->ended.insert(conv);
        impl_->conversations.erase(conv);
    });
}

std::vector<KcpPeer::SessionPacket> KcpPeer::Sessions() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->sessions;
}

std::vector<KcpPeer::DataMessage> KcpPeer::Messages() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->messages;
}

std::vector<uint32_t> KcpPeer::Conversations() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->convs;
}

int KcpPeer::Pings() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->pings;
}

int KcpPeer::DatagramsReceived() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->datagrams;
}

// The conversation list and the datagram count are not reset and run on across a clear.
void KcpPeer::ClearObservations() {
    std::lock_guard lock(impl_->mutex);
    impl_->sessions.clear();
    impl_->messages.clear();
    impl_->pings = 0;
}

}  // namespace sandbox
