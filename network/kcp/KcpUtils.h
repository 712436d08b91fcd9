#pragma once
// Host resolution, parsing of server addresses and the device's reachability.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <concurrentqueue/concurrentqueue.h>

#include <memory>

#include <boost/asio/ip/address.hpp>

#include "network/kcp/core/ByteBuffer.h"

namespace Vantor::Framework::Network::Kcp {

// A parsed address. Only absolute addresses have a host and a port.
struct KcpUri {
    bool IsAbsolute = false;
    std::string Scheme;
    std::string Host;
    int32_t Port = -1;  // -1: none given and no default for the scheme
    std::string Text;
};

class KcpUtils {
public:
    // The first address the system resolver gives (an IPv4 one when there is one); false, with a
    // log line, when the name does not resolve.
    static bool ResolveHostname(const std::string& hostname, boost::asio::ip::address& ipAddress);
    static std::optional<KcpUri> ToUri(std::string_view value);
    // Reachable over a carrier data network or a local area network.
    static bool CheckNetwork();
    // Returns every buffer in the queue to its pool; the queue stays in place, empty.
    static void ClearConcurrentQueue(moodycamel::ConcurrentQueue<std::unique_ptr<Core::ByteBuffer>>& queue);

private:
    static bool MaybeUri(std::string_view value);
    static bool IsPredefinedScheme(std::string_view value);
};

}  // namespace Vantor::Framework::Network::Kcp
