#include "engine/base/Guid.h"

#include <openssl/rand.h>

#include <random>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads 32 hex digits, with hyphens after digits 8, 12, 16 and 20 when hyphens is set.
bool ReadDigits(std::string_view s, bool hyphens, Guid::Bytes& out) {
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (s[pos] != '-') return false;
            ++pos;
        }
        const int hi = HexValue(s[pos]), lo = HexValue(s[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return pos == s.size();
}

}  // namespace

Guid Guid::NewGuid() {
    Bytes b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device rd;
        for (auto& v : b) v = static_cast<uint8_t>(rd());
    }
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(b);
}

std::string Guid::ToString(std::string_view format) const {
    char f = 'D';
    if (format.size() == 1) {
        f = static_cast<char>(format[0] & ~0x20);
    } else if (!format.empty()) {
        f = '?';
    }
    if (f != 'D' && f != 'N' && f != 'B' && f != 'P')
        throw FormatException("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(38);
    if (f == 'B') out.push_back('{');
    if (f == 'P') out.push_back('(');
    for (int i = 0; i < 16; ++i) {
        if (f != 'N' && (i == 4 || i == 6 || i == 8 || i == 10)) out.push_back('-');
        out.push_back(kDigits[bytes_[i] >> 4]);
        out.push_back(kDigits[bytes_[i] & 15]);
    }
    if (f == 'B') out.push_back('}');
    if (f == 'P') out.push_back(')');
    return out;
}

bool Guid::TryParse(std::string_view s, Guid& out) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    Bytes b{};
    bool ok = false;
    if (s.size() == 32) {
        ok = ReadDigits(s, false, b);
    } else if (s.size() == 36) {
        ok = ReadDigits(s, true, b);
    } else if (s.size() == 38 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')'))) {
        ok = ReadDigits(s.substr(1, 36), true, b);
    }
    if (!ok) {
        out = Guid();
        return false;
    }
    out = Guid(b);
    return true;
}

Guid Guid::Parse(std::string_view text) {
    Guid g;
    if (!TryParse(text, g)) throw FormatException("Unrecognized Guid format.");
    return g;
}

std::array<uint8_t, 16> Guid::ToByteArray() const {
    std::array<uint8_t, 16> r = bytes_;
    std::swap(r[0], r[3]);
    std::swap(r[1], r[2]);
    std::swap(r[4], r[5]);
    std::swap(r[6], r[7]);
    return r;
}

Guid Guid::FromByteArray(const std::array<uint8_t, 16>& runtimeLayout) {
    Bytes b = runtimeLayout;
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
    std::swap(b[4], b[5]);
    std::swap(b[6], b[7]);
    return Guid(b);
}

}  // namespace engine
