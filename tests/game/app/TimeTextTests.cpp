// Time texts (the clock of timers, the localised two-unit duration), long log texts in pieces, and
// the asset pipeline of the pooled instantiator.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/tasks/Cancellation.h"
#include "game/app/AssetLoadPipeline.h"
#include "game/app/TimeText.h"

namespace {

using engine::Localization;

// The format changes at 3600 seconds. 3725 is 1 hour, 2 minutes and 5 seconds and shows as "1:02",
// with the seconds dropped. Hours are not turned into days, so 90000 gives "25:00".
TEST(TimeText, TheClockShowsMinutesAndSecondsBelowAnHourThenHoursAndMinutes) {
    const std::pair<int32_t, const char*> cases[] = {{0, "0:00"}, {59, "0:59"}, {75, "1:15"}, {3599, "59:59"},
                                                     {3600, "1:00"}, {3725, "1:02"}, {90000, "25:00"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(TimeText::FormatClock(s), text) << s;
}

class DurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts live in static storage, so they are cleared before and after each test to keep
        // them out of others.
        Localization::Clear();
        const std::string& lang = Localization::CurrentLanguage();
        Localization::SetText(lang, "label_common_time_day", "{0}d");
        Localization::SetText(lang, "label_common_time_hour", "{0}h");
        Localization::SetText(lang, "label_common_time_min", "{0}m");
        Localization::SetText(lang, "label_common_time_second", "{0}s");
    }
    void TearDown() override { Localization::Clear(); }
};

// The largest non-zero unit comes first, followed only by the unit directly below it. 3661 gives
// "1h 1m" and loses its last second; 90060 gives "1d 1h" and loses its minute. Nothing is rounded
// up, so 86399 stays "23h 59m".
TEST_F(DurationTest, AtMostTwoUnitsDroppingAZeroSecondOne) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0s"},        {59, "59s"},        {60, "1m"},          {61, "1m 1s"}, {3600, "1h"},
        {3660, "1h 1m"},  {3661, "1h 1m"},    {86399, "23h 59m"}, {86400, "1d"}, {90000, "1d 1h"},
        {90060, "1d 1h"}, {172800, "2d"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(TimeText::FormatDuration(s), text) << s;
}

TEST_F(DurationTest, AUnitWithoutTextIsEmpty) {
    Localization::Clear();
    Localization::SetText(Localization::CurrentLanguage(), "label_common_time_day", "{0}d");
    // 90000 is 1 day and 1 hour. The hour is not zero, so its separator is still written, and the
    // missing text leaves "1d " with a trailing space.
    EXPECT_EQ(TimeText::FormatDuration(90000), "1d ");
    EXPECT_EQ(TimeText::FormatDuration(30), "");
}

TEST(LogKit, LongTextsGoInPiecesOfAThousandInOrder) {
    engine::LogCapture log;
    std::string text(2500, 'a');
    // The marks sit on the first character of the second and third pieces, so a cut that is off by
    // one in either direction shows up.
    text[1000] = 'b';
    text[2000] = 'c';
    LogKit::LogLong(engine::LogLevel::Warning, text);
    // An empty text logs no line at all, which is why the count below stays at three.
    LogKit::LogLong(engine::LogLevel::Warning, "");
    std::vector<std::string> pieces;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Warning) pieces.push_back(e.text);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], std::string(1000, 'a'));
    EXPECT_EQ(pieces[1].size(), 1000u);
    EXPECT_EQ(pieces[1][0], 'b');
    EXPECT_EQ(pieces[2].size(), 500u);
    EXPECT_EQ(pieces[2][0], 'c');
}

class Marker : public engine::Behaviour {
public:
    // The count is static, so it covers every instance and has to be set to zero by the test that
    // reads it.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

// The using declaration makes the inherited InternalLoadAsset public, so the test can call it
// directly.
class OpenPipeline : public AssetLoadPipeline {
public:
    using AssetLoadPipeline::InternalLoadAsset;
};

TEST(AssetLoadPipeline, LoadsRegisteredTemplatesAsDormantOriginalsOnce) {
    engine::Template::Register("Test/PipelineAsset", [](engine::GameObject& root) { root.AddComponent<Marker>(); });
    Marker::awakes = 0;
    OpenPipeline pipeline;
    auto* asset = pipeline.LoadAssetSync<engine::GameObject>("Test/PipelineAsset");
    ASSERT_NE(asset, nullptr);
    EXPECT_NE(asset->GetComponent<Marker>(), nullptr);
    // The original is kept inactive, so the Marker is present but its Awake has not run.
    EXPECT_FALSE(asset->ActiveInHierarchy());
    EXPECT_EQ(Marker::awakes, 0);
    EXPECT_EQ(pipeline.LoadAssetSync<engine::GameObject>("Test/PipelineAsset"), asset);  // cached
    EXPECT_EQ(pipeline.LoadAssetSync<engine::GameObject>("Test/NoSuchAsset"), nullptr);

    auto loaded = pipeline.InternalLoadAsset("Test/PipelineAsset", {});
    // No player runs in this test, so the task must already be complete when the call returns.
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    EXPECT_NE(loaded.GetResult().Get(), nullptr);
    engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // The asset has been loaded before, yet a cancelled token still refuses it: the task ends at
    // once, but not successfully.
    auto refused = pipeline.InternalLoadAsset("Test/PipelineAsset", cancelled.Token());
    EXPECT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(refused.IsCompletedSuccessfully());
}

}  // namespace
