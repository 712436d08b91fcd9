/*
 * Merges parameters into a URL by taking its query apart into a map, overlaying the given entries
 * and writing the map back. Values are unescaped on the way in and escaped on the way out, so the
 * URL's own parameters may come out escaped differently.
 */
#include "network/ws/ConnExtension.h"

#include "engine/base/Exceptions.h"
#include "engine/web/UrlEncoding.h"

namespace Vantor::Framework::Network::Ws {

std::string ConnExtension::AddParams(const std::optional<std::string>& url, const std::optional<ParamMap>& paramsDic) {
    if (!url) throw engine::ArgumentNullException("Value cannot be null. (Parameter 'url')");
    if (!paramsDic) return *url;
    engine::Url::UriParts parts = engine::Url::ParseAbsolute(*url);
    ParamMap merged = ParseQueryString(parts.query);
    for (const auto& [key, value] : *paramsDic) merged.Set(key, value);
    parts.query = ToQueryString(merged);
    // With no parameters left, the question mark goes too.
    parts.hasQuery = !parts.query.empty();
    // An empty path becomes a slash, so the query always follows a path.
    if (parts.path.empty()) parts.path = "/";
    return parts.ToString();
}

ParamMap ConnExtension::ParseQueryString(const std::string& query) {
    ParamMap result;
    size_t start = query.find_first_not_of('?');
    if (start == std::string::npos) return result;
    std::string text = query.substr(start);
    size_t pos = 0;
    for (;;) {
        size_t amp = text.find('&', pos);
        std::string piece = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = piece.find('=');
        if (eq != std::string::npos) {
            // The value ends at a second equals sign: a=b=c gives key a with value b.
            size_t eq2 = piece.find('=', eq + 1);
            std::string key = engine::Url::Unescape(piece.substr(0, eq));
            std::string value = engine::Url::Unescape(
                piece.substr(eq + 1, eq2 == std::string::npos ? std::string::npos : eq2 - eq - 1));
            // Compared after unescaping, so a and %61 count as the same key.
            if (result.Find(key)) throw engine::ArgumentException("An item with the same key has already been added. Key: " + key);
            result.Set(key, value);
        }
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return result;
}

std::string ConnExtension::ToQueryString(const ParamMap& queryDict) {
    std::string text;
    for (const auto& [key, value] : queryDict) {
        if (!text.empty()) text += "&";
        text += engine::Url::Escape(key) + "=" + engine::Url::Escape(value);
    }
    return text;
}

}  // namespace Vantor::Framework::Network::Ws
