#pragma once
// Merging query parameters into a URL.
#include <optional>
#include <string>

#include "network/ws/ConnConfig.h"

namespace Vantor::Framework::Network::Ws {

class ConnExtension {
public:
    // The URL with the parameters merged into its query: a parameter of an existing key replaces
    // the URL's value in its position, new ones follow in map order; scheme, host, port, path and
    // fragment stay. An absent map returns the URL unchanged. ArgumentNullException for an absent
    // URL; ArgumentException when its own query names a key twice; FormatException when it is not
    // an absolute URI.
    static std::string AddParams(const std::optional<std::string>& url, const std::optional<ParamMap>& paramsDic);
    // Strips leading '?', splits on '&' and '=', unescapes; pieces without '=' are dropped and
    // text after a second '=' is lost.
    static ParamMap ParseQueryString(const std::string& query);
    static std::string ToQueryString(const ParamMap& queryDict);
};

}  // namespace Vantor::Framework::Network::Ws
