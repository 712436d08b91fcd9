#pragma once
// Short count texts: plain digits up to 9,999, else three significant digits cut (not rounded)
// with K or M: 12,345 "12.3K", 999,999 "999K", 1,234,567 "1.23M", 123,456,789 "123M"; negative
// counts with "-".
#include <cstdint>
#include <string>

class TextFormat {
public:
    static std::string FormatCount(int64_t value);
    static std::string FormatCount(int32_t value) { return FormatCount(int64_t(value)); }
};
