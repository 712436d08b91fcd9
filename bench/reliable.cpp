// The reliable message layer fed N pushes of one topic shuffled within windows of 100 (held and
// re-sequenced), against the same pushes in order (delivered at once). Reports messages per
// second, the peak of heap bytes in use while feeding, the most messages held at once and, in
// BM_ShuffledVsOrdered, the time ratio against the ordered feed measured in the same run.
// Run at 1k, 10k and 100k: the per-message cost must stay flat (no quadratic growth).
#include <benchmark/benchmark.h>

// The counting allocator below pairs malloc and free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#pragma GCC diagnostic ignored "-Warray-bounds"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "network/reliable/WsReliableMsgSdkImpl.h"

namespace {

std::atomic<int64_t> g_inUse{0};
std::atomic<int64_t> g_peak{0};

}  // namespace

void* operator new(size_t size) {
    size_t* block = static_cast<size_t*>(std::malloc(size + sizeof(size_t) * 2));
    if (!block) throw std::bad_alloc();
    block[0] = size;
    int64_t now = g_inUse.fetch_add(int64_t(size), std::memory_order_relaxed) + int64_t(size);
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return block + 2;
}
void operator delete(void* p) noexcept {  // NOLINT
    if (!p) return;
    size_t* block = static_cast<size_t*>(p) - 2;
    g_inUse.fetch_sub(int64_t(block[0]), std::memory_order_relaxed);
    std::free(block);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using Social::WS::WsReliableMsg;
using Social::WS::WsReliableMsgSdkImpl;

// The ids in feeding order: 1..n, shuffled within each window of 100 when asked.
std::vector<uint32_t> MakeOrder(int n, bool shuffled) {
    std::vector<uint32_t> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = uint32_t(i + 1);
    if (shuffled) {
        std::mt19937 random(7);
        for (size_t start = 0; start < order.size(); start += 100)
            std::shuffle(order.begin() + long(start), order.begin() + long(std::min(start + 100, order.size())), random);
    }
    return order;
}

struct Run {
    int64_t delivered = 0;
    size_t heldPeak = 0;
    int64_t peakBytes = 0;
};

// Feeds every id as a push into a fresh service. The push objects come from a pool of one
// window (every window is complete before the next begins), so the inputs stay in cache and
// the layer's own cost is measured. The pass loop gets one frame at the end to finish.
Run Feed(const std::vector<uint32_t>& order, engine::Player& player) {
    static std::vector<std::shared_ptr<ws_proto::Resp>> pool = [] {
        std::vector<std::shared_ptr<ws_proto::Resp>> made;
        for (int i = 0; i < 100; ++i) {
            auto resp = std::make_shared<ws_proto::Resp>();
            resp->set_identifier(2001);
            resp->mutable_pushdata()->set_topic(1);
            resp->mutable_pushdata()->set_event("topic.push");
            made.push_back(std::move(resp));
        }
        return made;
    }();
    Run run;
    int64_t base = g_inUse.load();
    g_peak.store(base);
    {
        WsReliableMsg service(std::make_shared<WsReliableMsgSdkImpl>());
        service.callbackMsg = [&](const std::shared_ptr<const ws_proto::GeneralMsgData>&) { ++run.delivered; };
        for (size_t i = 0; i < order.size(); ++i) {
            const auto& push = pool[i % pool.size()];
            push->mutable_pushdata()->set_seqid(order[i]);
            service.OnReceivedData(push);
            run.heldPeak = std::max(run.heldPeak, service.ReSequencer().HeldCount());
        }
        run.peakBytes = g_peak.load() - base;
    }
    player.Tick(1.0f);
    return run;
}

engine::Player& ThePlayer() {
    static engine::Player player(std::make_shared<engine::ManualClock>());
    return player;
}

void Report(benchmark::State& state, const Run& run, int n) {
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["peak_bytes"] = double(run.peakBytes);
    state.counters["peak_bytes_per_msg"] = double(run.peakBytes) / n;
    state.counters["held_peak"] = double(run.heldPeak);
    if (run.delivered != n) state.SkipWithError("not every message was delivered");
}

void BM_OrderedFeed(benchmark::State& state) {
    engine::Log::SetConsole(false);
    int n = int(state.range(0));
    auto pushes = MakeOrder(n, false);
    Run run;
    for (auto _ : state) run = Feed(pushes, ThePlayer());
    Report(state, run, n);
}

void BM_ShuffledFeed(benchmark::State& state) {
    engine::Log::SetConsole(false);
    int n = int(state.range(0));
    auto pushes = MakeOrder(n, true);
    Run run;
    for (auto _ : state) run = Feed(pushes, ThePlayer());
    Report(state, run, n);
}

// Shuffled feed time over ordered feed time, both measured here.
void BM_ShuffledVsOrdered(benchmark::State& state) {
    engine::Log::SetConsole(false);
    int n = int(state.range(0));
    auto ordered = MakeOrder(n, false), shuffled = MakeOrder(n, true);
    double orderedNs = 0, shuffledNs = 0;
    Run run;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Feed(ordered, ThePlayer());
        auto t1 = std::chrono::steady_clock::now();
        run = Feed(shuffled, ThePlayer());
        auto t2 = std::chrono::steady_clock::now();
        orderedNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        shuffledNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["x_ordered"] = shuffledNs / orderedNs;
    state.counters["shuffled_ns_per_msg"] = shuffledNs / double(state.iterations()) / n;
    state.counters["ordered_ns_per_msg"] = orderedNs / double(state.iterations()) / n;
    Report(state, run, n);
}

}  // namespace

BENCHMARK(BM_OrderedFeed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShuffledFeed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShuffledVsOrdered)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
