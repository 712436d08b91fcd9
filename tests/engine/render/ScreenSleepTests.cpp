// The screen's sleep timeout: seconds or one of the two special values; anything else is refused.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace {

TEST(ScreenSleep, AcceptsSecondsAndTheSpecialValuesAndRefusesTheRest) {
    using engine::Screen;
    using engine::SleepTimeout;
    // This holds only while nothing has changed the static setting before, which is why the last
    // line of the test puts SystemSetting back.
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    const struct {
        int32_t value;
        int32_t after;
        bool warned;
    } cases[] = {
        {30, 30, false},
        {SleepTimeout::NeverSleep, SleepTimeout::NeverSleep, false},
        {0, SleepTimeout::NeverSleep, true},
        {-3, SleepTimeout::NeverSleep, true},
        {SleepTimeout::SystemSetting, SleepTimeout::SystemSetting, false},
        {1, 1, false},
    };
    // The order of the cases matters: a refused value leaves the previous one in force, so 0 and
    // -3 both still read NeverSleep from the case before them.
    for (const auto& c : cases) {
        // A new capture for each case keeps the warnings of earlier cases out of the count.
        engine::LogCapture log;
        Screen::SetSleepTimeout(c.value);
        EXPECT_EQ(Screen::sleepTimeout(), c.after) << c.value;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u) << c.value;
    }
    Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
}

}  // namespace
