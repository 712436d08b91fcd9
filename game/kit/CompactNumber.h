#pragma once
// Short texts of large counts: the full decimal below 10000, then one decimal (truncated) with
// the suffix k, m, b or t; negative values as "-" and the text of the absolute value.
#include <cstdint>
#include <string>

class CompactNumber {
public:
    static std::string Format(int64_t n);
};
