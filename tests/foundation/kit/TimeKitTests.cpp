/*
 * Checks time texts, day arithmetic, the server time source and the count-downs run by
 * CountDownCenter. The pure TimeKit functions are tested with tables, while the rest uses
 * TimeFixture, whose Player runs on a manual clock, so time moves only when a test calls Frame. A
 * frame drives the centre, which passes over its timers, and each timer tells its listeners when
 * its whole seconds left have changed. Much of the second half fixes what happens when a listener
 * changes the centre or a timer in the middle of such a pass. Hooks, server sync and localised
 * texts are shared static state, so they are reset around the tests that use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/ServerClock.h"

namespace {

TEST(TimeKitTest, DurationTexts) {
    // The largest unit does not wrap: 6000 seconds are 100:00, and 90061 are 25:01:01.
    // DayHrsMinSec drops the seconds from one day on, while CountDown keeps them. Simple carries
    // rounded-up minutes over, so 3599 becomes 1h and 86399 becomes 1d; past a day, one full
    // minute already shows as a further hour, but a single second does not.
    struct Case {
        std::string (*fn)(int64_t);
        const char* name;
        int64_t seconds;
        const char* text;
    } cases[] = {
        {&TimeKit::TimeFormatInMinSec, "MinSec", 0, "00:00"},
        {&TimeKit::TimeFormatInMinSec, "MinSec", 65, "01:05"},
        {&TimeKit::TimeFormatInMinSec, "MinSec", 6000, "100:00"},
        {&TimeKit::TimeFormatInHrsMinSec, "HrsMinSec", 3725, "01:02:05"},
        {&TimeKit::TimeFormatInHrsMinSec, "HrsMinSec", 90061, "25:01:01"},
        {&TimeKit::TimeFormatInHrsMin, "HrsMin", 3725, "01:02"},
        {&TimeKit::TimeFormatInHrsMinString, "HrsMinString", 3725, "1h 2min"},
        {&TimeKit::TimeFormatInDayHrsMinSec, "DayHrsMinSec", 3725, "01h:02m:05s"},
        {&TimeKit::TimeFormatInDayHrsMinSec, "DayHrsMinSec", 90061, "1d 01h:01m"},
        {&TimeKit::TimeLeftFormatInCountDown, "CountDown", 86399, "23:59:59"},
        {&TimeKit::TimeLeftFormatInCountDown, "CountDown", 90061, "1d 01:01:01"},
        {&TimeKit::TimeLeftFormat, "Left", 86400, "1d"},
        {&TimeKit::TimeLeftFormat, "Left", 90000, "1d 1h"},
        {&TimeKit::TimeLeftFormat, "Left", 3600, "1h"},
        {&TimeKit::TimeLeftFormat, "Left", 3660, "1h 1m"},
        {&TimeKit::TimeLeftFormat, "Left", 59, "59s"},
        {&TimeKit::TimeLeftFormat, "Left", 120, "2m"},
        {&TimeKit::TimeLeftFormat, "Left", 121, "2m 1s"},
        {&TimeKit::TimeLeftFormatSimple, "Simple", 86401, "1d"},
        {&TimeKit::TimeLeftFormatSimple, "Simple", 86460, "1d 1h"},
        {&TimeKit::TimeLeftFormatSimple, "Simple", 59, "0h 1m"},
        {&TimeKit::TimeLeftFormatSimple, "Simple", 300, "0h 5m"},
        {&TimeKit::TimeLeftFormatSimple, "Simple", 3600, "1h"},
        {&TimeKit::TimeLeftFormatSimple, "Simple", 86399, "1d"},
        {&TimeKit::TimeLeftFormatSimple, "Simple", 3599, "1h"},
        {&TimeKit::TimeFormationInYearMonthDay, "YMD", 1700000000, "2023/11/14"},
        {&TimeKit::TimeFormationInYearMonthDay, "YMD", 0, "1970/1/1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.seconds), c.text) << c.name << " " << c.seconds;
}

TEST(TimeKitTest, AgoKeysAndTheirLocalisedTexts) {
    // The texts are global, so leftovers of another test would change the results; the call at the
    // end clears them again.
    engine::Localization::Clear();
    engine::Localization::SetText("en", "just_now", "just now");
    engine::Localization::SetText("en", "yesterday", "yesterday");
    engine::Localization::SetText("en", "1_minute_ago", "1 minute ago");
    engine::Localization::SetText("en", "minutes_ago_format", "{0} minutes ago");
    engine::Localization::SetText("en", "1_hour_ago", "1 hour ago");
    engine::Localization::SetText("en", "hour_ago_format", "{0} hours ago");
    engine::Localization::SetText("en", "days_ago_format", "{0} days ago");
    engine::Localization::SetText("en", "weeks_ago_format", "{0} weeks ago");
    const int64_t now = 1'700'000'000;
    const int64_t day = 86400;
    // diff is now minus the moment described, so a negative one lies in the future: up to a point
    // it reads as just now, and more than a day ahead gives no result. Days are rounded down but
    // weeks up: 8 days give 2 weeks, and 29 days give 5. From 31 days on there is no result.
    struct Case {
        int64_t diff;
        const char* key;  // nullptr: no result
        const char* text;
    } cases[] = {
        {0, "just_now", "just now"},
        {59, "just_now", "just now"},
        {-3000, "just_now", "just now"},
        {60, "1_minute_ago", "1 minute ago"},
        {119, "1_minute_ago", "1 minute ago"},
        {120, "minutes_ago_format,2", "2 minutes ago"},
        {3599, "minutes_ago_format,59", "59 minutes ago"},
        {3600, "1_hour_ago", "1 hour ago"},
        {7200, "hour_ago_format,2", "2 hours ago"},
        {day - 1, "hour_ago_format,23", "23 hours ago"},
        {day, "yesterday", "yesterday"},
        {2 * day, "days_ago_format,2", "2 days ago"},
        {6 * day + 5, "days_ago_format,6", "6 days ago"},
        {7 * day, "weeks_ago_format,1", "1 weeks ago"},
        {8 * day, "weeks_ago_format,2", "2 weeks ago"},
        {29 * day, "weeks_ago_format,5", "5 weeks ago"},
        {30 * day, "weeks_ago_format,5", "5 weeks ago"},
        {31 * day, nullptr, nullptr},
        {-day - 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> key = TimeKit::AgoFormat(now - c.diff, now);
        if (!c.key) {
            EXPECT_FALSE(key.has_value()) << c.diff;
            continue;
        }
        ASSERT_TRUE(key.has_value()) << c.diff;
        EXPECT_EQ(*key, c.key) << c.diff;
        // FormatKey splits the key at the comma and puts the number into {0}: "hour_ago_format,2"
        // becomes "2 hours ago".
        EXPECT_EQ(engine::Localization::FormatKey(*key), c.text) << c.diff;
    }

    // The second variant is coarser: anything under an hour is just now, there are no weeks, and
    // the days stop at 7, so 20 days also give 7.
    struct CaseII {
        int64_t diff;
        const char* key;
    } casesII[] = {
        {-5, "just_now"},          {3599, "just_now"},          {3600, "hour_ago_format,1"},
        {25 * 3600, "days_ago_format,1"}, {3 * day, "days_ago_format,3"}, {20 * day, "days_ago_format,7"},
    };
    for (const CaseII& c : casesII) EXPECT_EQ(TimeKit::AgoFormatII(now - c.diff, now), c.key) << c.diff;

    // Another language, and a missing key falls back to the key itself.
    engine::Localization::SetText("de", "hour_ago_format", "vor {0} Stunden");
    engine::Localization::SetLanguage("de");
    EXPECT_EQ(engine::Localization::FormatKey("hour_ago_format,3"), "vor 3 Stunden");
    // "just_now" exists in English only, so the fallback goes straight to the key and not to the
    // other language's text.
    EXPECT_EQ(engine::Localization::FormatKey("just_now"), "just_now");
    engine::Localization::Clear();
}

TEST(TimeKitTest, DayBoundaries) {
    const int64_t midnight = 19'675LL * 86400;  // a UTC midnight
    // CalculateWholeDays compares calendar days, so two seconds across midnight count as 1.
    // CalculateDays counts full spans of 86400 seconds and cuts towards zero, so the same two
    // seconds give 0 in either direction.
    EXPECT_EQ(TimeKit::CalculateWholeDays(midnight + 1, midnight - 1), 1);
    EXPECT_EQ(TimeKit::CalculateDays(midnight + 1, midnight - 1), 0);
    EXPECT_EQ(TimeKit::CalculateDays(midnight - 1, midnight + 1), 0);
    EXPECT_EQ(TimeKit::CalculateDays(midnight + 2 * 86400, midnight), 2);
    // Exactly on a boundary a full day remains, not zero.
    EXPECT_EQ(TimeKit::CalculateDailyRemainTime(0), 86400);
    EXPECT_EQ(TimeKit::CalculateDailyRemainTime(86400 - 10), 10);
    EXPECT_TRUE(TimeKit::IsSameDayTimestamp(double(midnight), double(midnight + 86399)));
    EXPECT_FALSE(TimeKit::IsSameDayTimestamp(double(midnight - 1), double(midnight)));
    // The fraction of a second is dropped: 1234.75 gives 1234.
    EXPECT_EQ(TimeKit::TotalSeconds(TimeKit::UnixTimeStampToDateTimeUTC(1234.75)), 1234);
}

// Puts a test on a manual clock that starts at 1,700,000,000,000 ms, which is a device time of
// 1,700,000,000 s. The time hooks and the server sync are static, so they are cleared both before
// and after each test. The clock in use is saved before the Player is built and restored once the
// Player is gone.
class TimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        clock_ = std::make_shared<engine::ManualClock>(1'700'000'000'000LL);
        player_ = std::make_unique<engine::Player>(clock_);
        TimeKit::ResetHooks();
        ServerClock::ClearSync();
    }
    void TearDown() override {
        player_.reset();
        TimeKit::ResetHooks();
        ServerClock::ClearSync();
        engine::Time::SetClock(saved_);
    }
    void Frame(float dt) { player_->Tick(dt); }

    std::shared_ptr<engine::IClock> saved_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(TimeFixture, ServerTimeSourceInstalledLastWins) {
    engine::LogCapture capture;
    // With no getter installed, the call logs an error and falls back to the device clock.
    EXPECT_EQ(TimeKit::GetServerTime(), 1'700'000'000);  // device clock
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "server time getter error, please setup"));
    EXPECT_FALSE(TimeKit::IsSyncedTime());
    TimeKit::SetServerTime(5);  // no setter: nothing

    // The launcher installs the game's clock; the social kit's component installs its own later.
    TimeKit::SetupServerTimeGetter(&ServerClock::Now);
    // A ServerClock that has not been synced also gives the device time, but without logging an
    // error.
    EXPECT_EQ(TimeKit::GetServerTime(), 1'700'000'000);
    ServerClock::Sync(1'800'000'000);
    Frame(1.5f);
    EXPECT_EQ(TimeKit::GetServerTime(), 1'800'000'001);  // whole real seconds since the sync
    // The narrowing does not change the value here, since 1,800,000,001 is below the int32_t limit
    // of 2,147,483,647.
    TimeKit::SetupServerTimeGetter([] { return static_cast<int64_t>(static_cast<int32_t>(ServerClock::Now())); });
    EXPECT_EQ(TimeKit::GetServerTime(), 1'800'000'001);
    ServerClock::ClearSync();
    // Without the sync the device clock shows through again, and it has moved by the 1.5 seconds
    // of the frame, cut to 1.
    EXPECT_EQ(TimeKit::GetServerTime(), 1'700'000'001);
    // Only the very first read, made before a getter existed, may have logged.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

// Records each value it is told. Callbacks made from the same object and method compare equal,
// which is how a freshly built one can find its listener again in ExitCountDown. The object must
// outlive every timer that still holds such a callback.
struct Heard {
    std::vector<int32_t> values;
    void On(int32_t s) { values.push_back(s); }
};

TEST_F(TimeFixture, CountDownTicksFromTheFrameLoopAndEnds) {
    auto* center = engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
    ASSERT_EQ(CountDownCenter::DefaultCenter(), center);
    Heard a;
    center->StartCountDown(3, "shop", CountDownTimer::Callback(&a, &Heard::On));
    EXPECT_TRUE(a.values.empty());
    // Ten frames cover 5 seconds. The first reports 3, those reaching 1.0, 2.0 and 3.0 report 2, 1
    // and 0, and the others report nothing. After the 0 the timer is removed.
    for (int i = 0; i < 10; ++i) Frame(0.5f);
    EXPECT_EQ(a.values, (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_FALSE(center->HasCountDown("shop"));

    // Joining a running count-down hears the last value at once; a new one after the end.
    Heard b, c;
    // The old count-down has ended, so this join starts a new one under the same key.
    center->JoinCountDown(5, "shop", CountDownTimer::Callback(&b, &Heard::On));
    EXPECT_TRUE(b.values.empty());  // started, not yet reported
    Frame(0.1f);
    center->JoinCountDown(5, "shop", CountDownTimer::Callback(&c, &Heard::On));
    EXPECT_EQ(b.values, (std::vector<int32_t>{5}));
    EXPECT_EQ(c.values, (std::vector<int32_t>{5}));
    center->JoinCountDown(5, "shop", CountDownTimer::Callback(&c, &Heard::On));  // already there
    EXPECT_EQ(c.values.size(), 1u);
    // A refresh repeats the current value to the listeners at once, without waiting for a frame.
    center->ForceRefresh("shop");
    EXPECT_EQ(b.values, (std::vector<int32_t>{5, 5}));
    // An empty or unknown key has no timer, and the call must do nothing.
    center->ForceRefresh("");
    center->ForceRefresh("none");

    // Exit of the last listener stops it.
    center->ExitCountDown("shop", CountDownTimer::Callback(&b, &Heard::On));
    EXPECT_TRUE(center->HasCountDown("shop"));
    center->ExitCountDown("shop", CountDownTimer::Callback(&c, &Heard::On));
    EXPECT_FALSE(center->HasCountDown("shop"));
}

// A new count-down is first told in the first frame after it starts, with the whole seconds
// left then: its length, or less when the real-time clock passed a whole second since the start.
TEST_F(TimeFixture, ANewCountDownIsToldInItsFirstFrame) {
    constexpr int32_t kLongest = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        int32_t seconds;
        double startAt;  // fraction of the real-time second at the start
        float frame;     // length of the first frame
        std::vector<int32_t> heard;
        bool running;    // still in the centre after that frame
    };
    const Case cases[] = {
        {"three seconds", 3, 0.5, 0.1f, {3}, true},
        {"late in a second", 3, 0.9, 0.2f, {2}, true},
        {"the longest", kLongest, 0.5, 0.1f, {kLongest}, true},
        {"the longest, late in a second", kLongest, 0.9, 0.2f, {kLongest - 1}, true},
        {"none left", 0, 0.5, 0.1f, {0}, false},
    };
    auto* center = engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double now = engine::Time::RealtimeSinceStartup();
        // Moves the clock to the wanted fraction of the next second. Elapsed time is counted in
        // whole clock seconds crossed, not in seconds since the start: from 0.9 a frame of 0.2
        // reaches 1.1, so a count-down of 3 is first told as 2.
        Frame(static_cast<float>(std::floor(now) + 1 + c.startAt - now));
        Heard heard;
        center->StartCountDown(c.seconds, "k", CountDownTimer::Callback(&heard, &Heard::On));
        Frame(c.frame);
        EXPECT_EQ(heard.values, c.heard);
        EXPECT_EQ(center->HasCountDown("k"), c.running);
        // A listener joining now hears the value just told.
        Heard joined;
        // Joining an ended key would start a new count-down instead of repeating the last value.
        if (c.running) {
            center->JoinCountDown(c.seconds, "k", CountDownTimer::Callback(&joined, &Heard::On));
            EXPECT_EQ(joined.values, c.heard);
        }
        // The timer points at heard and joined, which end with this iteration, so it has to be
        // stopped first.
        center->StopAllCountDown();
    }
    // Joined before the first report, the longest count-down's listener hears the largest value.
    Heard early;
    center->StartCountDown(kLongest, "k", CountDownTimer::Callback([](int32_t) {}));
    center->JoinCountDown(kLongest, "k", CountDownTimer::Callback(&early, &Heard::On));
    EXPECT_EQ(early.values, (std::vector<int32_t>{kLongest}));
}

TEST_F(TimeFixture, ReplacedByKeyStoppedAndFramesWithoutChange) {
    auto* center = engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
    Heard a, b, c;
    center->StartCountDown(10, "k", CountDownTimer::Callback(&a, &Heard::On));
    Frame(0.2f);
    EXPECT_EQ(a.values, (std::vector<int32_t>{10}));
    // Same key: the old timer and its listeners are gone.
    center->StartCountDown(4, "k", CountDownTimer::Callback(&b, &Heard::On));
    // The clock goes from 0.2 to 0.8 and crosses no whole second, so only the first of these
    // frames reports.
    for (int i = 0; i < 3; ++i) Frame(0.2f);  // within one real second: one report
    EXPECT_EQ(a.values.size(), 1u);
    EXPECT_EQ(b.values, (std::vector<int32_t>{4}));
    center->StartCountDown(9, "other", CountDownTimer::Callback(&c, &Heard::On));
    center->StopCountDown("k");
    Frame(1.0f);  // real clock 0.8 -> 1.8: one whole second passed since "other" started
    EXPECT_EQ(b.values.size(), 1u);
    EXPECT_EQ(c.values, (std::vector<int32_t>{8}));
    center->StopAllCountDown();
    EXPECT_EQ(center->Count(), 0);

    // A listener stopping another key during the pass: that timer is skipped.
    Heard x;
    // "a" was started first and so has the first turn; its listener removes "b" before "b" is
    // reached.
    CountDownTimer::Callback stopper([center](int32_t) { center->StopCountDown("b"); });
    center->StartCountDown(5, "a", stopper);
    center->StartCountDown(5, "b", CountDownTimer::Callback(&x, &Heard::On));
    Frame(1.0f);
    EXPECT_TRUE(x.values.empty());
    EXPECT_FALSE(center->HasCountDown("b"));

    // Replaced during the pass: the key's new timer is told in its turn.
    center->StopAllCountDown();
    Heard y, z;
    CountDownTimer::Callback replacer([&](int32_t) {
        // Once z has been told, the check keeps later calls from replacing "b" again.
        if (z.values.empty() && center->HasCountDown("b")) center->StartCountDown(7, "b", CountDownTimer::Callback(&z, &Heard::On));
    });
    center->StartCountDown(5, "a", replacer);
    center->StartCountDown(5, "b", CountDownTimer::Callback(&y, &Heard::On));
    Frame(0.1f);
    EXPECT_TRUE(y.values.empty());
    EXPECT_EQ(z.values, (std::vector<int32_t>{7}));
}

// The pass keeps the timers' places between frames: the order is the order of starting, a new
// key takes the most recently freed place. A listener changing the centre during the pass: timers
// made meanwhile wait for the next pass, one stopped before its turn is skipped unless its key
// runs again, then the new timer is told in its turn.
TEST_F(TimeFixture, CountDownPassOrderAndChangesDuringAPass) {
    using Center = CountDownCenter;
    // The hook named before runs between frames, and the one named during runs inside a pass, at
    // the actor's turn. first and second are the keys told in that pass and in the next one. For
    // "two freed places", c is freed last, so d takes c's place and e takes a's, which gives e, b,
    // d.
    struct Case {
        const char* name;
        std::function<void(Center&, const std::function<void(const char*)>&)> before, during;
        const char* actor;  // whose first call in the pass runs `during`
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"a freed place goes to the next key", [](Center& c, auto& start) { c.StopCountDown("b"); start("d"); }, {}, "a",
         {"a", "d", "c"}, {"a", "d", "c"}},
        {"two freed places, the latest first",
         [](Center& c, auto& start) { c.StopCountDown("a"); c.StopCountDown("c"); start("d"); start("e"); }, {}, "b",
         {"e", "b", "d"}, {"e", "b", "d"}},
        {"stopping all starts over", [](Center& c, auto& start) { c.StopAllCountDown(); start("c"); start("a"); }, {}, "a",
         {"c", "a"}, {"c", "a"}},
        {"a new key waits", {}, [](Center&, auto& start) { start("e"); }, "a", {"a", "b", "c"}, {"a", "b", "c", "e"}},
        {"a new key in a freed place waits", {}, [](Center& c, auto& start) { c.StopCountDown("b"); start("e"); }, "a",
         {"a", "c"}, {"a", "e", "c"}},
        {"a key stopped and run again is told in its turn", {},
         [](Center& c, auto& start) { c.StopCountDown("c"); start("c"); }, "a", {"a", "b", "c"}, {"a", "b", "c"}},
        {"a key replaced before its turn", {}, [](Center&, auto& start) { start("c"); }, "b", {"a", "b", "c"},
         {"a", "b", "c"}},
        {"a key replaced after its turn", {}, [](Center&, auto& start) { start("a"); }, "c", {"a", "b", "c"},
         {"a", "b", "c"}},
        {"all stopped, one key run again", {}, [](Center& c, auto& start) { c.StopAllCountDown(); start("c"); }, "a",
         {"a", "c"}, {"c"}},
        {"stopped after its turn, its place taken", {},
         [](Center& c, auto& start) { c.StopCountDown("a"); start("e"); }, "b", {"a", "b", "c"}, {"e", "b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* center = engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
        std::vector<std::string> log;
        std::function<void()> during;
        std::function<void(const char*)> start = [&](const char* key) {
            // The key is copied into the callback, while the log and the hook are shared by
            // reference. A length of 100 keeps any timer from ending during the test.
            center->StartCountDown(100, key, CountDownTimer::Callback([&log, &during, &k, key = std::string(key)](int32_t) {
                log.push_back(key);
                // The hook is emptied before it runs, so it acts once even if the actor is told
                // again, and the temporary keeps it alive during the call.
                if (key == k.actor && during) std::exchange(during, nullptr)();
            }));
        };
        for (const char* key : {"a", "b", "c"}) start(key);
        // Gets the first reports out of the way. The hook is set only after this frame, so the
        // actor cannot trigger it too early.
        Frame(0.1f);
        if (k.before) k.before(*center, start);
        if (k.during) during = [&] { k.during(*center, start); };
        log.clear();
        // A full second makes the whole seconds drop for each running timer, so a key missing from
        // the log was skipped and not merely unchanged.
        Frame(1.0f);
        EXPECT_EQ(log, k.first);
        log.clear();
        Frame(1.0f);
        EXPECT_EQ(log, k.second);
        // The callbacks refer to log and during, which end with this iteration; a centre left
        // alive would call them in later frames.
        engine::DestroyImmediate(center->GetGameObject());
    }
}

// Between the reports of running timers, a new one is told on the next frame and the others
// stay quiet until their second drops.
TEST_F(TimeFixture, CountDownStartedBetweenReportsIsToldNextFrame) {
    auto* center = engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
    Heard a, b;
    center->StartCountDown(10, "a", CountDownTimer::Callback(&a, &Heard::On));
    Frame(0.3f);
    center->StartCountDown(4, "b", CountDownTimer::Callback(&b, &Heard::On));
    // The clock goes from 0.3 to 0.6: "b" has its first report due, while "a" still has the same
    // seconds left.
    Frame(0.3f);
    EXPECT_EQ(a.values, (std::vector<int32_t>{10}));
    EXPECT_EQ(b.values, (std::vector<int32_t>{4}));
    Frame(0.3f);
    Frame(0.3f);  // real clock 1.2: both drop once
    EXPECT_EQ(a.values, (std::vector<int32_t>{10, 9}));
    EXPECT_EQ(b.values, (std::vector<int32_t>{4, 3}));
    // The refresh tells 3 once more, and the frame after it ends at 1.5, within the same second,
    // so it adds nothing.
    center->ForceRefresh("b");
    Frame(0.3f);
    EXPECT_EQ(b.values, (std::vector<int32_t>{4, 3, 3}));
}

// Listeners changing a count-down's list while it notifies: each one there at the start and not
// removed before its turn hears it once; one added meanwhile hears only its own first value.
TEST_F(TimeFixture, ListenersAddedOrRemovedDuringANotification) {
    // Logs its name at each call and can change the timer's list from inside its first one. act is
    // emptied before it runs, so the second notification shows the settled list.
    struct Listener {
        std::string name;
        std::vector<std::string>* log;
        std::function<void()> act;  // run once, at its first call
        void On(int32_t) {
            log->push_back(name);
            if (act) std::exchange(act, nullptr)();
        }
    };
    enum Op { kRemove, kAdd, kRemoveThenAdd, kAddThenRemove };
    // A listener added during the notification is told at once, inside the adding call, and not
    // again in the same round: when a adds d, the log reads a, d, b, c. In the next round d stands
    // last. Removing and re-adding b therefore also moves it to the end, while adding one that is
    // already there changes nothing.
    struct Case {
        const char* name;
        int actor;  // 0..2: a, b, c; target 3 is d, not listening yet
        Op op;
        int target;
        std::vector<std::string> first, second;
        int32_t count;
    } cases[] = {
        {"a removes b, not yet told", 0, kRemove, 1, {"a", "c"}, {"a", "c"}, 2},
        {"b removes itself", 1, kRemove, 1, {"a", "b", "c"}, {"a", "c"}, 2},
        {"c removes a, already told", 2, kRemove, 0, {"a", "b", "c"}, {"b", "c"}, 2},
        {"a adds d", 0, kAdd, 3, {"a", "d", "b", "c"}, {"a", "b", "c", "d"}, 4},
        {"a removes and re-adds b", 0, kRemoveThenAdd, 1, {"a", "b", "c"}, {"a", "c", "b"}, 3},
        {"b adds and removes d", 1, kAddThenRemove, 3, {"a", "b", "d", "c"}, {"a", "b", "c"}, 3},
        {"a adds b, already there", 0, kAdd, 1, {"a", "b", "c"}, {"a", "b", "c"}, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> log;
        Listener l[4] = {{"a", &log, {}}, {"b", &log, {}}, {"c", &log, {}}, {"d", &log, {}}};
        auto cb = [&l](int i) { return CountDownTimer::Callback(&l[i], &Listener::On); };
        // The timer is used on its own here, without a centre, so only the explicit calls below
        // notify.
        CountDownTimer timer(100, cb(0), {});
        // With true the new listener is not told on joining. The log is not cleared before the
        // first notification, so an early call would show up in it.
        timer.AddAction(cb(1), true);
        timer.AddAction(cb(2), true);
        // The target is added in every case except a plain removal, and the flags are tested in
        // this order so that each combined operation runs its two steps as named.
        l[k.actor].act = [&timer, &cb, &k] {
            if (k.op == kRemove || k.op == kRemoveThenAdd) timer.RemoveAction(cb(k.target));
            if (k.op != kRemove) timer.AddAction(cb(k.target));
            if (k.op == kAddThenRemove) timer.RemoveAction(cb(k.target));
        };
        timer.NotifyObserver(true);
        EXPECT_EQ(log, k.first);
        EXPECT_EQ(timer.ListenerCount(), k.count);
        log.clear();
        // No time has passed since the last call, so the true is what makes the timer report the
        // same value again.
        timer.NotifyObserver(true);
        EXPECT_EQ(log, k.second);
    }
}

TEST_F(TimeFixture, DayCountDownRunsToTheServerDayBoundary) {
    auto* center = engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
    int64_t server = 19'675LL * 86400;  // exactly on a boundary
    // The getter reads the variable by reference, so changing server below moves the server time
    // without a new setup.
    TimeKit::SetupServerTimeGetter([&] { return server; });
    Heard a, b;
    center->JoinOnDayCountDown(CountDownTimer::Callback(&a, &Heard::On));
    ASSERT_NE(center->Find("one_day_count_down"), nullptr);
    // The target is the number of seconds to the next day boundary, not a date: a start exactly on
    // a boundary gives the full 86400.
    EXPECT_EQ(center->Find("one_day_count_down")->TargetTimestamp(), 86400);
    center->JoinOnDayCountDown(CountDownTimer::Callback(&b, &Heard::On));
    center->ExitOnDayCountDown(CountDownTimer::Callback(&a, &Heard::On));
    center->ExitOnDayCountDown(CountDownTimer::Callback(&b, &Heard::On));
    // Unlike "shop" above, this key survives the exit of its last listener.
    EXPECT_TRUE(center->HasCountDown("one_day_count_down"));  // keeps running without listeners
    // A join to a running timer would keep the old target, so it is stopped first to make the next
    // join compute a new one.
    center->StopAllCountDown();
    server += 86400 - 30;
    center->JoinOnDayCountDown(CountDownTimer::Callback(&a, &Heard::On));
    // The server time is now 30 seconds before the next boundary.
    EXPECT_EQ(center->Find("one_day_count_down")->TargetTimestamp(), 30);
}

}  // namespace
