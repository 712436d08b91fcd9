#pragma once
// The game's rating report: nothing is reported (kept as the rating dialogs' one call site).
#include <cstdint>

class RateReport {
public:
    static void Report(int32_t /*rating*/) {}
};
