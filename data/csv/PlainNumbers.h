#pragma once
// Plain cell forms read without the runtime's general parser: [-]digits integers, [-]digits[.digits]
// decimals, true/false. Each gives exactly the general parser's value or declines (false), leaving
// the output untouched, so the caller falls back to the general path.
#include <charconv>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace CsvHandle::plain {

// [-]digits, short enough not to overflow int64 (18 digits), in T's range.
template <class T>
[[gnu::always_inline]] inline bool Integer(std::string_view t, T& out) {
    size_t i = 0;
    bool negative = false;
    if (!t.empty() && t[0] == '-') {
        if constexpr (std::is_unsigned_v<T>) return false;
        negative = true;
        i = 1;
    }
    if (i == t.size() || t.size() - i > 18) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(t[i]) - '0';
        if (d > 9) return false;
        v = v * 10 + d;
    }
    if (negative) v = -v;
    if constexpr (sizeof(T) < sizeof(int64_t)) {
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return false;
    }
    out = static_cast<T>(v);
    return true;
}

// [-]digits[.digits] whose digits, read as an integer, and power of ten are both exact in T: one
// correctly rounded division gives the correctly rounded value (as from_chars), sign applied
// after (so "-0" is negative zero).
template <class T>
[[gnu::always_inline]] inline bool ShortDecimal(std::string_view t, T& out) {
    static_assert(std::is_floating_point_v<T>);
    constexpr int maxDigits = std::is_same_v<T, float> ? 7 : 15;       // < 2^24, < 2^53
    constexpr int maxScale = std::is_same_v<T, float> ? 10 : 22;       // 10^k exact in T
    static constexpr T pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The integer digits, then the fraction's after a point: each run in a loop of its own.
    const char* p = t.data();
    const char* const end = p + t.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    const char* const first = p;
    uint64_t m = 0;  // wraps only past maxDigits digits, which are declined
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) m = m * 10 + d;
    if (p == first) return false;
    size_t scale = 0;
    if (p < end) {
        if (*p != '.') return false;
        const char* const fraction = ++p;
        for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) m = m * 10 + d;
        scale = static_cast<size_t>(p - fraction);
        if (p != end || scale == 0) return false;  // another byte, or nothing after the point
    }
    const size_t digits = static_cast<size_t>(end - first) - (scale ? 1 : 0);
    if (digits > static_cast<size_t>(maxDigits) || scale > static_cast<size_t>(maxScale)) return false;
    T v = static_cast<T>(m);
    if (scale) v /= pow10[scale];
    out = negative ? -v : v;
    return true;
}

// [-]digits[.digits] read with from_chars (correctly rounded, as the runtime's parser).
template <class T>
[[gnu::always_inline]] inline bool Decimal(std::string_view t, T& out) {
    if (ShortDecimal(t, out)) return true;
    size_t i = t.empty() || t[0] != '-' ? 0 : 1;
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    bool point = false;
    for (size_t j = i; j < t.size(); ++j) {
        const char c = t[j];
        if (c == '.' && !point) point = true;
        else if (c < '0' || c > '9') return false;
    }
    if (t.back() == '.') return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// "true" / "false" in any ASCII case: each byte with 0x20 set against the lower-case word, four
// bytes at a time.
inline bool Boolean(std::string_view t, bool& out) {
    if (t.size() != 4 && t.size() != 5) return false;
    uint32_t head, word;
    std::memcpy(&head, t.data(), 4);
    head |= 0x20202020u;
    if (t.size() == 4) {
        std::memcpy(&word, "true", 4);
        if (head != word) return false;
        return out = true, true;
    }
    std::memcpy(&word, "fals", 4);
    if (head != word || (t[4] | 0x20) != 'e') return false;
    return out = false, true;
}

}  // namespace CsvHandle::plain
