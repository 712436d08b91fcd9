#pragma once
// Bytes the client's transports moved, each way, counted where they meet the socket: UDP
// datagrams, WebSocket message payloads, HTTP requests and replies with their headers. Any thread.
#include <cstdint>

namespace engine {

enum class Transport { Udp, WebSocket, Http };

struct TrafficStats {
    static void AddSent(Transport transport, uint64_t bytes);
    static void AddReceived(Transport transport, uint64_t bytes);
    static uint64_t Sent(Transport transport);
    static uint64_t Received(Transport transport);
    static void Reset();
    static const char* Name(Transport transport);
};

}  // namespace engine
