#pragma once
// Countdown texts of the interface. Short: "m:ss" below an hour, "h:mm" from an hour on, written
// without allocating into a fixed buffer.
#include <array>
#include <cstdint>
#include <string_view>

class CountdownFormat {
public:
    using Buffer = std::array<char, 32>;
    // The text of `seconds` (negative as 0) in `out`.
    static std::string_view Short(int64_t seconds, Buffer& out);
    // Equal keys give equal Short texts (a label re-formats only when its key moves): the
    // seconds below an hour, the whole minutes from an hour on.
    static int64_t ShortKey(int64_t seconds) { return seconds <= 0 ? 0 : seconds < 3600 ? seconds : 3600 + (seconds / 60 - 60); }
    // part / whole clamped to [0, 1]; 0 for a whole of 0 or less.
    static float Fill(int64_t part, int64_t whole);
};
