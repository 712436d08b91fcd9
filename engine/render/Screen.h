#pragma once
// The device screen in pixels; settable (tests, the headless app's window size). Its sleep
// timeout: seconds without input before the screen dims, or one of SleepTimeout's values.
#include <cstdint>

namespace engine {

struct SleepTimeout {
    static constexpr int32_t NeverSleep = -1;
    static constexpr int32_t SystemSetting = -2;
};

class Screen {
public:
    static int32_t width();
    static int32_t height();
    static void SetResolution(int32_t width, int32_t height);
    // SystemSetting until set. Other values than seconds above 0 and SleepTimeout's are ignored
    // with a warning.
    static int32_t sleepTimeout();
    static void SetSleepTimeout(int32_t value);
};

}  // namespace engine
