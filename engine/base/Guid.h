#pragma once
// Guid: 16 bytes, kept in the order they are printed. NewGuid makes a random version-4 value.
// Texts: "D" (default) 8-4-4-4-12 lower-case hex with hyphens, "N" 32 digits, "B" {D}, "P" (D),
// "X" {0xdddddddd,0xdddd,0xdddd,{0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd}}.
// Parse accepts those five forms in any case with white space around (X: anywhere), and the
// runtime's compatibility forms: in D (and B, P) a group may begin with '+' and/or "0x" within
// its length; X components may be shorter or longer (leading zeros) and begin with "0x+".
// A component too large for its field is an OverflowException, other bad input FormatException.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Hashing.h"

namespace engine {

class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    constexpr Guid() = default;  // Empty
    // Bytes in printed order.
    explicit constexpr Guid(const Bytes& bytes) : bytes_(bytes) {}

    static Guid NewGuid();
    static const Guid Empty;

    // FormatException for a format other than "", "D", "N", "B", "P", "X" (either case).
    std::string ToString(std::string_view format = "D") const;

    static Guid Parse(std::string_view text);  // FormatException on bad input
    static bool TryParse(std::string_view text, Guid& out);

    // The runtime's byte layout (first three groups little-endian) and back.
    std::array<uint8_t, 16> ToByteArray() const;
    static Guid FromByteArray(const std::array<uint8_t, 16>& runtimeLayout);

    const Bytes& PrintedBytes() const noexcept { return bytes_; }
    bool IsEmpty() const noexcept { return *this == Guid(); }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    Bytes bytes_{};
};

inline const Guid Guid::Empty{};

template <>
struct Hash<Guid> {
    size_t operator()(const Guid& g) const noexcept {
        return static_cast<size_t>(HashBytes(g.PrintedBytes().data(), 16));
    }
};

}  // namespace engine
