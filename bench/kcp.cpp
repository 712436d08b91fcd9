// KCP engine pair over an in-memory link with the game's tuning: messages/s and MB/s for 64 B,
// 1 KB and 64 KB messages at 0 %, 1 % and 10 % loss, against a memcpy of the same bytes measured
// in the same run; heap allocations per message in steady state, send-buffer segments visited per
// acknowledgement, datagrams per message (at 0 % loss also with lazy acknowledgements, beside the
// game's acknowledge-immediately setting) and mutex acquisitions per message. The session's
// loopback round trip (send -> sandbox echo -> main-thread callback) against the run loop's 10 ms
// tick and a raw UDP echo; an idle service cycle against one clock read.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <pthread.h>
#include <valgrind/callgrind.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "network/kcp/KcpClient.h"
#include "network/kcp/KcpNetWorkService.h"
#include "network/kcp/ThreadMediator.h"
#include "network/kcp/core/KCP.h"
#include "sandbox/kcp/KcpPeer.h"

#include "BenchSupport.h"

// No lock and no atomic on the per-segment path, checked two ways. Locks: std::mutex (and every
// other lock of the standard library) goes through pthread_mutex_lock, which this program
// defines, so the dynamic linker binds every caller to the counting wrapper below; it counts
// while a LockWatch lives on the calling thread (around the pair's work, not the benchmark
// library's own start and stop), and a pair run that takes a lock in steady state reports
// locks_per_msg above 0 and fails. Atomics leave no
// call to count: the engine (network/kcp/core/KCP.cpp) includes neither <atomic> nor <mutex>, and
// `objdump -d build/dev/CMakeFiles/client.dir/network/kcp/core/KCP.cpp.o | grep -c lock` is 0.
//
// Instructions per message: the measured loop of a pair run is the only code callgrind
// instruments when started with --instr-atstart=no, and each run prints the messages it measured
// under valgrind: `valgrind --tool=callgrind --instr-atstart=no bench/bench_kcp
// --benchmark_min_time=1 --benchmark_filter='BM_KcpPair/bytes:1024/loss_pct:1$'` gives the
// instructions ("Collected") to divide by the sum of the printed messages.
namespace {
long gLocks = 0;  // counted on the thread of a LockWatch only
thread_local bool tWatchLocks = false;
struct LockWatch {
    LockWatch() { tWatchLocks = true; }
    ~LockWatch() { tWatchLocks = false; }
};
}  // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (tWatchLocks) ++gLocks;
    return real(mutex);
}

namespace {

using Vantor::Framework::Network::Kcp::Core::KCP;

// Fixed slots for datagrams in flight: no allocation after construction.
class Wire {
public:
    explicit Wire(double loss, uint64_t seed, bool ackNoDelay = true)
        : lossPerMillion_(uint32_t(loss * 1000000)), rng_(seed), ackNoDelay_(ackNoDelay) {
        slots_.resize(kSlots);
        for (auto& s : slots_) s.bytes.resize(1500);
    }
    void Push(const uint8_t* d, int n) {
        ++pushed;
        if (lossPerMillion_ && Next() % 1000000 < lossPerMillion_) return;
        if (count_ == kSlots) return;  // link full: dropped
        Slot& s = slots_[(head_ + count_) % kSlots];
        std::memcpy(s.bytes.data(), d, size_t(n));
        s.length = n;
        ++count_;
    }
    // Delivers what was pushed before this call.
    void Deliver(KCP& into) {
        size_t n = count_;
        for (size_t i = 0; i < n; ++i) {
            Slot& s = slots_[head_];
            into.Input(s.bytes.data(), 0, s.length, true, ackNoDelay_);
            head_ = (head_ + 1) % kSlots;
            --count_;
        }
    }

    int64_t pushed = 0;  // datagrams sent into the wire

private:
    static constexpr size_t kSlots = 8192;
    struct Slot {
        std::vector<uint8_t> bytes;
        int length = 0;
    };
    uint64_t Next() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        return rng_;
    }
    uint32_t lossPerMillion_;
    uint64_t rng_;
    bool ackNoDelay_;
    std::vector<Slot> slots_;
    size_t head_ = 0, count_ = 0;
};

void GameTuning(KCP& k) {
    k.NoDelay(1, 10, 2, 1);
    k.WndSize(1024, 1024);
    k.SetMtu(1400);
}

double MemcpyNanosPerByte(size_t size) {
    std::vector<uint8_t> src(size, 1), dst(size, 2);
    const int reps = int(std::max<size_t>(64, (64u << 20) / size));
    double best = 1e300;
    for (int round = 0; round < 4; ++round) {  // the first round warms caches; keep the best
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) {
            src[size_t(i) % size] = uint8_t(i);
            std::memcpy(dst.data(), src.data(), size);
            benchmark::DoNotOptimize(dst.data());
            benchmark::ClobberMemory();
        }
        auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, ns / (double(reps) * double(size)));
    }
    return best;
}

void BM_Memcpy(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    std::vector<uint8_t> src(size, 1), dst(size);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), size);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void KcpPair(benchmark::State& state, bool ackNoDelay, int maxWaiting = 512) {
    const size_t size = size_t(state.range(0));
    const double loss = double(state.range(1)) / 100.0;
    Wire ab(loss, 0x9E3779B97F4A7C15ull, ackNoDelay), ba(loss, 0xD1B54A32D192ED03ull, ackNoDelay);
    KCP a(1, [&](const uint8_t* d, int n) { ab.Push(d, n); });
    KCP b(1, [&](const uint8_t* d, int n) { ba.Push(d, n); });
    GameTuning(a);
    GameTuning(b);
    std::vector<uint8_t> msg(size, 0x5A), out(size);
    uint32_t now = 1;
    int64_t received = 0;
    const int backlog = int(std::max<size_t>(4, 256 * 1376 / size / 4 + 1));

    auto step = [&] {
        ab.Deliver(b);
        ba.Deliver(a);
        a.Update(now);
        b.Update(now);
        ++now;
        while (b.Recv(out.data(), 0, int(out.size())) > 0) ++received;
    };
    auto pump = [&](int messages) {
        for (int i = 0; i < messages; ++i) {
            while (a.WaitSnd() > maxWaiting) step();
            a.Send(msg.data(), 0, int(size));
            if (i % backlog == 0) step();
        }
        while (a.WaitSnd() > 0 || b.PeekSize() > 0) step();
    };
    // Warm up until free lists and queues reach their working sizes: three rounds in a row that
    // allocate nothing (an engine's free list grows with the most segments it holds at once).
    for (int round = 0, quiet = 0; round < 40 && quiet < 3; ++round) {
        const long before = bench::Allocations();
        pump(2000);
        quiet = bench::Allocations() == before ? quiet + 1 : 0;
    }

    received = 0;
    const uint64_t acksBefore = a.AcksParsed(), visitsBefore = a.AckVisits();
    const int64_t datagramsBefore = ab.pushed + ba.pushed;
    const long allocsBefore = bench::Allocations();
    const long locksBefore = gLocks;
    CALLGRIND_START_INSTRUMENTATION;
    auto t0 = std::chrono::steady_clock::now();
    int64_t sent = 0;
    for (auto _ : state) {
        LockWatch watch;
        while (a.WaitSnd() > maxWaiting) step();
        a.Send(msg.data(), 0, int(size));
        ++sent;
        if (sent % backlog == 0) step();
    }
    {
        LockWatch watch;
        while (a.WaitSnd() > 0 || b.PeekSize() > 0) step();
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    CALLGRIND_STOP_INSTRUMENTATION;
    const long allocs = bench::Allocations() - allocsBefore;
    const long locks = gLocks - locksBefore;
    if (RUNNING_ON_VALGRIND) std::fprintf(stderr, "measured %lld messages\n", static_cast<long long>(received));

    if (received != sent) state.SkipWithError("messages lost");
    if (locks > 0) state.SkipWithError("a lock was taken in steady state");
    state.SetBytesProcessed(received * int64_t(size));
    state.SetItemsProcessed(received);
    state.counters["allocs_per_msg"] = double(allocs) / double(std::max<int64_t>(1, received));
    state.counters["locks_per_msg"] = double(locks) / double(std::max<int64_t>(1, received));
    state.counters["visits_per_ack"] =
        double(a.AckVisits() - visitsBefore) / double(std::max<uint64_t>(1, a.AcksParsed() - acksBefore));
    state.counters["datagrams_per_msg"] =
        double(ab.pushed + ba.pushed - datagramsBefore) / double(std::max<int64_t>(1, received));
    state.counters["x_memcpy"] = (ns / (double(received) * double(size))) / MemcpyNanosPerByte(size);
}

void BM_KcpPair(benchmark::State& state) { KcpPair(state, true); }
// The same with acknowledgements sent at the next flush instead of at once.
void BM_KcpPairLazyAck(benchmark::State& state) { KcpPair(state, false); }
// The sender keeps up to `waiting` segments unacknowledged: how the cost of an acknowledgement
// moves with the segments in flight.
void BM_KcpPairInFlight(benchmark::State& state) { KcpPair(state, true, int(state.range(2))); }

// Baseline: a datagram echoed by a plain thread over loopback.
void BM_RawUdpEcho(benchmark::State& state) {
    namespace ip = boost::asio::ip;
    boost::asio::io_context io;
    ip::udp::socket server(io, ip::udp::endpoint(ip::make_address("127.0.0.1"), 0));
    ip::udp::socket client(io, ip::udp::endpoint(ip::make_address("127.0.0.1"), 0));
    client.connect(server.local_endpoint());
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        std::array<uint8_t, 2048> buf;
        ip::udp::endpoint from;
        while (!stop) {
            boost::system::error_code ec;
            size_t n = server.receive_from(boost::asio::buffer(buf), from, 0, ec);
            if (ec || stop) break;
            server.send_to(boost::asio::buffer(buf.data(), n), from, 0, ec);
        }
    });
    std::array<uint8_t, 64> msg{}, back{};
    for (auto _ : state) {
        client.send(boost::asio::buffer(msg));
        client.receive(boost::asio::buffer(back));
    }
    stop = true;
    client.send(boost::asio::buffer(msg));
    echo.join();
}

void BM_SessionRoundTrip(benchmark::State& state) {
    using namespace Vantor::Framework::Network::Kcp;
    engine::Player player(std::make_shared<engine::RealClock>());  // the transport runs on it
    ThreadMediator::Setup();
    sandbox::KcpPeer peer;
    KcpClient client(KcpConfig::GameDefaults("127.0.0.1", peer.Port(), std::nullopt));
    bool open = false;
    int64_t echoed = 0;
    client.OnOpen = [&] { open = true; };
    client.OnMessage = [&](const std::vector<uint8_t>&) { ++echoed; };
    client.Connect();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!open && std::chrono::steady_clock::now() < deadline) player.Tick(0.001f);
    if (!open) {
        state.SkipWithError("session did not open");
        return;
    }
    std::vector<uint8_t> msg(64, 1);
    double worst = 0, total = 0;
    for (auto _ : state) {
        int64_t want = echoed + 1;
        auto t0 = std::chrono::steady_clock::now();
        client.SendData(msg);
        while (echoed < want) player.Tick(0.0f);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
    }
    // Round trip in run-loop ticks (10 ms): the target is at most two.
    state.counters["ticks_mean"] = total / double(std::max<int64_t>(1, state.iterations())) / KcpClient::IUPDATE_INTERVAL;
    state.counters["ticks_worst"] = worst / KcpClient::IUPDATE_INTERVAL;
}

// An idle cycle of the service (nothing queued, engine not due) against one clock read.
void BM_IdleServiceCycle(benchmark::State& state) {
    using namespace Vantor::Framework::Network::Kcp;
    KcpNetWorkService service;
    service.Init(KcpConfig::GameDefaults("127.0.0.1", 9, std::nullopt), [](auto&) {}, [](auto, const auto&) {});
    service.Update();  // the first cycle runs the engine and learns its next due time
    auto clock0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(service.CurrentMS());
    double clockNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - clock0).count() / 1e5;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) service.Update();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.counters["x_clock_read"] = ns / double(std::max<int64_t>(1, state.iterations())) / clockNs;
}

void BM_ClockRead(benchmark::State& state) {
    using namespace Vantor::Framework::Network::Kcp;
    KcpNetWorkService service;
    for (auto _ : state) benchmark::DoNotOptimize(service.CurrentMS());
}

}  // namespace

BENCHMARK(BM_RawUdpEcho)->UseRealTime();
BENCHMARK(BM_SessionRoundTrip)->UseRealTime();
BENCHMARK(BM_ClockRead);
BENCHMARK(BM_IdleServiceCycle);
BENCHMARK(BM_Memcpy)->Arg(64)->Arg(1024)->Arg(65536);
BENCHMARK(BM_KcpPair)
    ->ArgNames({"bytes", "loss_pct"})
    ->ArgsProduct({{64, 1024, 65536}, {0, 1, 10}});
BENCHMARK(BM_KcpPairLazyAck)->ArgNames({"bytes", "loss_pct"})->ArgsProduct({{64, 1024, 65536}, {0}});
BENCHMARK(BM_KcpPairInFlight)->ArgNames({"bytes", "loss_pct", "waiting"})->ArgsProduct({{1024}, {1, 10}, {64, 256, 1024}});

BENCHMARK_MAIN();
