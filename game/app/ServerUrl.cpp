/*
 * Pairs server addresses with the transport their scheme names, by comparing the start of the
 * address with a small table.
 */
#include "game/app/ServerUrl.h"

#include <cctype>

#include "engine/net/Reachability.h"

namespace {
bool HasPrefixIgnoreCase(std::string_view url, std::string_view prefix) {
    // Keeps the index below within a url shorter than the prefix.
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

const char* ToString(TransportKind kind) {
    switch (kind) {
        case TransportKind::WebSocket: return "WebSocket";
        case TransportKind::KCP: return "KCP";
        case TransportKind::HTTP: return "HTTP";
        default: return "Unknown";
    }
}

bool ServerUrl::IsInternetReachable() { return engine::Reachability::IsReachable(); }

TransportKind ServerUrl::Classify(std::string_view url) {
    static constexpr std::pair<std::string_view, TransportKind> kSchemes[] = {
        {"ws://", TransportKind::WebSocket}, {"wss://", TransportKind::WebSocket}, {"http://", TransportKind::HTTP},
        {"https://", TransportKind::HTTP},   {"kcp://", TransportKind::KCP},
    };
    for (const auto& [prefix, kind] : kSchemes)
        if (HasPrefixIgnoreCase(url, prefix)) return kind;
    return TransportKind::Unknown;
}

ServerEndpoint ServerUrl::MakeEndpoint(std::string_view url) { return {Classify(url), std::string(url)}; }

std::vector<ServerEndpoint> ServerUrl::MakeEndpoints(const std::vector<std::string>& urls) {
    std::vector<ServerEndpoint> endpoints;
    endpoints.reserve(urls.size());
    // One endpoint per url in the same order; unrecognised addresses are kept as Unknown.
    for (const auto& url : urls) endpoints.push_back(MakeEndpoint(url));
    return endpoints;
}
