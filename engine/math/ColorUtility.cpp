/*
 * Converts between '#'-prefixed hexadecimal colour texts and Color. Parsing checks the length
 * first, then every digit, and assigns the output only at the end, which is what keeps it
 * untouched on failure. Formatting sends each component through Byte and prints two digits for it.
 */
#include "engine/math/ColorUtility.h"

#include <cstdio>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A component of 0.5 gives 127.5, which rounds to the even 128 and prints as "80".
int Byte(float v) {
    return Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f);
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty() || text.front() != '#') return false;
    std::string_view digits = text.substr(1);
    size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int values[8];
    for (size_t i = 0; i < n; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha starts at 255 because the 3- and 6-digit forms fill only the first three parts.
    int parts[4] = {0, 0, 0, 255};
    if (n <= 4) {
        for (size_t i = 0; i < n; ++i) parts[i] = values[i] * 17;  // "#F80" == "#FF8800"
    } else {
        // Two digits make one byte: "80" is 8 * 16 + 0 = 128.
        for (size_t i = 0; i < n / 2; ++i) parts[i] = values[2 * i] * 16 + values[2 * i + 1];
    }
    color = Color(parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f);
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b));
    return buf;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    return buf;
}

}  // namespace engine
