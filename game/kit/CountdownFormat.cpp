/*
 * Formats a countdown as two numbers around a colon and computes clamped fractions.
 */
#include "game/kit/CountdownFormat.h"

#include <algorithm>
#include <charconv>

std::string_view CountdownFormat::Short(int64_t seconds, Buffer& out) {
    seconds = std::max<int64_t>(0, seconds);
    int64_t major = seconds / 60, minor = seconds % 60;  // minutes and seconds
    // 3725 s gives "1:02": 125 s remain after the hour, and their last 5 s are dropped.
    if (seconds >= 3600) {
        major = seconds / 3600;
        minor = seconds % 3600 / 60;
    }
    // Three characters stay free for the colon and the two digits.
    char* p = std::to_chars(out.data(), out.data() + out.size() - 3, major).ptr;
    *p++ = ':';
    *p++ = static_cast<char>('0' + minor / 10);
    *p++ = static_cast<char>('0' + minor % 10);
    // The view points into `out` and has no terminating zero.
    return {out.data(), static_cast<size_t>(p - out.data())};
}

float CountdownFormat::Fill(int64_t part, int64_t whole) {
    if (whole <= 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)), 0.0f, 1.0f);
}
