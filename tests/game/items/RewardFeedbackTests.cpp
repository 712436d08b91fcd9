// The shared feedback of buildings: the counting rate of investment counters, the flight of
// gained items.
#include "game/items/ui/RewardFeedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/Graphic.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemAssets.h"
#include "game/items/ResGetTipEvent.h"
#include "game/activities/ActivityEvents.h"

namespace {

// Up to 1000 the rest is spread over 2.5 s, so 1000 / 2.5 = 400 per second even at a ratio of 0.9.
// From 1001 on the ratio decides: at 0.5 the rate is a tenth of the rest (100.1), at 0.6 it is
// half (500.5). A rest of 0 gives a rate of 0.
TEST(RewardFeedbackTest, CountingRateCountsTheRestIn2Point5sBelow1001) {
    const struct {
        int64_t remaining;
        float ratio, rate;
    } cases[] = {{1000, 0.9f, 400}, {0, 0, 0}, {1001, 0.5f, 100.1f}, {1001, 0.6f, 500.5f}, {10'000, 0, 1'000}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(RewardFeedback::CountingRate(c.remaining, c.ratio), c.rate) << c.remaining << " " << c.ratio;
}

TEST(RewardFeedbackTest, OnlyAGainFliesPulsesAndSounds) {
    auto* from = engine::GameObject::Create("Workshop");
    public_::Item item;
    item.set_count(3);
    // The first list holds one item in both rounds and only the second list changes, so the round
    // with 0 shows that a non-empty first list alone triggers nothing.
    for (size_t gained : {0u, 2u}) {
        // The journal is shared by the whole process, so entries of an earlier round or test would
        // be counted here if it were not cleared.
        engine::EffectJournal::Clear();
        RewardFeedback::FlyRewards({item}, std::vector<public_::Item>(gained, item), from);
        size_t flights = 0, pulses = 0, sounds = 0;
        for (const auto& e : engine::EffectJournal::Entries()) {
            flights += e.name == "RewardFly";
            pulses += e.kind == engine::EffectJournal::Kind::Haptic;
            sounds += e.name == "warehouse";
        }
        EXPECT_EQ(flights, gained) << gained;
        // Two gained items give two flights but still one pulse and one sound: these belong to the
        // call, not to the item.
        EXPECT_EQ(pulses, gained ? 1u : 0u) << gained;
        EXPECT_EQ(sounds, gained ? 1u : 0u) << gained;
    }
    engine::DestroyImmediate(from);
}

TEST(RewardFeedbackTest, AGainTipCarriesTheItemsNormalIconAndTheAmount) {
    EventBus bus;
    ActivityEvents::SetBus(&bus);
    std::vector<ResGetTipEvent> tips;
    bus.Subscribe<ResGetTipEvent>(EventHandler<ResGetTipEvent>([&](const ResGetTipEvent& e) { tips.push_back(e); }));
    // The amount does not fit in 32 bits, so narrowing it anywhere on the way to the event would
    // change the value checked below.
    RewardFeedback::ShowGainTip(101, 5'000'000'000);
    ASSERT_EQ(tips.size(), 1u);
    ASSERT_TRUE(tips[0].Icon);
    EXPECT_EQ(tips[0].Icon->name, ItemAssets::IconKey(101, IconStyle::normal));
    EXPECT_EQ(tips[0].Amount, 5'000'000'000);
    // Detaching also keeps the shared pointer from outliving the local bus.
    ActivityEvents::SetBus(nullptr);
    RewardFeedback::ShowGainTip(101, 1);  // no bus: nothing
    EXPECT_EQ(tips.size(), 1u);
}

// Costs and products are paired by index, and the tip is tied to the last cost. Two costs with
// products 5 and 7 give two flights and a tip of 12. With one cost only the 5 is paired, so the
// tip is 5. With three costs the last has no product, so two items fly and no tip follows.
TEST(RewardFeedbackTest, ExchangesFlyByIndexAndTheLastEndsInTheGainTipOfTheSum) {
    EventBus bus;
    ActivityEvents::SetBus(&bus);
    std::vector<ResGetTipEvent> tips;
    bus.Subscribe<ResGetTipEvent>(EventHandler<ResGetTipEvent>([&](const ResGetTipEvent& e) { tips.push_back(e); }));
    auto items = [](std::vector<int64_t> counts) {
        std::vector<public_::Item> out;
        for (int64_t c : counts) {
            public_::Item i;
            i.set_id(1);
            i.set_type(1);  // key 101
            i.set_count(c);
            out.push_back(i);
        }
        return out;
    };
    const struct {
        const char* what;
        size_t before;
        std::vector<int64_t> after;
        size_t flights;
        int64_t tip;  // -1: none
    } cases[] = {
        {"pairs", 2, {5, 7}, 2, 12},
        {"more products than costs", 1, {5, 7}, 1, 5},
        {"the last cost without a product", 3, {5, 7}, 2, -1},
        {"nothing", 0, {}, 0, -1},
    };
    auto* from = engine::GameObject::Create("House");
    for (const auto& c : cases) {
        tips.clear();
        engine::EffectJournal::Clear();
        RewardFeedback::FlyItemChanges(items(std::vector<int64_t>(c.before, 1)), items(c.after), from);
        EXPECT_EQ(engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect).size(), c.flights) << c.what;
        // No clock is ticked before this check, so the tip has to be raised within the call
        // itself.
        ASSERT_EQ(tips.size(), c.tip < 0 ? 0u : 1u) << c.what;
        if (c.tip >= 0) { EXPECT_EQ(tips[0].Amount, c.tip) << c.what; }
    }
    engine::DestroyImmediate(from);
    ActivityEvents::SetBus(nullptr);
}

}  // namespace
