/*
 * Counts bytes per transport and direction in atomic arrays, so concurrent adds lose nothing.
 */
#include "engine/net/TrafficStats.h"

#include <atomic>

namespace engine {

namespace {

// Must match the number of Transport values, since the enum value is the index.
constexpr int kTransports = 3;
std::atomic<uint64_t> g_sent[kTransports];
std::atomic<uint64_t> g_received[kTransports];

}  // namespace

void TrafficStats::AddSent(Transport t, uint64_t bytes) { g_sent[int(t)].fetch_add(bytes, std::memory_order_relaxed); }
void TrafficStats::AddReceived(Transport t, uint64_t bytes) {
    g_received[int(t)].fetch_add(bytes, std::memory_order_relaxed);
}
uint64_t TrafficStats::Sent(Transport t) { return g_sent[int(t)].load(std::memory_order_relaxed); }
uint64_t TrafficStats::Received(Transport t) { return g_received[int(t)].load(std::memory_order_relaxed); }

// Clears slot by slot, so a concurrent reader may see old and cleared totals mixed.
void TrafficStats::Reset() {
    for (int i = 0; i < kTransports; ++i) {
        g_sent[i].store(0, std::memory_order_relaxed);
        g_received[i].store(0, std::memory_order_relaxed);
    }
}

const char* TrafficStats::Name(Transport t) {
    switch (t) {
        case Transport::Udp: return "udp";
        case Transport::WebSocket: return "websocket";
        case Transport::Http: return "http";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace engine
