#pragma once
// Hash functors for the engine's hash containers. Integers hash to themselves (the table mixes
// every hash before use); text hashes with a fast 64-bit byte hash and accepts std::string,
// std::string_view and C strings alike, so lookups by view never build a string.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// 64-bit hash of a byte range (wyhash-style multiply-mix; not cryptographic).
inline uint64_t HashBytes(const void* data, size_t length, uint64_t seed = 0x9E3779B97F4A7C15ull) noexcept {
    const auto* p = static_cast<const unsigned char*>(data);
    auto mix = [](uint64_t a, uint64_t b) noexcept {
        __uint128_t r = static_cast<__uint128_t>(a) * b;
        return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
    };
    auto read64 = [](const unsigned char* q) noexcept {
        uint64_t v;
        std::memcpy(&v, q, 8);
        return v;
    };
    auto read32 = [](const unsigned char* q) noexcept {
        uint32_t v;
        std::memcpy(&v, q, 4);
        return static_cast<uint64_t>(v);
    };
    constexpr uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull, k2 = 0x8ebc6af09c88c6e3ull;
    uint64_t h = seed ^ mix(seed ^ k0, length ^ k1);
    size_t n = length;
    while (n > 16) {
        h = mix(read64(p) ^ k1, read64(p + 8) ^ h);
        p += 16;
        n -= 16;
    }
    uint64_t a = 0, b = 0;
    if (n >= 8) {
        a = read64(p);
        b = read64(p + n - 8);
    } else if (n >= 4) {
        a = read32(p);
        b = read32(p + n - 4);
    } else if (n > 0) {
        a = (static_cast<uint64_t>(p[0]) << 16) | (static_cast<uint64_t>(p[n >> 1]) << 8) | p[n - 1];
    }
    return mix(a ^ k2 ^ n, b ^ h);
}

template <class T, class = void>
struct Hash : std::hash<T> {};

// Text: transparent over string, string_view and C strings.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return HashBytes(s.data(), s.size()); }
    size_t operator()(const std::string& s) const noexcept { return HashBytes(s.data(), s.size()); }
    size_t operator()(const char* s) const noexcept { return (*this)(std::string_view(s)); }
};
template <>
struct Hash<std::string> : StringHash {};
template <>
struct Hash<std::string_view> : StringHash {};

// Enumerations hash by their number.
template <class T>
struct Hash<T, std::enable_if_t<std::is_enum_v<T>>> {
    size_t operator()(T v) const noexcept { return static_cast<size_t>(static_cast<std::underlying_type_t<T>>(v)); }
};

// Combines hashes of parts of a composite key.
inline size_t HashCombine(size_t seed, size_t value) noexcept {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// Pairs of keys (e.g. (type, id)).
template <class A, class B>
struct Hash<std::pair<A, B>> {
    size_t operator()(const std::pair<A, B>& p) const noexcept {
        return HashCombine(Hash<A>{}(p.first), Hash<B>{}(p.second));
    }
};

// Key equality; transparent so that text keys can be looked up by view.
template <class T>
struct EqualTo : std::equal_to<T> {};
template <>
struct EqualTo<std::string> {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

}  // namespace engine
