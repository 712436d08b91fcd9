#pragma once
// Form-style escaping of URL query keys and values, and checks of absolute URIs.
#include <string>
#include <string_view>

namespace engine::Url {

// UTF-8 bytes; a space becomes "+"; bytes below 0x20 or above 0x7E and each of
// @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] ` become "%" and two lowercase hex digits.
std::string Escape(std::string_view text);
// Reverses Escape: "+" is a space, "%" with two hex digits is that byte; other text stays.
std::string Unescape(std::string_view text);

// The parts of an absolute URI ("scheme://authority/path?query#fragment"). `query` and
// `fragment` exclude their '?' and '#'; `hasQuery`/`hasFragment` tell an empty one from none.
struct UriParts {
    std::string scheme;
    std::string authority;  // user info, host and port as written
    std::string host;
    std::string path;
    std::string query;
    std::string fragment;
    bool hasQuery = false;
    bool hasFragment = false;
    std::string ToString() const;
};

// False for a text that is not an absolute URI with a scheme and a host (file: may have none).
bool TryParseAbsolute(std::string_view text, UriParts& out);
// TryParseAbsolute that throws FormatException naming the text.
UriParts ParseAbsolute(std::string_view text);

}  // namespace engine::Url
