#pragma once
// Game-server endpoints: the transport of an address by its scheme.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TransportKind : int32_t { Unknown = 0, WebSocket = 1, KCP = 2, HTTP = 3 };
const char* ToString(TransportKind kind);

struct ServerEndpoint {
    TransportKind kind = TransportKind::Unknown;
    std::string address;
};

class ServerUrl {
public:
    static bool IsInternetReachable();
    // ws:// and wss:// WebSocket, http:// and https:// HTTP, kcp:// KCP (any letter case);
    // anything else Unknown.
    static TransportKind Classify(std::string_view url);
    static ServerEndpoint MakeEndpoint(std::string_view url);
    static std::vector<ServerEndpoint> MakeEndpoints(const std::vector<std::string>& urls);
};
