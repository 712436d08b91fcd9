#include "game/kit/TextFormat.h"

#include <cstdio>

namespace {

// `whole` / `unit` with at most `decimals` decimals, trailing zeros and a bare point dropped.
std::string Quotient(uint64_t whole, uint64_t unit, int decimals, char suffix) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, double(whole) / double(unit));
    std::string out(text);
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out + suffix;
}

std::string FormatMagnitude(uint64_t n) {
    if (n <= 9999) return std::to_string(n);
    // Three significant digits kept, the rest cut off.
    uint64_t p = 1;
    for (uint64_t rest = n; rest >= 1000; rest /= 10) p *= 10;
    const uint64_t t = n / p * p;
    if (t >= 100'000'000) return Quotient(t, 1'000'000, 1, 'M');
    if (t >= 1'000'000) return Quotient(t, 1'000'000, 2, 'M');
    if (t >= 100'000) return Quotient(t, 1'000, 1, 'K');
    return Quotient(t, 1'000, 2, 'K');
}

}  // namespace

std::string TextFormat::FormatCount(int64_t value) {
    if (value < 0) return "-" + FormatMagnitude(uint64_t(0) - uint64_t(value));
    return FormatMagnitude(uint64_t(value));
}
