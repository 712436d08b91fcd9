#pragma once
// Texts of time spans: the clock of timers ("m:ss" below an hour, then "h:mm") and the localised
// duration of effects in at most two units (days and hours, hours and minutes, minutes and seconds).
#include <cstdint>
#include <string>

namespace engine {
enum class LogLevel;
}

class TimeText {
public:
    static std::string FormatClock(int32_t seconds);
    static std::string FormatDuration(int32_t seconds);
};

// Writes to the engine's log; long texts go in pieces of at most kPiece characters, in order.
class LogKit {
public:
    static constexpr size_t kPiece = 1000;
    static void Log(const std::string& text);
    static void LogLong(engine::LogLevel type, const std::string& text);
};
