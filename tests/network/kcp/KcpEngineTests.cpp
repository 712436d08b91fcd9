#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/core/Log.h"
#include "network/kcp/KcpLink.h"

using kcptest::KCP;
using kcptest::LinkOptions;
using kcptest::Pair;

namespace {

std::vector<uint8_t> Message(int index, int size) {
    std::vector<uint8_t> m(static_cast<size_t>(size));
    uint32_t x = uint32_t(index) * 2654435761u + 7;
    for (auto& c : m) {
        x = x * 1103515245u + 12345u;
        c = uint8_t(x >> 16);
    }
    return m;
}

// A 24-byte segment header, little-endian.
std::vector<uint8_t> Segment(uint32_t conv, uint8_t cmd, uint8_t frg, uint16_t wnd, uint32_t ts, uint32_t sn,
                             uint32_t una, std::vector<uint8_t> payload = {}, int lenOverride = -1) {
    std::vector<uint8_t> s;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(uint8_t(v >> (8 * i)));
    };
    put32(conv);
    s.push_back(cmd);
    s.push_back(frg);
    s.push_back(uint8_t(wnd));
    s.push_back(uint8_t(wnd >> 8));
    put32(ts);
    put32(sn);
    put32(una);
    put32(lenOverride >= 0 ? uint32_t(lenOverride) : uint32_t(payload.size()));
    s.insert(s.end(), payload.begin(), payload.end());
    return s;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Decoded {
    uint32_t conv, cmd, frg, wnd, ts, sn, una, len;
};

std::vector<Decoded> Decode(const std::vector<uint8_t>& d) {
    std::vector<Decoded> out;
    auto get32 = [&](size_t at) {
        return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
    };
    for (size_t at = 0; at + 24 <= d.size();) {
        Decoded s{get32(at), d[at + 4], d[at + 5], uint32_t(d[at + 6] | d[at + 7] << 8), get32(at + 8),
                  get32(at + 12), get32(at + 16), get32(at + 20)};
        out.push_back(s);
        at += 24 + s.len;
    }
    return out;
}

// One engine whose datagrams are collected.
struct Probe {
    explicit Probe(uint32_t conv = 7) : kcp(conv, [this](const uint8_t* d, int n) { out.emplace_back(d, d + n); }) {}
    std::vector<std::vector<uint8_t>> out;
    KCP kcp;
};

struct LossCase {
    const char* name;
    LinkOptions link;
    bool gameTuning;
};

class KcpDelivery : public ::testing::TestWithParam<LossCase> {};

}  // namespace

// Every message arrives whole and in order, from 1 byte up to the fragment limit.
TEST_P(KcpDelivery, DeliversEveryMessageWholeAndInOrder) {
    const LossCase& c = GetParam();
    Pair pair(c.link);
    if (c.gameTuning) {
        kcptest::GameTuning(*pair.a);
        kcptest::GameTuning(*pair.b);
    }
    const int mss = pair.a->Mss();
    // A message is released once all its fragments fit the receive window at the same time.
    const int limit = std::min(pair.a->MaxMessageSize(), int(pair.b->RcvWnd()) * mss);
    std::vector<int> sizes = {1, 2, 23, 24, 25, mss - 1, mss, mss + 1, 2 * mss, 3000, 17 * mss + 5, limit - 1, limit};
    for (int i = 0; i < 60; ++i) sizes.push_back(1 + (i * 7919) % 5000);

    std::deque<std::vector<uint8_t>> expected;
    size_t next = 0;
    std::vector<uint8_t> recv(size_t(pair.a->MaxMessageSize()));
    int received = 0;
    for (int tick = 0; tick < 600000 && received < int(sizes.size()); ++tick) {
        // Keep a few messages queued, so the windows stay busy without flooding them.
        while (next < sizes.size() && pair.a->WaitSnd() < 300) {
            auto m = Message(int(next), sizes[next]);
            ASSERT_EQ(pair.a->Send(m), 0) << "size " << sizes[next];
            expected.push_back(std::move(m));
            ++next;
        }
        pair.Step();
        for (int n; (n = pair.b->PeekSize()) > 0;) {
            int got = pair.b->Recv(recv);
            ASSERT_EQ(got, n);
            ASSERT_FALSE(expected.empty());
            ASSERT_EQ(size_t(got), expected.front().size()) << "message " << received;
            ASSERT_EQ(0, std::memcmp(recv.data(), expected.front().data(), size_t(got))) << "message " << received;
            expected.pop_front();
            ++received;
        }
    }
    EXPECT_EQ(received, int(sizes.size()));
    EXPECT_EQ(pair.b->PeekSize(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Links, KcpDelivery,
    ::testing::Values(LossCase{"clean", {0, 0, 5, 0, 1}, true},
                      LossCase{"loss10", {0.10, 0, 5, 0, 2}, true},
                      LossCase{"loss30", {0.30, 0, 5, 0, 3}, true},
                      LossCase{"loss10_reorder_dup", {0.10, 0.10, 5, 20, 4}, true},
                      LossCase{"loss30_reorder_dup", {0.30, 0.20, 5, 30, 5}, true},
                      LossCase{"defaults_loss10_reorder", {0.10, 0.05, 10, 15, 6}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KcpEngine, InputReturnCodes) {
    const uint32_t conv = 7;
    auto push0 = Segment(conv, 81, 0, 32, 1, 0, 0, {1, 2, 3});
    struct Case {
        const char* name;
        std::vector<uint8_t> datagram;
        int expected;
        int messagesAfter;  // whole messages released by the call
    } cases[] = {
        {"23 bytes", std::vector<uint8_t>(23, 0), -1, 0},
        {"foreign conv", Segment(conv + 1, 81, 0, 32, 1, 0, 0, {1}), -1, 0},
        {"second segment foreign", Concat(push0, Segment(conv + 1, 81, 0, 32, 1, 1, 0, {9})), -1, 1},
        {"length beyond datagram", Segment(conv, 81, 0, 32, 1, 0, 0, {1, 2}, 3), -2, 0},
        {"huge length", Segment(conv, 81, 0, 32, 1, 0, 0, {}, 0x7FFFFFFF), -2, 0},
        {"command 80", Segment(conv, 80, 0, 32, 1, 0, 0), -3, 0},
        {"command 85", Segment(conv, 85, 0, 32, 1, 0, 0), -3, 0},
        {"push", push0, 0, 1},
        {"push and trailing bytes", Concat(push0, {1, 2, 3}), 0, 1},
        {"ack outside the window", Segment(conv, 82, 0, 32, 1, 5, 0), 0, 0},
        {"probe", Segment(conv, 83, 0, 32, 1, 0, 0), 0, 0},
        {"window size", Segment(conv, 84, 0, 32, 1, 0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        Probe p(conv);
        EXPECT_EQ(p.kcp.Input(c.datagram, true, false), c.expected) << c.name;
        int messages = 0;
        std::vector<uint8_t> buf(64);
        while (p.kcp.PeekSize() >= 0) {
            ASSERT_GT(p.kcp.Recv(buf), 0);
            ++messages;
        }
        EXPECT_EQ(messages, c.messagesAfter) << c.name;
        if (c.datagram.size() == 23) {
            EXPECT_EQ(p.kcp.RmtWnd(), 32u) << c.name;
        }
    }
}

TEST(KcpEngine, SendAndRecvReturnCodes) {
    Probe p;
    EXPECT_EQ(p.kcp.Send(nullptr, 0, 0), -1);
    std::vector<uint8_t> empty;
    EXPECT_EQ(p.kcp.Send(empty), -1);

    const int mss = p.kcp.Mss();
    EXPECT_EQ(mss, 1176);
    // A message may have as many fragments as the peer reassembles: 128 until the peer announces
    // a larger window, at most 255. A stream has no such limit.
    struct Case {
        const char* name;
        int rcvWnd;
        uint16_t peerWnd;  // announced by the peer; 0: nothing heard yet
        bool stream;
        int fragments;
        int overCode;  // Send of one byte more
    } cases[] = {
        {"defaults", 0, 0, false, 128, KCP::SEND_BEYOND_PEER_WINDOW},
        {"large own window, peer unknown", 1024, 0, false, 128, KCP::SEND_BEYOND_PEER_WINDOW},
        {"peer announced 100", 1024, 100, false, 128, KCP::SEND_BEYOND_PEER_WINDOW},
        {"peer announced 200", 1024, 200, false, 200, KCP::SEND_BEYOND_PEER_WINDOW},
        {"peer announced 1024", 128, 1024, false, 255, KCP::SEND_TOO_MANY_FRAGMENTS},
        {"stream", 0, 0, true, 255, KCP::SEND_TOO_MANY_FRAGMENTS},
    };
    for (const Case& c : cases) {
        Probe q;
        q.kcp.WndSize(0, c.rcvWnd);
        q.kcp.SetStreamMode(c.stream);
        if (c.peerWnd) {
            ASSERT_EQ(q.kcp.Input(Segment(7, 84, 0, c.peerWnd, 1, 0, 0), true, false), 0);
        }
        if (!c.stream) {
            ASSERT_EQ(q.kcp.MaxFragments(), c.fragments) << c.name;
            EXPECT_EQ(q.kcp.MaxMessageSize(), c.fragments * mss) << c.name;
        }
        std::vector<uint8_t> limit(size_t(c.fragments * mss), 1);
        EXPECT_EQ(q.kcp.Send(limit), 0) << c.name;
        auto frg = q.kcp.SndQueueFragments();
        ASSERT_EQ(frg.size(), size_t(c.fragments)) << c.name;
        EXPECT_EQ(frg.front(), c.stream ? 0u : uint32_t(c.fragments - 1)) << c.name;
        EXPECT_EQ(frg.back(), 0u);
        // One byte more, into an empty queue (a stream would append it to the last segment).
        std::vector<uint8_t> over(size_t(c.fragments * mss + 1), 1);
        Probe fresh;
        fresh.kcp.WndSize(0, c.rcvWnd);
        fresh.kcp.SetStreamMode(c.stream);
        if (c.peerWnd) {
            ASSERT_EQ(fresh.kcp.Input(Segment(7, 84, 0, c.peerWnd, 1, 0, 0), true, false), 0);
        }
        EXPECT_EQ(fresh.kcp.Send(over), c.overCode) << c.name;
        EXPECT_EQ(fresh.kcp.SndQueueCount(), 0) << c.name;  // nothing queued
    }

    std::vector<uint8_t> buf(8);
    EXPECT_EQ(p.kcp.Recv(buf), -1);
    EXPECT_EQ(p.kcp.PeekSize(), -1);
    ASSERT_EQ(p.kcp.Input(Segment(7, 81, 0, 32, 1, 0, 0, std::vector<uint8_t>(20, 3)), true, false), 0);
    EXPECT_EQ(p.kcp.PeekSize(), 20);
    EXPECT_EQ(p.kcp.Recv(buf), -2);  // buffer too small, message kept
    std::vector<uint8_t> big(32);
    EXPECT_EQ(p.kcp.Recv(big), 20);
}

TEST(KcpEngine, IncompleteMessageIsNotReleased) {
    Probe p;
    // Fragments 1 of a two-fragment message (frg 1 first, then frg 0).
    ASSERT_EQ(p.kcp.Input(Segment(7, 81, 1, 32, 1, 0, 0, {1, 2}), true, false), 0);
    EXPECT_EQ(p.kcp.PeekSize(), -1);
    ASSERT_EQ(p.kcp.Input(Segment(7, 81, 0, 32, 1, 1, 0, {3}), true, false), 0);
    EXPECT_EQ(p.kcp.PeekSize(), 3);
    // A duplicate of an already received segment is acknowledged but not stored again.
    ASSERT_EQ(p.kcp.Input(Segment(7, 81, 0, 32, 1, 1, 0, {3}), true, false), 0);
    std::vector<uint8_t> buf(8);
    EXPECT_EQ(p.kcp.Recv(buf), 3);
    EXPECT_EQ(p.kcp.PeekSize(), -1);
}

TEST(KcpEngine, SettingsAndClamps) {
    struct NoDelayCase {
        int nodelay, interval, resend, nc;
        uint32_t minrto, expectInterval, fastresend, nocwnd;
    } cases[] = {
        {2, 5, -1, -1, 10, 10, 0, 0},      // interval below 10 is clamped, resend and nc kept
        {1, 6000, 2, 1, 30, 5000, 2, 1},   // above 5000 is clamped
        {0, 10, 0, 0, 100, 10, 0, 0},
        {3, 20, 1, 0, 100, 20, 1, 0},      // other positive values keep 100
        {-1, -1, -1, -1, 100, 100, 0, 0},  // all left alone
    };
    for (const auto& c : cases) {
        Probe p;
        EXPECT_EQ(p.kcp.NoDelay(c.nodelay, c.interval, c.resend, c.nc), 0);
        EXPECT_EQ(p.kcp.RxMinRto(), c.minrto) << c.nodelay;
        EXPECT_EQ(p.kcp.Interval(), c.expectInterval) << c.interval;
        EXPECT_EQ(p.kcp.FastResend(), c.fastresend);
        EXPECT_EQ(p.kcp.NoCwnd(), c.nocwnd);
    }

    Probe p;
    EXPECT_EQ(p.kcp.SndWnd(), 32u);
    EXPECT_EQ(p.kcp.RcvWnd(), 128u);  // the receive window's floor
    EXPECT_EQ(p.kcp.WndSize(0, 0), 0);
    EXPECT_EQ(p.kcp.SndWnd(), 32u);
    EXPECT_EQ(p.kcp.WndSize(1024, 1024), 0);
    EXPECT_EQ(p.kcp.SndWnd(), 1024u);
    EXPECT_EQ(p.kcp.RcvWnd(), 1024u);
    EXPECT_EQ(p.kcp.WndSize(1, 4), 0);  // no minimum for sending; receiving keeps 128
    EXPECT_EQ(p.kcp.SndWnd(), 1u);
    EXPECT_EQ(p.kcp.RcvWnd(), 128u);

    EXPECT_EQ(p.kcp.Mtu(), 1200);
    EXPECT_EQ(p.kcp.SetMtu(49), -1);
    EXPECT_EQ(p.kcp.Mtu(), 1200);
    EXPECT_EQ(p.kcp.SetMtu(40), -1);
    EXPECT_EQ(p.kcp.SetMtu(1400), 0);
    EXPECT_EQ(p.kcp.Mss(), 1376);
    EXPECT_EQ(p.kcp.SetMtu(50), 0);
    EXPECT_EQ(p.kcp.Mss(), 26);

    EXPECT_TRUE(p.kcp.ReserveBytes(6));
    EXPECT_EQ(p.kcp.Mss(), 20);
    EXPECT_FALSE(p.kcp.ReserveBytes(26));
    EXPECT_FALSE(p.kcp.ReserveBytes(-1));
    EXPECT_EQ(p.kcp.Mss(), 20);
}

TEST(KcpEngine, SegmentsAreLittleEndianAndPacked) {
    Probe p(0x01020304);
    p.kcp.NoDelay(1, 10, 2, 1);
    std::vector<uint8_t> a{1, 2, 3}, b{4, 5};
    p.kcp.Send(a);
    p.kcp.Send(b);
    p.kcp.Update(5000);
    ASSERT_EQ(p.out.size(), 1u);  // both segments share one datagram
    const auto& d = p.out[0];
    ASSERT_EQ(d.size(), size_t(24 + 3 + 24 + 2));
    EXPECT_EQ((std::vector<uint8_t>(d.begin(), d.begin() + 4)), (std::vector<uint8_t>{4, 3, 2, 1}));
    auto segs = Decode(d);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].cmd, 81u);
    EXPECT_EQ(segs[0].sn, 0u);
    EXPECT_EQ(segs[1].sn, 1u);
    EXPECT_EQ(segs[0].ts, 5000u);
    EXPECT_EQ(segs[0].wnd, 128u);
    EXPECT_EQ(segs[0].len, 3u);
    EXPECT_EQ(d[24], 1);
}

TEST(KcpEngine, RoundTripEstimateFollowsTheLinkDelay) {
    Pair pair({0, 0, 25, 0, 9});
    kcptest::GameTuning(*pair.a);
    kcptest::GameTuning(*pair.b);
    std::vector<uint8_t> m(100, 1), buf(200);
    for (int i = 0; i < 2000; ++i) {
        if (i % 50 == 0) pair.a->Send(m);
        pair.Step();
        while (pair.b->Recv(buf) > 0) {
        }
    }
    // 50 ms round trip plus up to one flush interval on the receiving side.
    EXPECT_GE(pair.a->RxSrtt(), 45);
    EXPECT_LE(pair.a->RxSrtt(), 65);
    EXPECT_GE(pair.a->RxRto(), 30u);
}

TEST(KcpEngine, FastResendRepairsALossBeforeTheTimeout) {
    Probe sender(7);
    sender.kcp.NoDelay(0, 10, 2, 1);  // rto well above the time the test takes
    for (int i = 0; i < 4; ++i) sender.kcp.Send(std::vector<uint8_t>{uint8_t(i)});
    sender.kcp.Update(1000);
    ASSERT_EQ(sender.out.size(), 1u);
    sender.out.clear();
    // The peer got sn 1, 2, 3 but not 0: three acks pass over sn 0 with later ts.
    for (uint32_t sn = 1; sn <= 3; ++sn) sender.kcp.Input(Segment(7, 82, 0, 32, 1000, sn, 0), true, false);
    sender.kcp.Update(1010);
    ASSERT_FALSE(sender.out.empty());
    auto segs = Decode(sender.out.back());
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].sn, 0u);  // resent at once; the acked ones are not sent again
    EXPECT_EQ(segs[0].cmd, 81u);
}

TEST(KcpEngine, DeadLinkAfterTheConfiguredTransmissions) {
    engine::LogCapture log;
    Probe p;
    p.kcp.NoDelay(2, 10, 0, 1);
    p.kcp.SetDeadLink(20);
    p.kcp.Send(std::vector<uint8_t>{1});
    uint32_t now = 1000;
    int transmissions = 0;
    for (int i = 0; i < 100000 && transmissions < 20; ++i, now += 10) {
        p.out.clear();
        p.kcp.Update(now);
        for (auto& d : p.out)
            for (auto& s : Decode(d)) transmissions += s.cmd == 81;
        if (transmissions < 20) {
            EXPECT_EQ(p.kcp.State(), 0u);
        }
    }
    EXPECT_EQ(transmissions, 20);
    EXPECT_EQ(p.kcp.State(), 0xFFFFFFFFu);
    auto deadLines = [&] {
        auto texts = log.Texts(engine::LogLevel::Warning);
        return std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("declared dead: segment 0 sent 20 times without an acknowledgement") != std::string::npos;
        });
    };
    EXPECT_EQ(deadLines(), 1);
    // Sending goes on, and the link is reported dead once.
    int more = 0;
    for (int i = 0; i < 100000 && more < 3; ++i, now += 10) {
        p.out.clear();
        p.kcp.Update(now);
        more += int(p.out.size());
    }
    EXPECT_EQ(more, 3);
    EXPECT_EQ(deadLines(), 1);
    EXPECT_FALSE(log.Contains("4294967295"));
}

TEST(KcpEngine, ZeroRemoteWindowIsProbed) {
    Probe p;
    p.kcp.NoDelay(1, 10, 0, 1);
    // The peer announces a window of 0.
    ASSERT_EQ(p.kcp.Input(Segment(7, 84, 0, 0, 1, 0, 0), true, false), 0);
    EXPECT_EQ(p.kcp.RmtWnd(), 0u);
    p.kcp.Send(std::vector<uint8_t>{1});
    uint32_t now = 1000;
    uint32_t firstAsk = 0;
    for (; now < 1000 + 20000 && !firstAsk; now += 10) {
        p.out.clear();
        p.kcp.Update(now);
        for (auto& d : p.out)
            for (auto& s : Decode(d)) {
                EXPECT_NE(s.cmd, 81u);  // no data while the window is closed
                if (s.cmd == 83) firstAsk = now;
            }
    }
    EXPECT_GE(firstAsk, 1000u + 7000u);
    EXPECT_LE(firstAsk, 1000u + 7020u);
    EXPECT_EQ(p.kcp.ProbeWait(), 10500u);

    // An ask from the peer is answered with our window.
    p.out.clear();
    ASSERT_EQ(p.kcp.Input(Segment(7, 83, 0, 0, 1, 0, 0), true, false), 0);
    p.kcp.Update(now += 10);
    bool told = false;
    for (auto& d : p.out)
        for (auto& s : Decode(d)) told |= s.cmd == 84 && s.wnd == 128;
    EXPECT_TRUE(told);
}

TEST(KcpEngine, CheckNamesTheNextNeededUpdate) {
    Probe p;
    p.kcp.NoDelay(1, 10, 2, 1);
    EXPECT_EQ(p.kcp.Check(500), 500u);  // before the first update: now
    p.kcp.Update(1000);
    EXPECT_EQ(p.kcp.Check(1000), 1010u);
    EXPECT_EQ(p.kcp.Check(1004), 1010u);
    EXPECT_EQ(p.kcp.Check(1010), 1010u);
    p.kcp.Send(std::vector<uint8_t>{1});
    p.kcp.Update(1010);  // sent: resend at 1010 + rto 200
    EXPECT_EQ(p.kcp.Check(1011), 1020u);
    // A clock jump of more than 10 s resets the flush time.
    EXPECT_EQ(p.kcp.Check(1010 + 20000), 1010u + 20000u);
}

TEST(KcpEngine, ClockWrapsMidTransfer) {
    Pair pair({0.05, 0, 5, 5, 11});
    kcptest::GameTuning(*pair.a);
    kcptest::GameTuning(*pair.b);
    pair.now = 0xFFFFFFFFu - 3000;  // the clock wraps mid-test
    std::vector<uint8_t> buf(4096);
    int sent = 0, got = 0;
    for (int i = 0; i < 8000; ++i) {
        if (i % 4 == 0 && sent < 1000) pair.a->Send(Message(sent++, 300));
        pair.Step();
        for (int n; (n = pair.b->Recv(buf)) > 0;) {
            ASSERT_EQ(0, std::memcmp(buf.data(), Message(got, 300).data(), 300));
            ++got;
        }
    }
    EXPECT_EQ(got, sent);
}

TEST(KcpEngine, StreamModeFillsTheLastSegment) {
    Probe p;
    p.kcp.SetStreamMode(true);
    const int mss = p.kcp.Mss();
    p.kcp.Send(std::vector<uint8_t>(size_t(mss - 10), 1));
    p.kcp.Send(std::vector<uint8_t>(4, 2));  // fits the last segment: no new one
    EXPECT_EQ(p.kcp.SndQueueCount(), 1);
    p.kcp.Send(std::vector<uint8_t>(size_t(mss), 3));  // 6 bytes fill it, the rest starts a segment
    EXPECT_EQ(p.kcp.SndQueueCount(), 2);
    for (uint32_t frg : p.kcp.SndQueueFragments()) EXPECT_EQ(frg, 0u);
}

TEST(KcpEngine, FullReceiveQueueAnnouncesItsWindowOnceDrained) {
    Probe p;
    p.kcp.NoDelay(1, 10, 0, 1);
    const uint32_t wnd = p.kcp.RcvWnd();
    for (uint32_t sn = 0; sn < wnd; ++sn)
        ASSERT_EQ(p.kcp.Input(Segment(7, 81, 0, 32, 1, sn, 0, {uint8_t(sn)}), true, false), 0);
    EXPECT_EQ(p.kcp.RcvQueueCount(), int(wnd));
    // Beyond rcv_nxt + rcv_wnd: neither stored nor acknowledged.
    ASSERT_EQ(p.kcp.Input(Segment(7, 81, 0, 32, 1, 2 * wnd, 0, {8}), true, false), 0);
    EXPECT_EQ(p.kcp.RcvBufCount(), 0);
    p.kcp.Update(1000);
    auto acks = Decode(p.out.back());
    ASSERT_EQ(acks.size(), 1u);  // acks below rcv_nxt are covered by una; only the last is sent
    EXPECT_EQ(acks[0].sn, wnd - 1);
    EXPECT_EQ(acks[0].una, wnd);
    EXPECT_EQ(acks[0].wnd, 0u);  // nothing free
    p.out.clear();
    std::vector<uint8_t> buf(8);
    EXPECT_EQ(p.kcp.Recv(buf), 1);
    p.kcp.Update(1010);
    ASSERT_FALSE(p.out.empty());
    auto tell = Decode(p.out.back());
    ASSERT_EQ(tell.size(), 1u);
    EXPECT_EQ(tell[0].cmd, 84u);
    EXPECT_EQ(tell[0].wnd, 1u);
}

TEST(KcpEngine, CongestionWindowOpensOnAcksAndCollapsesOnLoss) {
    Probe p;
    p.kcp.NoDelay(0, 10, 0, 0);  // congestion window on
    for (int i = 0; i < 10; ++i) p.kcp.Send(std::vector<uint8_t>{uint8_t(i)});
    p.kcp.Update(1000);
    EXPECT_EQ(p.kcp.Cwnd(), 1u);  // the first flush opens the window to one segment
    p.kcp.Update(1010);
    EXPECT_EQ(p.kcp.SndNxt(), 1u);
    // The peer acknowledges sn 0 (una 1): slow start grows the window.
    p.kcp.Input(Segment(7, 82, 0, 32, 1010, 0, 1), true, false);
    EXPECT_EQ(p.kcp.Cwnd(), 2u);
    EXPECT_EQ(p.kcp.SndNxt(), 3u);  // the slid window was flushed at once
    // Nothing more is acknowledged: the time-out counts as a loss.
    for (uint32_t now = 1020; now < 3000; now += 10) p.kcp.Update(now);
    EXPECT_EQ(p.kcp.Cwnd(), 1u);
    EXPECT_EQ(p.kcp.SsThresh(), 2u);
}

TEST(KcpEngine, EmptyMessageBetweenTwoOthersIsDeliveredAsNoBytes) {
    Pair pair({0, 0, 5, 0, 12});
    pair.a->Send(std::vector<uint8_t>{1});
    pair.a->SendEmptyMessage();
    pair.a->Send(std::vector<uint8_t>{2, 3});
    std::vector<int> sizes;
    std::vector<uint8_t> buf(8);
    for (int i = 0; i < 200 && sizes.size() < 3; ++i) {
        pair.Step();
        for (int n; (n = pair.b->PeekSize()) >= 0;) {
            ASSERT_EQ(pair.b->Recv(buf), n);
            sizes.push_back(n);
        }
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(pair.b->Recv(buf), -1);
}

TEST(KcpEngine, LargestMessageCompletesWithDefaultWindows) {
    Pair pair({0.05, 0, 5, 3, 13});
    const int mss = pair.a->Mss();
    ASSERT_EQ(pair.a->MaxFragments(), 128);
    auto big = Message(1, 128 * mss);
    ASSERT_EQ(pair.a->Send(big), 0);
    EXPECT_EQ(pair.a->Send(Message(2, 128 * mss + 1)), KCP::SEND_BEYOND_PEER_WINDOW);
    ASSERT_EQ(pair.a->Send(Message(3, 10)), 0);
    std::vector<uint8_t> buf(big.size());
    std::vector<int> got;
    for (int i = 0; i < 60000 && got.size() < 2; ++i) {
        pair.Step();
        for (int n; (n = pair.b->Recv(buf)) >= 0;) {
            if (got.empty()) {
                ASSERT_EQ(0, std::memcmp(buf.data(), big.data(), big.size()));
            }
            got.push_back(n);
        }
    }
    EXPECT_EQ(got, (std::vector<int>{128 * mss, 10}));
}

TEST(KcpEngine, AcknowledgedSegmentsLeaveTheSendBuffer) {
    Probe sender(7);
    sender.kcp.NoDelay(1, 10, 0, 1);
    for (int i = 0; i < 10; ++i) sender.kcp.Send(std::vector<uint8_t>{uint8_t(i)});
    sender.kcp.Update(1000);
    ASSERT_EQ(sender.kcp.SndBufCount(), 10);
    // Selective acknowledgements of sn 2, 5 and 7; una stays at 0.
    for (uint32_t sn : {2u, 5u, 7u}) ASSERT_EQ(sender.kcp.Input(Segment(7, 82, 0, 128, 1000, sn, 0), true, false), 0);
    EXPECT_EQ(sender.kcp.WaitSnd(), 7);
    EXPECT_EQ(sender.kcp.SndBufCount(), 7);
    EXPECT_FALSE(sender.kcp.SndBufHoldsAcked());
    // The front acknowledged moves snd_una to the first segment still waiting.
    ASSERT_EQ(sender.kcp.Input(Segment(7, 82, 0, 128, 1000, 0, 0), true, false), 0);
    EXPECT_EQ(sender.kcp.SndUna(), 1u);
    EXPECT_EQ(sender.kcp.WaitSnd(), 6);
    // Acknowledged segments are not sent again.
    sender.out.clear();
    sender.kcp.Update(5000);
    std::vector<uint32_t> resent;
    for (auto& d : sender.out)
        for (auto& s : Decode(d))
            if (s.cmd == 81) resent.push_back(s.sn);
    EXPECT_EQ(resent, (std::vector<uint32_t>{1, 3, 4, 6, 8, 9}));
}

// An acknowledgement visits the segments still waiting ahead of it, not those already
// acknowledged: in-order acknowledgements cost the same however many segments are in flight.
TEST(KcpEngine, AcknowledgementCostDoesNotGrowWithSegmentsInFlight) {
    for (int inflight : {100, 1000}) {
        Probe sender(7);
        kcptest::GameTuning(sender.kcp);
        ASSERT_EQ(sender.kcp.Input(Segment(7, 84, 0, 1024, 1, 0, 0), true, false), 0);  // the peer's window
        for (int i = 0; i < inflight; ++i) sender.kcp.Send(std::vector<uint8_t>{uint8_t(i)});
        sender.kcp.Update(1000);
        ASSERT_EQ(sender.kcp.SndBufCount(), inflight);
        // Every segment acknowledged one by one, with no cumulative una.
        for (int sn = 0; sn < inflight; ++sn)
            sender.kcp.Input(Segment(7, 82, 0, 1024, 1000, uint32_t(sn), 0), true, false);
        EXPECT_EQ(sender.kcp.WaitSnd(), 0);
        EXPECT_LE(double(sender.kcp.AckVisits()) / double(sender.kcp.AcksParsed()), 2.0) << inflight;
    }
    // Every tenth segment lost: the acknowledgements passing a hole count it until the next flush
    // resends it, and then leave it alone.
    for (int inflight : {100, 1000}) {
        Probe sender(7);
        kcptest::GameTuning(sender.kcp);
        ASSERT_EQ(sender.kcp.Input(Segment(7, 84, 0, 1024, 1, 0, 0), true, false), 0);
        for (int i = 0; i < inflight; ++i) sender.kcp.Send(std::vector<uint8_t>{uint8_t(i)});
        sender.kcp.Update(1000);
        for (int sn = 0; sn < inflight; ++sn)
            if (sn % 10 != 0) sender.kcp.Input(Segment(7, 82, 0, 1024, 1000, uint32_t(sn), 0), true, false);
        EXPECT_EQ(sender.kcp.WaitSnd(), inflight / 10);
        EXPECT_LE(double(sender.kcp.AckVisits()) / double(sender.kcp.AcksParsed()), 3.0) << inflight;
        // Each hole was passed by later acknowledgements: all are resent at the next flush.
        sender.out.clear();
        sender.kcp.Update(1010);
        int resent = 0;
        for (auto& d : sender.out)
            for (auto& seg : Decode(d)) resent += seg.cmd == 81 && seg.sn % 10 == 0;
        EXPECT_EQ(resent, inflight / 10) << inflight;
    }
}

// A peer reassembles a message only when all its fragments fit its receive window together:
// beyond what it announced, Send refuses at once, and the session goes on.
TEST(KcpEngine, MessageOfMoreFragmentsThanThePeerReassemblesIsRefusedAtSend) {
    struct Case {
        const char* name;
        int peerRcvWnd;
        int expected;
    } cases[] = {
        {"peer window 128", 128, KCP::SEND_BEYOND_PEER_WINDOW},
        {"peer window 1024", 1024, 0},
    };
    for (const Case& c : cases) {
        Pair pair({0.05, 0, 5, 3, 21});
        kcptest::GameTuning(*pair.a);
        kcptest::GameTuning(*pair.b);
        pair.b->WndSize(1024, c.peerRcvWnd);
        const int mss = pair.a->Mss();
        std::vector<uint8_t> buf(size_t(255 * mss));
        std::vector<std::vector<uint8_t>> got;
        auto run = [&](size_t want) {
            for (int i = 0; i < 60000 && (got.size() < want || pair.a->WaitSnd() > 0); ++i) {
                pair.Step();
                for (int n; (n = pair.b->Recv(buf)) >= 0;) got.emplace_back(buf.begin(), buf.begin() + n);
            }
        };
        // The peer's acknowledgements of a first message announce its window.
        std::vector<std::vector<uint8_t>> want = {Message(0, 10)};
        ASSERT_EQ(pair.a->Send(want[0]), 0);
        run(1);
        ASSERT_EQ(got.size(), 1u) << c.name;

        auto big = Message(1, 255 * mss);
        EXPECT_EQ(pair.a->Send(big), c.expected) << c.name;
        if (c.expected == 0) want.push_back(big);
        for (int i = 2; i < 4; ++i) {
            want.push_back(Message(i, i * mss));
            ASSERT_EQ(pair.a->Send(want.back()), 0) << c.name;
        }
        run(want.size());
        EXPECT_TRUE(got == want) << c.name << ": " << got.size() << " messages";
        EXPECT_EQ(pair.a->WaitSnd(), 0) << c.name;
    }
}

// Acknowledgements of a batch of datagrams leave together in one datagram: with ackNoDelay at
// the owner's next update, before the next flush interval; without it at the flush.
TEST(KcpEngine, AcknowledgementsOfAnInputBatchLeaveTogether) {
    struct Case {
        bool ackNoDelay;
        uint32_t sentAt;
    } cases[] = {{true, 1002}, {false, 1010}};
    for (const Case& c : cases) {
        Probe p;
        kcptest::GameTuning(p.kcp);  // flush interval 10 ms
        p.kcp.Update(1000);
        p.out.clear();
        // Segments with holes between them, so every acknowledgement is needed.
        const std::vector<uint32_t> sns = {1, 3, 5, 7, 9};
        for (uint32_t sn : sns)
            ASSERT_EQ(p.kcp.Input(Segment(7, 81, 0, 1024, 900 + sn, sn, 0, {uint8_t(sn)}), true, c.ackNoDelay), 0);
        EXPECT_TRUE(p.out.empty()) << c.ackNoDelay;  // nothing leaves during the batch
        EXPECT_EQ(p.kcp.Check(1002), c.ackNoDelay ? 1002u : 1010u);
        for (uint32_t now = 1002; now <= 1010 && p.out.empty(); ++now) {
            p.kcp.Update(now);
            if (!p.out.empty()) {
                EXPECT_EQ(now, c.sentAt) << c.ackNoDelay;
            }
        }
        ASSERT_EQ(p.out.size(), 1u) << c.ackNoDelay;
        auto acks = Decode(p.out[0]);
        ASSERT_EQ(acks.size(), sns.size());
        for (size_t i = 0; i < sns.size(); ++i) {
            EXPECT_EQ(acks[i].cmd, 82u);
            EXPECT_EQ(acks[i].sn, sns[i]);
            EXPECT_EQ(acks[i].ts, 900 + sns[i]);
            EXPECT_EQ(acks[i].una, 0u);
        }
        EXPECT_GT(p.kcp.Check(c.sentAt + 1), c.sentAt + 1) << c.ackNoDelay;  // nothing more due
    }
}

// An acknowledgement that moves the window lets the new segments out at once and nothing else:
// a retransmission it made due waits for the flush.
TEST(KcpEngine, WindowMovedByAnAcknowledgementLetsOnlyNewSegmentsOut) {
    Probe p;
    p.kcp.NoDelay(1, 10, 1, 1);  // fast resend after one skipping acknowledgement
    p.kcp.WndSize(3, 128);
    for (int i = 0; i < 4; ++i) p.kcp.Send(std::vector<uint8_t>{uint8_t(i)});
    p.kcp.Update(1000);  // sn 0, 1, 2
    ASSERT_EQ(p.kcp.SndNxt(), 3u);
    p.out.clear();
    // sn 2 arrived: sn 0 and 1 are skipped once (fast resend due); then sn 0 with una 1.
    ASSERT_EQ(p.kcp.Input(Segment(7, 82, 0, 128, 1000, 2, 0), true, true), 0);
    EXPECT_TRUE(p.out.empty());
    ASSERT_EQ(p.kcp.Input(Segment(7, 82, 0, 128, 1000, 0, 1), true, true), 0);
    ASSERT_EQ(p.out.size(), 1u);
    auto segs = Decode(p.out[0]);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].cmd, 81u);
    EXPECT_EQ(segs[0].sn, 3u);
    // The flush resends sn 1.
    p.out.clear();
    p.kcp.Update(1010);
    std::vector<uint32_t> pushed;
    for (auto& d : p.out)
        for (auto& s : Decode(d))
            if (s.cmd == 81) pushed.push_back(s.sn);
    EXPECT_EQ(pushed, (std::vector<uint32_t>{1}));
}

// On a clear link a burst of 1 KB messages costs one datagram each and a shared acknowledgement.
TEST(KcpEngine, BurstOfMessagesSharesItsAcknowledgementDatagrams) {
    Pair pair({0, 0, 5, 0, 31});
    kcptest::GameTuning(*pair.a);
    kcptest::GameTuning(*pair.b);
    std::vector<uint8_t> m(1024, 7), buf(2048);
    const int messages = 1000;
    int sent = 0, got = 0;
    for (int i = 0; i < 5000 && got < messages; ++i) {
        for (int k = 0; k < 20 && sent < messages; ++k, ++sent) ASSERT_EQ(pair.a->Send(m), 0);
        pair.Step();
        while (pair.b->Recv(buf) > 0) ++got;
    }
    ASSERT_EQ(got, messages);
    EXPECT_LE(double(pair.ab_.sent + pair.ba_.sent) / messages, 1.1);
}

// Free segments are reused as they are: whatever a segment held before (a fragment number, an
// oversized payload from the peer) must not reach the next message it carries.
TEST(KcpEngine, ReusedSegmentsCarryNothingOver) {
    Probe p;
    p.kcp.NoDelay(1, 10, 0, 1);
    const int mss = p.kcp.Mss();
    // A three-fragment message acknowledged last fragment first: the segments go back to the
    // free list frg 0, 1, 2, so frg 2 is taken first, then frg 1.
    ASSERT_EQ(p.kcp.Send(Message(1, 2 * mss + 1)), 0);
    p.kcp.Update(1000);
    for (uint32_t sn : {2u, 1u, 0u}) ASSERT_EQ(p.kcp.Input(Segment(7, 82, 0, 128, 1000, sn, 0), true, false), 0);
    ASSERT_EQ(p.kcp.WaitSnd(), 0);
    // A peer's segment longer than ordinary ones (on the frg 2 segment), read and given back: its
    // array is dropped.
    ASSERT_EQ(p.kcp.Input(Segment(7, 81, 0, 128, 1, 0, 0, std::vector<uint8_t>(5000, 4)), true, false), 0);
    std::vector<uint8_t> buf(5000);
    ASSERT_EQ(p.kcp.Recv(buf), 5000);
    p.kcp.Flush(true);  // its acknowledgement, so the next datagram starts with data

    p.kcp.SendEmptyMessage();  // on the segment without an array
    p.kcp.SendEmptyMessage();  // on the frg 1 segment
    ASSERT_EQ(p.kcp.Send(std::vector<uint8_t>{9}), 0);
    p.out.clear();
    p.kcp.Update(1010);
    std::vector<Decoded> pushes;
    for (auto& d : p.out)
        for (auto& s : Decode(d))
            if (s.cmd == 81) pushes.push_back(s);
    ASSERT_EQ(pushes.size(), 3u);
    for (const Decoded& s : pushes) EXPECT_EQ(s.frg, 0u) << "sn " << s.sn;
    EXPECT_EQ(pushes[0].len, 0u);
    EXPECT_EQ(pushes[1].len, 0u);
    EXPECT_EQ(pushes[2].len, 1u);
}
