/*
 * Checks random drawing and text measuring against fixed expectations. Weighted picks and ranges
 * read a process-wide source, which a test points at scripted numbers to pin exact boundaries or
 * reseeds to check proportions and repeatability. The text cases need no state: they feed UTF-8
 * bytes in and compare widths and cut prefixes. The touch cases build a small canvas, inject
 * fingers, tick frames by hand and then ask whether the interface is hit, so injection has to come
 * before the ticks and the ticks before the question.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/RandomSource.h"
#include "engine/input/TouchInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/InputTextUtil.h"
#include "game/homeland/WeightedRandom.h"
#include "game/homeland/ScriptedRandom.h"
#include "model/ElementConfig.h"

namespace homeland_test {
namespace {

using ::Core::Model::WorldV2::ElementConfig::ItemWeight;

// Each entry's item id is its index in the list, so the id of a pick tells which weight was
// chosen: {3, 0, 1} gives ids 0, 1 and 2.
WeightedRandom::Pool PoolOf(std::vector<int32_t> weights) {
    WeightedRandom::Pool pool;
    for (size_t i = 0; i < weights.size(); ++i) {
        auto e = std::make_shared<ItemWeight>();
        public_::Item item;
        item.set_id(static_cast<int32_t>(i));
        item.set_count(1);
        e->item = item;
        e->weight = weights[i];
        pool.push_back(e);
    }
    return pool;
}

class RollTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The script is a member of the fixture and dies with it, while the source is set on the
        // class, so its address must not stay behind for the next test.
        WeightedRandom::SetSource(nullptr);
        InputTextUtil::SetRandomSource(nullptr);
    }
    ScriptedRandom script;
};

TEST_F(RollTest, PickBisectsTheRunningSumsOfPositiveWeights) {
    // Only positive weights add to the sums, so {3, 0, 1} gives 3 and 4. Draws 1 and 3 fall to the
    // first entry and 4 to the last. The script clamps below the upper bound it is given, so the 4
    // arrives only if the pick asks for a range that includes it.
    script.ints = {1, 3, 4};
    WeightedRandom::SetSource(&script);
    auto picks = WeightedRandom::Pick(PoolOf({3, 0, 1}), 3);
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0].id(), 0);
    EXPECT_EQ(picks[1].id(), 0);  // an exact hit of the first sum
    EXPECT_EQ(picks[2].id(), 2);  // the weight-0 entry is never chosen
    EXPECT_TRUE(WeightedRandom::Pick(PoolOf({0, 0}), 3).empty());
    EXPECT_TRUE(WeightedRandom::Pick(PoolOf({1}), 0).empty());
}

TEST_F(RollTest, RangeTruncatesAndNeverReachesTheTop) {
    struct Case {
        double r;
        // The offset is cut, not rounded: 0.999999 of the span 3 is 2.999997, so 2 + 2 = 4. An
        // empty or reversed range gives its minimum; plain arithmetic on 9 and 3 would give 6.
        int64_t min, max, want;
    } cases[] = {{0.999999, 2, 5, 4}, {0.0, 2, 5, 2}, {0.5, 7, 7, 7}, {0.5, 9, 3, 9}, {0.9999999999999999, 0, 60, 59}};
    for (const auto& c : cases) {
        // The script's read position is not reset between cases. One value per case still works
        // because the last value of a list repeats.
        script.doubles = {c.r};
        WeightedRandom::SetSource(&script);
        EXPECT_EQ(WeightedRandom::Range(c.min, c.max), c.want) << c.r << " " << c.min << " " << c.max;
    }
}

TEST_F(RollTest, SeededPicksFollowTheWeightsAndRepeatPerSeed) {
    WeightedRandom::SetSeed(1234);
    auto pool = PoolOf({3, 1});
    auto picks = WeightedRandom::Pick(pool, 100000);
    int first = 0;
    for (const auto& p : picks) first += p.id() == 0;
    // Weight 3 of 4 means a share of 0.75. The standard deviation over 100000 picks is about
    // 0.0014, so the tolerance is more than five of them.
    EXPECT_NEAR(first / 100000.0, 0.75, 0.0075);

    auto sequence = [&](int32_t seed) {
        // Reseeding before each run is what makes two runs of one seed comparable; without it the
        // second would continue where the first stopped.
        WeightedRandom::SetSeed(seed);
        std::vector<int32_t> ids;
        for (const auto& p : WeightedRandom::Pick(pool, 64)) ids.push_back(p.id());
        return ids;
    };
    EXPECT_EQ(sequence(7), sequence(7));
    EXPECT_NE(sequence(7), sequence(8));
}

TEST(RandomSourceTest, DrawsStayInTheirRanges) {
    engine::RandomSource source(99);
    for (int i = 0; i < 10000; ++i) {
        const double d = source.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const int32_t n = source.Next(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
    }
    // With no value between the bounds, equal or reversed, the lower argument comes back.
    EXPECT_EQ(source.Next(5, 5), 5);
    EXPECT_EQ(source.Next(6, 2), 6);
    EXPECT_EQ(engine::RandomSource(3).NextUInt(), engine::RandomSource(3).NextUInt());
}

TEST(InputTextUtilTest, WidthsCountWideCharactersDoubleAndPairsFour) {
    struct Case {
        const char* text;
        int32_t width;
    } cases[] = {{"abc", 3}, {"\xC3\xA9\xC3\xA9", 4}, {"\xE4\xBD\xA0", 2}, {"\xF0\x9F\x98\x80", 4}, {"", 0}, {"\xFF", 2}};
    for (const auto& c : cases) EXPECT_EQ(InputTextUtil::TextWidth(c.text), c.width) << c.text;
}

TEST(InputTextUtilTest, CutKeepsTheLongestPrefixAndNeverSplitsAPair) {
    std::string wide;
    for (int i = 0; i < 10; ++i) wide += "\xE4\xBD\xA0";
    // Two wide characters take 4 of the 5; a third would need 6, so one column stays unused.
    EXPECT_EQ(InputTextUtil::CutToWidth(wide, 5), "\xE4\xBD\xA0\xE4\xBD\xA0");
    EXPECT_EQ(InputTextUtil::CutToWidth(wide, 0), "");
    EXPECT_EQ(InputTextUtil::CutToWidth(wide, -1), "");
    EXPECT_EQ(InputTextUtil::CutToWidth("", 5), "");
    // "a" then a pair (4): at 4 the pair does not fit whole and is left out.
    EXPECT_EQ(InputTextUtil::CutToWidth("a\xF0\x9F\x98\x80", 4), "a");
    EXPECT_EQ(InputTextUtil::CutToWidth("a\xF0\x9F\x98\x80", 5), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(InputTextUtil::CutToWidth("abc", 10), "abc");
}

TEST(InputTextUtilTest, NoEventSystemMeansNothingIsOverTheInterface) {
    EXPECT_FALSE(InputTextUtil::IsTouchOverUi());
    EXPECT_FALSE(InputTextUtil::IsScreenPointOverUi(10, 10));
}

TEST(InputTextUtilTest, TheFirstTouchDecidesWhetherTheInterfaceIsTouched) {
    const int32_t savedW = engine::Screen::width(), savedH = engine::Screen::height();
    engine::Screen::SetResolution(1080, 1920);
    auto frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    auto touches = std::make_unique<engine::TouchInjector>();
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
    canvas->AddComponent<engine::ui::RectTransform>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    auto* panel = engine::ui::RectTransform::Of(engine::GameObject::Create("Panel", canvas->GetTransform()));
    // Anchors and pivot share the origin corner, so the panel covers 500 to 700 on both axes. The
    // canvas has the screen's size, which lets the points below be read directly: 600 and 650 are
    // inside, 100 is outside.
    panel->anchorMin = panel->anchorMax = panel->pivot = {0, 0};
    panel->anchoredPosition = {500, 500};
    panel->sizeDelta = {200, 200};
    panel->GetGameObject()->AddComponent<engine::ui::Image>();
    frames->Tick(0.1f);
    EXPECT_FALSE(InputTextUtil::IsTouchOverUi());  // no finger down
    EXPECT_TRUE(InputTextUtil::IsScreenPointOverUi(600, 600));
    EXPECT_FALSE(InputTextUtil::IsScreenPointOverUi(100, 100));
    const struct {
        std::vector<engine::TouchInjector::Finger> fingers;
        bool over;
    } cases[] = {
        {{{1, {600, 600}}}, true},                    // one finger on the panel
        {{{1, {600, 600}}, {2, {100, 100}}}, true},   // a second finger beside it
        {{{3, {100, 100}}}, false},                   // one finger off it
        {{{3, {100, 100}}, {4, {650, 650}}}, false},  // the first finger off it, a second on it
    };
    for (const auto& c : cases) {
        // An empty frame lifts the previous case's fingers. Otherwise finger 1 would carry over
        // from the first case into the second instead of touching down anew.
        touches->Frame({});
        touches->Frame(c.fingers);
        frames->Tick(0.1f);
        frames->Tick(0.1f);
        EXPECT_EQ(InputTextUtil::IsTouchOverUi(), c.over) << c.fingers.size() << " fingers";
    }
    // Released by hand because, as locals, both would otherwise outlive the restoring of the
    // resolution.
    touches.reset();
    frames.reset();
    engine::Screen::SetResolution(savedW, savedH);
}

}  // namespace
}  // namespace homeland_test
