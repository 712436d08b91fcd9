#include "engine/base/Guid.h"

#include <openssl/rand.h>

#include <random>

#include "engine/base/Char.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

namespace engine {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class Status { Ok, Format, Overflow };

bool IsHexPrefix(std::string_view s, size_t i) {
    return i + 1 < s.size() && s[i] == '0' && (s[i + 1] | 0x20) == 'x';
}

// A component of the runtime's older grammar: an optional '+', an optional "0x"/"0X", then hex
// digits (none is zero). More than 8 digits after leading zeros is an overflow.
bool ParseLooseHex(std::string_view s, uint32_t& value, bool& overflow) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (IsHexPrefix(s, 0)) s.remove_prefix(2);
    size_t i = 0;
    while (i < s.size() && s[i] == '0') ++i;
    uint32_t v = 0;
    int digits = 0;
    for (; i < s.size(); ++i) {
        const int d = HexValue(s[i]);
        if (d < 0) {
            if (digits > 8) overflow = true;
            value = 0;
            return false;
        }
        v = v * 16 + static_cast<uint32_t>(d);
        ++digits;
    }
    if (digits > 8) overflow = true;
    value = v;
    return true;
}

bool ParseStrictHex(std::string_view s, uint64_t& value) {
    value = 0;
    for (char c : s) {
        const int d = HexValue(c);
        if (d < 0) return false;
        value = value * 16 + static_cast<uint64_t>(d);
    }
    return true;
}

void Put(Guid::Bytes& out, size_t at, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value);
}

// "dddddddddddddddddddddddddddddddd"
Status ParseN(std::string_view s, Guid::Bytes& out) {
    uint64_t hi = 0, lo = 0;
    if (s.size() != 32 || !ParseStrictHex(s.substr(0, 16), hi) || !ParseStrictHex(s.substr(16), lo)) return Status::Format;
    Put(out, 0, hi, 8);
    Put(out, 8, lo, 8);
    return Status::Ok;
}

// "dddddddd-dddd-dddd-dddd-dddddddddddd". For compatibility the first four groups and the first
// four characters of the last may begin with '+' and/or "0x", counted in the group's length
// ("0x34" or "+234" for a four-digit group); the last eight characters are plain hex.
Status ParseD(std::string_view s, Guid::Bytes& out) {
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return Status::Format;
    static constexpr struct { size_t at, len, byte; int bytes; } kGroups[] = {
        {0, 8, 0, 4}, {9, 4, 4, 2}, {14, 4, 6, 2}, {19, 4, 8, 2}, {24, 4, 10, 2}};
    bool overflow = false;
    for (const auto& g : kGroups) {
        uint32_t v = 0;
        if (!ParseLooseHex(s.substr(g.at, g.len), v, overflow)) return Status::Format;
        Put(out, g.byte, v, g.bytes);
    }
    uint64_t tail = 0;
    if (!ParseStrictHex(s.substr(28), tail)) return Status::Format;
    Put(out, 12, tail, 4);
    return Status::Ok;
}

// "{0xdddddddd,0xdddd,0xdddd,{0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd}}": white space anywhere,
// components of any length (leading zeros, "0x+", "0x+0x" allowed); a value too large for 32
// bits, or for a byte in the inner list, is an overflow.
Status ParseX(std::string_view text, Guid::Bytes& out) {
    std::string s;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = text::DecodeUtf8(text, pos);
        if (!text::IsWhiteSpace(c)) s.append(text.substr(start, pos - start));
    }
    const std::string_view v = s;
    if (v.empty() || v[0] != '{' || !IsHexPrefix(v, 1)) return Status::Format;
    size_t numStart = 3;
    bool overflow = false;
    // Reads the component from numStart up to the terminator; numLen is its length.
    auto component = [&](char terminator, uint32_t& value, size_t& numLen) {
        const size_t end = v.find(terminator, numStart);
        if (end == std::string_view::npos || end == numStart) return Status::Format;
        numLen = end - numStart;
        if (!ParseLooseHex(v.substr(numStart, numLen), value, overflow) || overflow)
            return overflow ? Status::Overflow : Status::Format;
        return Status::Ok;
    };
    size_t numLen = 0;
    uint32_t value = 0;
    static constexpr size_t kHeadBytes[] = {0, 4, 6};
    static constexpr int kHeadWidths[] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (!IsHexPrefix(v, numStart + numLen + 1)) return Status::Format;
            numStart += numLen + 3;
        }
        if (const Status st = component(',', value, numLen); st != Status::Ok) return st;
        Put(out, kHeadBytes[i], value, kHeadWidths[i]);
    }
    if (numStart + numLen + 1 >= v.size() || v[numStart + numLen + 1] != '{') return Status::Format;
    ++numLen;
    for (int i = 0; i < 8; ++i) {
        if (!IsHexPrefix(v, numStart + numLen + 1)) return Status::Format;
        numStart += numLen + 3;
        if (const Status st = component(i < 7 ? ',' : '}', value, numLen); st != Status::Ok) return st;
        if (value > 0xFF) return Status::Overflow;
        out[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(value);
    }
    if (numStart + numLen + 1 >= v.size() || v[numStart + numLen + 1] != '}') return Status::Format;
    return numStart + numLen + 2 == v.size() ? Status::Ok : Status::Format;
}

Status ParseAny(std::string_view text, Guid::Bytes& out) {
    const std::string trimmed = text::Trim(text);
    const std::string_view s = trimmed;
    if (s.empty()) return Status::Format;
    const bool dashes = s.find('-') != std::string_view::npos;
    if (s[0] == '(') {
        if (s.size() != 38 || s.back() != ')') return Status::Format;
        return ParseD(s.substr(1, 36), out);
    }
    if (s[0] == '{') {
        if (!dashes) return ParseX(s, out);
        if (s.size() != 38 || s.back() != '}') return Status::Format;
        return ParseD(s.substr(1, 36), out);
    }
    return dashes ? ParseD(s, out) : ParseN(s, out);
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
    if (f != 'D' && f != 'N' && f != 'B' && f != 'P' && f != 'X')
        throw FormatException("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    if (f == 'X') {
        // {0xdddddddd,0xdddd,0xdddd,{0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd}}
        out.reserve(68);
        out += "{0x";
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6) out += ",0x";
            if (i == 8) out += ",{0x";
            if (i > 8) out += ",0x";
            out.push_back(kDigits[bytes_[i] >> 4]);
            out.push_back(kDigits[bytes_[i] & 15]);
        }
        out += "}}";
        return out;
    }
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
    Bytes b{};
    if (ParseAny(s, b) != Status::Ok) {
        out = Guid();
        return false;
    }
    out = Guid(b);
    return true;
}

Guid Guid::Parse(std::string_view text) {
    Bytes b{};
    switch (ParseAny(text, b)) {
        case Status::Ok:
            return Guid(b);
        case Status::Overflow:
            throw OverflowException("Value was either too large or too small for a Guid component.");
        case Status::Format:
        default:
            throw FormatException("Unrecognized Guid format.");
    }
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
