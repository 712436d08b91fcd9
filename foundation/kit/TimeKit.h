#pragma once
// The client's current time on the server's clock (from an installed time source) and its time
// texts. Unix times are seconds since 1970-01-01 00:00 UTC. The Ago* results are localisation
// keys ("just_now", or "hour_ago_format,3": key, comma, number) for the calling view to translate
// (engine::Localization::FormatKey).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"

class TimeKit {
public:
    static int32_t timeOfDay() { return timeOfDay_; }

    static void SetupServerTimeGetter(std::function<int64_t()> getter);
    static void SetupServerTimeSetter(std::function<void(int64_t)> setter);
    static void SetupIsSyncedTime(std::function<bool()> test);

    // The time source's value; without one logs an error and answers the device clock.
    static int64_t GetServerTime();
    static void SetServerTime(int64_t unixSeconds);
    static bool IsSyncedTime();

    // Device clock (engine::Time's clock), UTC.
    static int64_t GetCurrentUnixTimeStamp();
    static int64_t GetCurrentUnixTimeStampMil();
    static engine::DateTime UnixTimeStampToDateTimeUTC(double seconds);
    static engine::DateTime UnixTimeStampToDateTimeLocal(double seconds);
    static int64_t TotalSeconds(const engine::DateTime& time);

    static int32_t CalculateDailyRemainTime(int32_t currentTime);
    static bool IsSameDayTimestamp(double a, double b);
    static int64_t CalculateDays(int64_t endTimestamp, int64_t startTimestamp);
    static int64_t CalculateWholeDays(int64_t endTimestamp, int64_t startTimestamp);

    static std::string TimeFormatInMinSec(int64_t timeLeft);
    static std::string TimeFormatInHrsMinSec(int64_t seconds);
    static std::string TimeFormatInHrsMin(int64_t seconds);
    static std::string TimeFormatInHrsMinString(int64_t seconds);
    static std::string TimeFormatInDayHrsMinSec(int64_t seconds);
    static std::string TimeLeftFormatInCountDown(int64_t seconds);
    static std::string TimeFormationInYearMonthDay(int64_t unixSeconds);
    static std::string TimeLeftFormat(int64_t seconds);
    static std::string TimeLeftFormatSimple(int64_t seconds);
    static std::optional<std::string> AgoFormat(int64_t lastTime, int64_t currentTime);
    static std::string AgoFormatII(int64_t lastTime, int64_t currentTime);

    // Removes every installed hook (tests, and a new run in the same process).
    static void ResetHooks();

private:
    static constexpr int32_t timeOfDay_ = 86400;
};
