/*
 * Escapes and unescapes URL text and splits absolute URLs into their parts. Escape and Unescape
 * work byte by byte, with a space travelling as '+', so a UTF-8 character becomes several %xx
 * groups. TryParseAbsolute is purely syntactic: it takes off scheme and authority from the front,
 * then splits the rest from the back, without percent-decoding. ParseAbsolute wraps it with an
 * exception, and ToString joins the parts again.
 */
#include "engine/web/UrlEncoding.h"

#include <cctype>
#include <cstring>

#include "engine/base/Exceptions.h"

namespace engine::Url {

namespace {

bool NeedsEscape(unsigned char c) {
    if (c < 0x20 || c > 0x7E) return true;
    return std::strchr("@&;:<>=?\"'/\\!#%+$,{}|^[]`", c) != nullptr;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ValidScheme(std::string_view s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

std::string Escape(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (NeedsEscape(c)) {
            out += '%';
            // High digit, then low: '/' is 0x2f, so "a b/c" becomes "a+b%2fc".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // "%2f" gives 2 * 16 + 15 = 47, which is '/'. A '%' without two hex digits after it is
        // kept as is, so "%zz" and a trailing "%2" stay unchanged.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UriParts::ToString() const {
    std::string text = scheme + "://" + authority + path;
    // The flag decides, not the text, so a URL ending in a bare '?' keeps it.
    if (hasQuery) text += "?" + query;
    if (hasFragment) text += "#" + fragment;
    return text;
}

bool TryParseAbsolute(std::string_view text, UriParts& out) {
    // Cleared up front, but possibly part-filled when false is returned, so use it only on
    // success.
    out = UriParts{};
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || !ValidScheme(text.substr(0, colon))) return false;
    if (text.substr(colon + 1, 2) != "//") return false;
    out.scheme = std::string(text.substr(0, colon));
    for (char& c : out.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = text.substr(colon + 3);
    size_t end = rest.find_first_of("/?#");
    out.authority = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    std::string_view host = out.authority;
    // The last '@' ends the user info: "u@h:80" leaves "h:80".
    if (size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut at ']' rather than at the first
    // ':'; the brackets stay in `out.host`.
    if (!host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        out.host = std::string(host.substr(0, close + 1));
        host = host.substr(close + 1);
        if (!host.empty() && host[0] != ':') return false;
    } else {
        size_t portColon = host.find(':');
        out.host = std::string(host.substr(0, portColon));
        host = portColon == std::string_view::npos ? std::string_view() : host.substr(portColon);
    }
    // By now `host` holds just what follows the host name: nothing, or text starting with ':'.
    if (!host.empty()) {  // ":port"
        std::string_view port = host.substr(1);
        if (port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    if (out.host.empty() && out.scheme != "file") return false;
    // The fragment is cut before the query, since a '?' after '#' belongs to the fragment:
    // "/a?b#c?d" gives path "/a", query "b" and fragment "c?d".
    size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        out.hasFragment = true;
        out.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        out.hasQuery = true;
        out.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    out.path = std::string(rest);
    return true;
}

UriParts ParseAbsolute(std::string_view text) {
    UriParts parts;
    if (!TryParseAbsolute(text, parts))
        throw FormatException("Invalid URI: the text is not an absolute URI: " + std::string(text));
    return parts;
}

}  // namespace engine::Url
