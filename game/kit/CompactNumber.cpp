/*
 * Writes a count in the largest unit not above it, recursing on the magnitude of a negative one.
 */
#include "game/kit/CompactNumber.h"

std::string CompactNumber::Format(int64_t n) {
    if (n < 0) {
        // Unsigned negation is defined even for INT64_MIN, whose magnitude does not fit int64_t
        // and so gets its text directly.
        const uint64_t magnitude = 0 - static_cast<uint64_t>(n);
        if (magnitude > static_cast<uint64_t>(INT64_MAX)) return "-9223372036854775808";
        return "-" + Format(static_cast<int64_t>(magnitude));
    }
    if (n < 10000) return std::to_string(n);
    static const struct {
        int64_t unit;
        const char* suffix;
    } kUnits[] = {{1000000000000LL, "t"}, {1000000000LL, "b"}, {1000000LL, "m"}, {1000LL, "k"}};
    for (const auto& u : kUnits) {
        if (n < u.unit) continue;
        const int64_t whole = n / u.unit;
        const int64_t tenth = (n % u.unit) * 10 / u.unit;
        std::string out = std::to_string(whole);
        // 12345 gives "12.3k", 20000 gives "20k" and 123456 gives "123k".
        if (tenth != 0 && whole < 100) out += "." + std::to_string(tenth);
        return out + u.suffix;
    }
    return std::to_string(n);
}
