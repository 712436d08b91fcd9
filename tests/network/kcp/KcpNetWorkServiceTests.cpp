/*
 * Runs the KCP service against an in-process peer, or a port where nothing listens, over real
 * loopback UDP while the protocol's time comes from a manual clock. A test calls Init, then
 * DoConnect, then queues messages, and Pump plays the run thread by advancing the clock and
 * calling Update until a condition holds. Incoming messages and errors arrive through the Init
 * callbacks and collect in a Received, whose mutex guards both lists. Other tests stop after Init
 * to read the engine settings, or call the address helpers without a service.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "network/kcp/KcpNetWorkService.h"
#include "network/kcp/KcpUtils.h"
#include "sandbox/kcp/KcpPeer.h"

using namespace Vantor::Framework::Network::Kcp;
using Core::ByteBuffer;

namespace {

std::shared_ptr<KcpConfig> Config(int port) { return KcpConfig::GameDefaults("127.0.0.1", port, std::nullopt); }

// The op byte and three zero bytes form a four-byte header and the body follows, so op 1 with body
// {9, 8, 7} becomes 1 0 0 0 9 8 7. One caller passes a 20000-byte body, far past the 64 bytes
// allocated here, so the tests depend on the buffer growing.
std::unique_ptr<ByteBuffer> SessionMessage(uint8_t op, std::vector<uint8_t> body = {}) {
    auto b = ByteBuffer::Allocate(64, true);
    b->WriteByte(op);
    for (int i = 0; i < 3; ++i) b->WriteByte(0);
    b->WriteBytes(body);
    return b;
}

// The mutex guards both vectors. Count takes it itself, and std::mutex is not recursive, so
// calling Count with the lock already held would deadlock.
struct Received {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> messages;
    std::vector<std::pair<KcpErrorCode, std::string>> errors;
    size_t Count() {
        std::lock_guard lock(mutex);
        return messages.size();
    }
};

// Pumps the service as the run thread would, 2 ms of virtual time per cycle, until `done` or a
// deadline of 5 s real time.
template <class Done>
bool Pump(KcpNetWorkService& service, engine::ManualClock& clock, Done done) {
    // The deadline uses the real clock because datagrams cross real sockets. A limit on the manual
    // clock would depend on how fast the loop spins, not on how long the network had to answer.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The clock moves before Update so that timers can fall due in this cycle. The manual
        // clock stands still otherwise, and retransmission or delayed flushes would never come
        // round. WaitForWork then gives real datagrams up to a millisecond to arrive.
        clock.Advance(0.002);
        service.Update();
        service.WaitForWork(std::chrono::milliseconds(1));
    }
    return true;
}

void InitService(KcpNetWorkService& service, std::shared_ptr<KcpConfig> config, Received& r) {
    service.Init(
        std::move(config),
        [&r](ByteBuffer& b) {
            // The lock covers the append because the test body polls the same lists. The bytes are
            // stored rather than the buffer reference, so a test can inspect them after the
            // callback has returned.
            std::lock_guard lock(r.mutex);
            r.messages.push_back(b.ToArray());
        },
        [&r](KcpErrorCode code, const std::string& text) {
            std::lock_guard lock(r.mutex);
            r.errors.emplace_back(code, text);
        });
}

}  // namespace

TEST(KcpNetWorkService, SessionAndEchoOverLoopback) {
    auto clock = std::make_shared<engine::ManualClock>();
    // Port 0 lets the system choose a free port, which peer.Port() then reports, so parallel test
    // runs don't collide. Peer and service share one clock, so a single Advance moves both ends.
    sandbox::KcpPeer peer("127.0.0.1", 0, 3, clock);
    KcpNetWorkService service(clock);
    Received r;
    InitService(service, Config(peer.Port()), r);
    // The id must be non-zero and stay below the largest signed 32-bit value, 2147483647, so it
    // also survives being held in a signed integer.
    EXPECT_GE(service.Conv(), 1u);
    EXPECT_LE(service.Conv(), 2147483646u);
    service.DoConnect(boost::asio::ip::make_address("127.0.0.1"));
    ASSERT_TRUE(service.HasSocket());

    service.AddToSendQueue(SessionMessage(1, {9, 8, 7}));
    EXPECT_TRUE(service.NeedUpdate());
    ASSERT_TRUE(Pump(service, *clock, [&] { return r.Count() >= 1; }));
    // The peer answers op 1 with op 2 and an empty body. The session it records carries the
    // service's conversation id and, as cookie, the request's body without its header.
    EXPECT_EQ(r.messages[0], (std::vector<uint8_t>{2, 0, 0, 0}));
    auto sessions = peer.Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].conv, service.Conv());
    EXPECT_EQ(sessions[0].cookie, (std::vector<uint8_t>{9, 8, 7}));

    // A message several segments long comes back whole.
    std::vector<uint8_t> big(20000);
    // The pattern repeats after 256 bytes, while a 1376-byte segment is 5 * 256 + 96 bytes long.
    // Two swapped segments would therefore be out of step by 96 and fail the comparison below.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 31);
    service.AddToSendQueue(SessionMessage(3, big));
    ASSERT_TRUE(Pump(service, *clock, [&] { return r.Count() >= 2; }));
    // The echo keeps the four-byte header, so the payload starts at offset 4 and the total is
    // 20004 bytes, which takes 15 segments of 1376.
    ASSERT_EQ(r.messages[1].size(), big.size() + 4);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), r.messages[1].begin() + 4));

    // The first close returns true and drops the socket. A repeated close finds nothing to do and
    // returns false instead of failing.
    EXPECT_TRUE(service.TryDoClose());
    EXPECT_FALSE(service.HasSocket());
    EXPECT_FALSE(service.TryDoClose());
    std::lock_guard lock(r.mutex);
    EXPECT_TRUE(r.errors.empty());  // closing with a receive pending raises nothing
}

TEST(KcpNetWorkService, EngineSettingsFromTheConfiguration) {
    // The expected segment size is the MTU less KCP's 24-byte header: 1400 gives 1376 and 1200
    // gives 1176. A window of 0 leaves the send default of 32, and a receive window of 4 is raised
    // to 128. Intervals are clamped to 10..5000 ms, so 5 becomes 10 and 6000 becomes 5000.
    struct Case {
        uint32_t sndWnd, rcvWnd;
        int mtu, interval;
        uint32_t expectSnd, expectRcv;
        int expectMss;
        uint32_t expectInterval;
        int expectFragments;
    } cases[] = {
        {0, 0, 1400, 10, 32, 128, 1376, 10, 128},  // the receive window keeps its floor of 128
        {1024, 1024, 1400, 10, 1024, 1024, 1376, 10, 128},  // 128 until the peer announces more
        {8, 4, 40, 5, 8, 128, 1176, 10, 128},  // an MTU below 50 keeps 1200
        {0, 0, 1200, 6000, 32, 128, 1176, 5000, 128},
    };
    for (const Case& c : cases) {
        // Port 1 is never contacted, since these cases stop after Init. The engine already exists
        // at that point, before any socket does.
        auto config = Config(1);
        config->SendWindowSize = c.sndWnd;
        config->ReceiveWindowSize = c.rcvWnd;
        config->Mtu = c.mtu;
        config->Interval = c.interval;
        KcpNetWorkService service;
        Received r;
        InitService(service, config, r);
        const auto* kcp = service.KcpConnection();
        EXPECT_EQ(kcp->SndWnd(), c.expectSnd);
        EXPECT_EQ(kcp->RcvWnd(), c.expectRcv);
        EXPECT_EQ(kcp->Mss(), c.expectMss);
        EXPECT_EQ(kcp->Interval(), c.expectInterval);
        EXPECT_EQ(kcp->DeadLink(), 20u);
        // The largest message is the fragment limit times the segment size, for example 128 * 1376
        // = 176128 bytes.
        EXPECT_EQ(service.MaxMessageSize(), c.expectFragments * c.expectMss);
    }
    // Every Init draws a new conversation id.
    KcpNetWorkService service;
    Received r;
    InitService(service, Config(1), r);
    uint32_t first = service.Conv();
    InitService(service, Config(1), r);
    EXPECT_NE(service.Conv(), first);
}

TEST(KcpNetWorkService, OversizedMessageIsReportedNotSentSilently) {
    // The two rows hit different limits. With 1376-byte segments, 129 fragments is 128 full ones
    // plus the 4 header bytes, which is one more than the peer's window can reassemble. For 256
    // the message is 255 * 1376 + 4 = 350884 bytes, 4 over the 350880 limit.
    struct Case {
        int fragments;
        const char* logged;
    } cases[] = {
        {129, "message of 129 fragments exceeds the 128 the peer's receive window reassembles"},
        {256, "exceeds the limit of 350880 bytes"},
    };
    for (const Case& c : cases) {
        sandbox::KcpPeer peer;
        KcpNetWorkService service;
        Received r;
        InitService(service, Config(peer.Port()), r);
        service.DoConnect(boost::asio::ip::make_address("127.0.0.1"));
        engine::LogCapture log;
        const int mss = service.KcpConnection()->Mss();
        // The session message's op byte and header make the last fragment.
        service.AddToSendQueue(SessionMessage(3, std::vector<uint8_t>(size_t((c.fragments - 1) * mss), 1)));
        service.Update();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.fragments;
        // An empty send queue shows that the message was refused whole. Fragments left behind
        // could never be reassembled by the peer.
        EXPECT_EQ(service.KcpConnection()->WaitSnd(), 0) << c.fragments;
        service.TryDoClose();
    }
}

TEST(KcpNetWorkService, ReceiveFailureIsReported) {
    // Nobody listens on this port: the refused datagram fails the connected socket's receive.
    boost::asio::io_context io;
    // Binding to port 0 finds a free port. Closing the probe leaves it without a listener, so the
    // number can serve as a dead destination.
    boost::asio::ip::udp::socket probe(io, boost::asio::ip::udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    int port = probe.local_endpoint().port();
    probe.close();

    auto clock = std::make_shared<engine::ManualClock>();
    KcpNetWorkService service(clock);
    Received r;
    InitService(service, Config(port), r);
    service.DoConnect(boost::asio::ip::make_address("127.0.0.1"));
    service.AddToSendQueue(SessionMessage(1));
    // The predicate locks for each poll and releases on return. The test can therefore take the
    // same mutex after Pump without deadlocking.
    auto hasError = [&] {
        std::lock_guard lock(r.mutex);
        return !r.errors.empty();
    };
    ASSERT_TRUE(Pump(service, *clock, hasError));
    std::lock_guard lock(r.mutex);
    // A refusal on a connected UDP socket is handed to whichever socket call comes next, so either
    // the pending receive or a later send may report it.
    EXPECT_TRUE(r.errors[0].first == KcpErrorCode::ReceiveException || r.errors[0].first == KcpErrorCode::SendException);
    EXPECT_FALSE(r.errors[0].second.empty());
    EXPECT_TRUE(service.ConnectProcessCode == 111 || service.ConnectProcessCode == 110);
}

// The service is configured with an IPv4 address and then told to connect to an IPv6 one. The
// failure must surface as an exception and leave no half-open socket behind.
TEST(KcpNetWorkService, ConnectToAnotherFamilyThrows) {
    KcpNetWorkService service;
    Received r;
    InitService(service, Config(7000), r);
    EXPECT_ANY_THROW(service.DoConnect(boost::asio::ip::make_address("::1")));
    EXPECT_FALSE(service.HasSocket());
}

TEST(KcpUtils, ToUri) {
    // There are three outcomes: no value at all, a relative URI with an empty host, and an
    // absolute one. Without an explicit port, ws falls back to 80 and wss to 443. Port 99999 fails
    // because it exceeds 65535, and a listed scheme with no host fails too.
    struct Case {
        const char* text;
        bool parses;
        bool absolute;
        const char* host;
        int port;
    } cases[] = {
        {"kcp://127.0.0.1:7000", true, true, "127.0.0.1", 7000},
        {"kcp://game.example:7001/path?q", true, true, "game.example", 7001},
        {"ws://10.0.0.1", true, true, "10.0.0.1", 80},
        {"wss://h", true, true, "h", 443},
        {"net.tcp://h:9", true, true, "h", 9},
        {"127.0.0.1:7000", true, false, "", -1},  // no scheme: relative, no host
        {"KCP://127.0.0.1:7000", true, false, "", -1},  // schemes are case-sensitive
        {"udp://h:1", true, false, "", -1},  // not a listed scheme
        {"kcp://h:99999", false, false, "", 0},
        {"kcp://:7000", false, false, "", 0},
        {"", false, false, "", 0},
    };
    for (const Case& c : cases) {
        auto uri = KcpUtils::ToUri(c.text);
        ASSERT_EQ(uri.has_value(), c.parses) << c.text;
        // Rows that must not parse end here, since there is no value to dereference.
        if (!uri) continue;
        EXPECT_EQ(uri->IsAbsolute, c.absolute) << c.text;
        EXPECT_EQ(uri->Host, c.host) << c.text;
        // Ports are compared for absolute URIs only, so the -1 in the relative rows is not
        // checked.
        if (c.absolute) {
            EXPECT_EQ(uri->Port, c.port) << c.text;
        }
    }
}

TEST(KcpUtils, ResolveHostname) {
    boost::asio::ip::address ip;
    EXPECT_TRUE(KcpUtils::ResolveHostname("127.0.0.1", ip));
    EXPECT_EQ(ip.to_string(), "127.0.0.1");
    EXPECT_TRUE(KcpUtils::ResolveHostname("localhost", ip));
    EXPECT_TRUE(ip.is_v4());
    engine::LogCapture log;
    // The .invalid top-level domain is reserved and never resolves, so this failure doesn't depend
    // on the local network's names.
    EXPECT_FALSE(KcpUtils::ResolveHostname("no-such-host.invalid", ip));
    EXPECT_TRUE(log.Contains("[KCP] Failed to resolve host: no-such-host.invalid reason: "));
}
