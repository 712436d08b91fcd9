/*
 * Turns server address text into its parts and host names into IP addresses, and holds small
 * helpers for state names, reachability and emptying queues. ToUri first asks MaybeUri whether the
 * text starts with a known scheme; if so it splits off host and port, otherwise it returns a
 * relative address without a host. ResolveHostname is a separate step that takes a bare host name
 * or IP literal. The functions share no state of their own.
 */
#include "network/kcp/KcpUtils.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/system/system_error.hpp>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "network/kcp/KcpTypes.h"

namespace Vantor::Framework::Network::Kcp {

const char* ToString(KcpStates state) {
    switch (state) {
        case KcpStates::None: return "None";
        case KcpStates::Connecting: return "Connecting";
        case KcpStates::Connected: return "Connected";
        case KcpStates::Closing: return "Closing";
        case KcpStates::Closed: return "Closed";
        case KcpStates::Reconnecting: return "Reconnecting";
        case KcpStates::MuteReconnecting: return "MuteReconnecting";
    }
    // Reached by a value outside the enumeration, such as 7 cast to KcpStates.
    return "Unknown";
}

bool KcpUtils::ResolveHostname(const std::string& hostname, boost::asio::ip::address& ipAddress) {
    namespace ip = boost::asio::ip;
    boost::system::error_code ec;
    // A literal address skips the resolver and is returned whatever its family, IPv6 included.
    ip::address literal = ip::make_address(hostname, ec);
    if (!ec) {
        ipAddress = literal;
        return true;
    }
    boost::asio::io_context io;
    ip::udp::resolver resolver(io);
    // Blocks the calling thread until the system resolver answers.
    auto results = resolver.resolve(hostname, "", ec);
    if (ec) {
        engine::Log::Info("[KCP] Failed to resolve host: " + hostname + " reason: " + ec.message());
        ipAddress = boost::asio::ip::address();
        return false;
    }
    if (results.empty()) {
        ipAddress = boost::asio::ip::address();
        return false;
    }
    // The socket is IPv4: take the first IPv4 answer when there is one.
    for (const auto& entry : results) {
        if (entry.endpoint().address().is_v4()) {
            ipAddress = entry.endpoint().address();
            return true;
        }
    }
    // No IPv4 answer: the call still succeeds, but DoConnect throws for such an address because
    // its socket is IPv4.
    ipAddress = results.begin()->endpoint().address();
    return true;
}

// The comparison is case-sensitive, so "HTTP" is not recognised. A scheme added here must sit
// under its first letter and fit the length limits in MaybeUri.
bool KcpUtils::IsPredefinedScheme(std::string_view value) {
    if (value.empty()) return false;
    switch (value[0]) {
        case 'f': return value == "file" || value == "ftp";
        case 'g': return value == "gopher";
        case 'h': return value == "http" || value == "https";
        case 'k': return value == "kcp";
        case 'm': return value == "mailto";
        case 'n':
            if (value.size() > 1 && value[1] == 'e') return value == "news" || value == "net.pipe" || value == "net.tcp";
            return value == "nntp";
        case 'w': return value == "ws" || value == "wss";
        default: return false;
    }
}

bool KcpUtils::MaybeUri(std::string_view value) {
    size_t colon = value.find(':');
    // The colon's index is the scheme's length, from "ws" (2) to "net.pipe" (8). Text like
    // "host:7000" passes this test but fails the next, so a plain host and port counts as a
    // relative address.
    if (colon == std::string_view::npos || colon < 2 || colon > 9) return false;
    return IsPredefinedScheme(value.substr(0, colon));
}

namespace {

int32_t DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    if (scheme == "gopher") return 70;
    if (scheme == "nntp") return 119;
    if (scheme == "mailto") return 25;
    if (scheme == "net.tcp") return 808;
    // Includes kcp: an address with that scheme and no port keeps Port at -1.
    return -1;
}

bool ParsePort(std::string_view text, int32_t& port) {
    // Five digits at most keep v within 99999, so it cannot overflow; "65536" passes here and
    // fails the range check below. On failure port is left unchanged.
    if (text.empty() || text.size() > 5) return false;
    int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 65535) return false;
    port = v;
    return true;
}

}  // namespace

std::optional<KcpUri> KcpUtils::ToUri(std::string_view value) {
    if (value.empty()) return std::nullopt;
    KcpUri uri;
    uri.Text = std::string(value);
    if (!MaybeUri(value)) {
        // A relative address: no host. Text with spaces or controls does not parse.
        for (char c : value)
            if (uint8_t(c) <= 0x20) return std::nullopt;
        return uri;
    }
    size_t colon = value.find(':');
    uri.IsAbsolute = true;
    uri.Scheme = std::string(value.substr(0, colon));
    // Set before the authority is parsed, so an explicit port overwrites it and a missing or empty
    // one leaves it in place.
    uri.Port = DefaultPort(uri.Scheme);
    std::string_view rest = value.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return uri;  // mailto:, news: ... carry no authority
    rest.remove_prefix(2);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    // A bracketed IPv6 host contains colons itself, so the port is looked for after the closing
    // bracket. "[::1]:7000" gives Host "[::1]", brackets kept, and Port 7000.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            port = after.substr(1);
            if (port.empty()) port = {};
            else if (!ParsePort(port, uri.Port)) return std::nullopt;
        }
    } else {
        size_t c = authority.rfind(':');
        if (c != std::string_view::npos) {
            host = authority.substr(0, c);
            port = authority.substr(c + 1);
            if (!port.empty() && !ParsePort(port, uri.Port)) return std::nullopt;
        }
    }
    if (host.empty() && uri.Scheme != "file") return std::nullopt;
    for (char ch : host)
        if (uint8_t(ch) <= 0x20) return std::nullopt;
    uri.Host = std::string(host);
    return uri;
}

bool KcpUtils::CheckNetwork() {
    auto r = engine::Reachability::Current();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void KcpUtils::ClearConcurrentQueue(moodycamel::ConcurrentQueue<std::unique_ptr<Core::ByteBuffer>>& queue) {
    // Stops at the first failed dequeue, so an item that another thread adds meanwhile can remain.
    std::unique_ptr<Core::ByteBuffer> item;
    while (queue.try_dequeue(item)) Core::ByteBuffer::ClearObj(std::move(item));
}

}  // namespace Vantor::Framework::Network::Kcp
