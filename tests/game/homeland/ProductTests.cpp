/*
 * Takes elements through their product stages: they are started, ripen on the clock, are harvested
 * and move on to the next stage. One logic object works with one timer service, and the tests read
 * the results back from the stage data kept for the land. InitElement comes first, since it starts
 * a stage or resumes one whose end time is already stored; a test then ripens the element by
 * letting time run or by moving that end time into the past. Group tests build on the same steps,
 * but there the members' stages or the number of producers are decided together.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/kit/InputTextUtil.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ProductGroups.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/WeightedRandom.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/ScriptedRandom.h"
#include "model/ElementConfig.h"

namespace homeland_test {
namespace {

using namespace ::Core::Model::WorldV2::ElementConfig;
// An item key packs id and type as id * 100 + type, so 701 is item id 7 of type 1. Products store
// this packed key as their resId.
constexpr int32_t kCorn = 701;

class ProductTest : public HomelandFixture {
protected:
    // The base fixture goes first, then the logic is given the timer service on which it will
    // schedule the ends of stages.
    void SetUp() override {
        HomelandFixture::SetUp();
        products.Init(&timers);
    }
    // Time scale and random sources are global, so a changed value would leak into the next test.
    // The sources are detached while the members, script among them, still exist.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        WeightedRandom::SetSource(nullptr);
        InputTextUtil::SetRandomSource(nullptr);
        HomelandFixture::TearDown();
    }
    // Splits the packed key back into its parts: 701 / 100 is 7, the id, and 701 % 100 is 1, the
    // type.
    static std::shared_ptr<ItemWeight> Weight(int32_t key, int32_t count, int32_t weight) {
        auto w = std::make_shared<ItemWeight>();
        public_::Item item;
        item.set_id(key / 100);
        item.set_type(key % 100);
        item.set_count(count);
        w->item = item;
        w->weight = weight;
        return w;
    }
    // Minimum and maximum duration are equal, so the rolled length of a stage is certain. A
    // duration of 0 means the stage has no end time and waits for something other than the clock.
    static std::shared_ptr<ProductStageDetailCfg> Stage(int32_t id, int64_t duration, bool product, bool update, int32_t next) {
        auto s = std::make_shared<ProductStageDetailCfg>();
        s->stageId = id;
        s->durationMin = s->durationMax = duration;
        s->isProductFlag = product;
        s->updateProductFlag = update;
        s->nextStage = next;
        return s;
    }
    // A crop: stage 1 grows for 60 s, stage 2 offers the rolled products; back to 1 after.
    std::shared_ptr<ElementInfoProfile> AddCrop(int32_t id, int32_t count = 5, int32_t groupId = 0) {
        // Nothing about the crop is left to chance: the smallest and largest count are equal and
        // the pool has a single entry. A groupId of 0 leaves it outside any group.
        auto p = AddProfile(id, 3);
        p->basic->groupId = groupId;
        p->attr->init = std::make_shared<ElementInitInfo>();
        p->attr->init->initStage = 1;
        p->attr->product = std::make_shared<ProductInfo>();
        p->attr->product->productMinCnt = p->attr->product->productMaxCnt = count;
        p->attr->product->randomPool = {Weight(kCorn, 1, 1)};
        p->attr->productStage = std::make_shared<ProductStageInfo>();
        p->attr->productStage->productStages.Set(1, Stage(1, 60, false, true, 2));
        p->attr->productStage->productStages.Set(2, Stage(2, 0, true, false, 1));
        p->attr->tags = {"crop"};
        AddElement(id, 1);
        return p;
    }
    // The pointer starts out null, so tests assert the result before using it when the stage data
    // may not be there.
    std::shared_ptr<ProductStageData> StageOf(int32_t id) {
        std::shared_ptr<ProductStageData> d;
        ElementDataExtensions::TryGetProductStage(id, d);
        return d;
    }
    // Adds up what was rolled, not what is left, because units taken are counted separately in
    // productCnt. The element must have been initialised, as the stage data is used unchecked.
    int32_t AllCount(int32_t id) {
        auto d = StageOf(id);
        int32_t n = 0;
        for (const auto& [slot, info] : d->productInfoMap) n += info->allProductCnt.Value();
        return n;
    }

    // Declared before the logic that holds a pointer to it; members are destroyed in reverse
    // order, so the timers outlive the logic.
    TimerService timers;
    ElementProductLogic products;
    ScriptedRandom script;
};

TEST_F(ProductTest, ACropGrowsOnTheTimerAndIsHarvestedBackIntoItsFirstStage) {
    // The second round runs at time scale 0 and must pass the same checks, so growth may not
    // depend on scaled game time, which stands still there.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        // Each round uses its own element and so starts from fresh stage data.
        const int32_t id = scale > 0 ? 5 : 6;
        AddCrop(id);
        products.InitElement(id);
        auto d = StageOf(id);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->stage.Value(), 1);
        EXPECT_EQ(d->endTime.Value(), Now() + 60);
        EXPECT_TRUE(timers.Contains(ElementProductLogic::TimerKey(id)));
        // Two steps around the boundary: at 59.5 s the crop must still be growing, and at exactly
        // 60 s it must be ripe.
        Run(59.5f);
        EXPECT_EQ(d->stage.Value(), 1);
        Run(0.5f);
        EXPECT_EQ(d->stage.Value(), 2);
        EXPECT_EQ(AllCount(id), 5);
        // Stage 2 has duration 0, so no timer is left behind; the crop waits for the harvest.
        EXPECT_FALSE(timers.Contains(ElementProductLogic::TimerKey(id)));

        ElementProductLogic::TakeMap take;
        // A take maps a slot to the units wanted from it, here all five of slot 0.
        take[0] = 5;
        std::vector<public_::Item> got;
        products.Harvest(id, take, got);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].count(), 5);
        products.AdvanceIfFinished(id);
        EXPECT_EQ(d->stage.Value(), 1);
        // The key is spelled out here instead of built with TimerKey, which pins its format. The
        // timer is back because stage 1 has started again.
        EXPECT_TRUE(timers.Contains("element_product_" + std::to_string(id)));
    }
}

TEST_F(ProductTest, TakesAreBoundedByWhatIsLeftAndNegativeTakesDoNothing) {
    AddCrop(5);
    products.InitElement(5);
    Run(60);
    ElementProductLogic::TakeMap take;
    std::vector<public_::Item> got;
    take[0] = -3;
    products.Harvest(5, take, got);
    EXPECT_TRUE(got.empty());
    take[0] = 10000;
    products.Harvest(5, take, got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].count(), 5);  // only the five units there were
    // productCnt counts the units taken and stops at the five that were rolled, although 10000
    // were asked for.
    EXPECT_EQ(StageOf(5)->productInfoMap.Item(0)->productCnt.Value(), 5);
    // The vector still holds the item of the previous harvest, so finding it empty shows both that
    // nothing was left and that Harvest resets its output.
    products.Harvest(5, take, got);
    EXPECT_TRUE(got.empty());
}

// A harvest that moves on only when no slot is left: the one-call form against harvest, then the
// finished check, over two slots of two units each.
TEST_F(ProductTest, HarvestAndAdvanceMovesOnExactlyWhenHarvestThenAdvanceWould) {
    struct Case {
        const char* name;
        // Each slot has two units, so 2 means the slot is already empty and 0 that it is
        // untouched.
        int32_t before0, before1;  // units already taken
        std::map<int32_t, int32_t> take;
        bool advances;
    };
    // The stage moves on only if both slots end up empty. Taking 1 and 2 removes three of the four
    // units, so it stays; asking 5 and 5 gives 2 and 2, so it moves on. An empty stage moves on
    // even when nothing is asked, and an unknown slot such as 7 is ignored.
    const Case cases[] = {
        {"one slot emptied, the other not asked", 0, 0, {{0, 2}}, false},
        {"both emptied", 0, 0, {{0, 2}, {1, 2}}, true},
        {"the rest of the one left", 2, 0, {{1, 2}}, true},
        {"one unit left", 0, 0, {{0, 1}, {1, 2}}, false},
        {"nothing asked", 0, 0, {}, false},
        {"nothing asked of an empty stage", 2, 2, {}, true},
        {"more than is there", 0, 0, {{0, 5}, {1, 5}}, true},
        {"a slot it does not have", 0, 2, {{0, 2}, {7, 3}}, true},
        {"a negative take", 0, 2, {{0, -1}}, false},
    };
    int32_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElementProductLogic::TakeMap take;
        for (const auto& [slot, n] : c.take) take[slot] = n;
        int32_t stages[2] = {};
        std::vector<int64_t> gave[2];
        // Both forms change the element they work on, so each gets a fresh one; id goes up with
        // each form as well as each case.
        for (int form = 0; form < 2; ++form, ++id) {
            AddCrop(id);
            products.InitElement(id);
            auto d = StageOf(id);
            ASSERT_TRUE(d);
            // An end time in the past makes the next InitElement resume a stage that is already
            // over, which ripens the crop without running the clock.
            d->endTime.SetValue(Now() - 1);
            products.InitElement(id);  // ripe
            ASSERT_EQ(d->stage.Value(), 2);
            // The rolled products are replaced by two slots with known counts. This has to follow
            // the ripening, which fills the map itself.
            d->productInfoMap.Clear();
            for (int32_t slot = 0; slot < 2; ++slot) {
                auto info = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
                info->resId = kCorn;
                info->preResCnt = 1;
                info->allProductCnt.SetValue(2);
                info->productCnt.SetValue(slot == 0 ? c.before0 : c.before1);
                d->productInfoMap.SetItem(slot, info);
            }
            if (form == 0) {
                std::vector<public_::Item> got;
                products.Harvest(id, take, got);
                products.AdvanceIfFinished(id);
                for (const auto& item : got) gave[form].push_back(item.count());
            } else {
                ElementProductLogic::Taken got;
                const ProductStageData* after = products.HarvestAndAdvance(id, take, got);
                // The call returns the stage data the land holds, not a copy.
                EXPECT_EQ(after, StageOf(id).get());
                for (const auto& [key, count] : got) gave[form].push_back(count);
            }
            stages[form] = StageOf(id)->stage.Value();
        }
        // Moving on leads back to stage 1, since that is what follows stage 2 in this crop;
        // otherwise it stays at 2.
        EXPECT_EQ(stages[0], c.advances ? 1 : 2);
        EXPECT_EQ(stages[1], stages[0]);
        // Compares the counts handed out and their order, so the one-call form may neither merge
        // nor reorder what Harvest gives.
        EXPECT_EQ(gave[1], gave[0]);
    }
}

TEST_F(ProductTest, CountBonusAndPoolShapes) {
    auto p = AddCrop(5, 3);
    // The bonus is found through the element's tag "crop" and adds half of the base count, with
    // the fraction dropped.
    detail_->Buffs->productInit->initCntPer.SetItem("crop", 0.5f);
    EXPECT_EQ(ElementProductLogic::RollProductCount(*p, *p->attr->product), 4);  // 3 + trunc(1.5)

    ProductStageData one, two;
    // With a single entry in the pool there is nothing to choose, so the five units share one
    // slot.
    ElementProductLogic::FillProducts(one, 5, 0.0f, {Weight(kCorn, 1, 1)});
    ASSERT_EQ(one.productInfoMap.Count(), 1);
    EXPECT_EQ(one.productInfoMap.Item(0)->allProductCnt.Value(), 5);
    // With two entries each unit is rolled by itself and gets its own slot, so five units make
    // five slots of one. The zero-weight entry still makes this a pool of two.
    ElementProductLogic::FillProducts(two, 5, 0.5f, {Weight(kCorn, 2, 1), Weight(801, 1, 0)});
    ASSERT_EQ(two.productInfoMap.Count(), 5);
    for (const auto& [slot, info] : two.productInfoMap) {
        EXPECT_EQ(info->allProductCnt.Value(), 1);
        EXPECT_EQ(info->resId, kCorn);  // weight 0 is never picked
        EXPECT_EQ(info->preResCnt, 3);  // 2 + trunc(2 * 0.5)
    }
    ProductStageData none;
    // A count of zero and an empty pool each have to leave the map without slots.
    ElementProductLogic::FillProducts(none, 0, 0.0f, {Weight(kCorn, 1, 1)});
    ElementProductLogic::FillProducts(none, 3, 0.0f, {});
    EXPECT_EQ(none.productInfoMap.Count(), 0);
    // Duration 0 gives no end time.
    EXPECT_EQ(ElementProductLogic::RollStageEndTime(*Stage(1, 0, false, false, 0)), 0);
}

TEST_F(ProductTest, AStageEndedBeforeLoadAdvancesAtOnce) {
    AddCrop(5);
    products.InitElement(5);
    auto d = StageOf(5);
    // Dropping the timers leaves just the stored end time, which is the state of an element after
    // loading. The second InitElement must work from that alone.
    timers.Clear();
    d->endTime.SetValue(Now() - 10);
    products.InitElement(5);  // resumes: already over
    EXPECT_EQ(d->stage.Value(), 2);
    EXPECT_FALSE(timers.Contains(ElementProductLogic::TimerKey(5)));
}

TEST_F(ProductTest, AnUnknownGroupTypeIsHandledByTheSingleGroup) {
    // The ending of a group id tells its type: 101 is a Stage group, 202 and 302 are Product
    // groups, and 1007 has type 7. Such a crop must start in stage 1 like one without a group.
    AddCrop(5, 5, 1007);  // type 7 has no group
    products.InitElement(5);
    ASSERT_TRUE(StageOf(5));
    EXPECT_EQ(StageOf(5)->stage.Value(), 1);
}

TEST_F(ProductTest, AStageGroupAdvancesWhenAllItsMembersReachTheNextStage) {
    for (int32_t id : {11, 12}) {
        auto p = AddCrop(id, 1, 101);  // type Stage
        // Replaces the crop's loop with a chain from 1 to 2 to 3, so that the group has a further
        // stage to aim for once stage 2 is reached.
        p->attr->productStage->productStages.Set(2, Stage(2, 0, true, false, 3));
        p->attr->productStage->productStages.Set(3, Stage(3, 0, true, false, 0));
        detail_->ElementsByGroup[101].Add(id);
    }
    products.InitElement(11);
    products.InitElement(12);
    auto& groups = detail_->LocalData->eleProduct->productGroupMap;
    ASSERT_TRUE(groups.ContainsKey(101));
    auto group = groups.Item(101);
    EXPECT_EQ(group->stage.Value(), 1);
    // nexStage is the stage the group is waiting for its members to reach.
    EXPECT_EQ(group->nexStage.Value(), 2);
    // Only element 11 is made due; 12 keeps its full 60 s, which pulls the two members apart.
    StageOf(11)->endTime.SetValue(Now() - 1);
    ElementProductLogic::TakeMap take;
    take[0] = 1;
    std::vector<public_::Item> got;
    products.Harvest(11, take, got);
    EXPECT_TRUE(got.empty());  // stage 1 is no product stage: taken, nothing given
    products.AdvanceIfFinished(11);
    EXPECT_EQ(StageOf(11)->stage.Value(), 2);
    // One member ahead is not enough: 12 is still in stage 1, so the group stays there too.
    EXPECT_EQ(group->stage.Value(), 1);
    EXPECT_EQ(group->nexStage.Value(), 2);
    // Now the timer of 12 runs out. With both members in stage 2 the group follows, and its next
    // stage becomes 3.
    Run(60);
    EXPECT_EQ(StageOf(12)->stage.Value(), 2);
    EXPECT_EQ(group->stage.Value(), 2);
    EXPECT_EQ(group->nexStage.Value(), 3);
}

TEST_F(ProductTest, AProductGroupStartsItsRolledShareOfUnlockedMembers) {
    auto info = std::make_shared<ElementGroupInfo>();
    info->id = 202;  // type Product
    // Equal bounds make the share exactly 50 percent, so two of the four members should produce.
    // The interval is fixed at 30 s in the same way.
    info->randomMin = info->randomMax = 50;
    info->intervalTsStart = 30;
    info->intervalTsEnd = 30;
    info->randomPool = {Weight(kCorn, 1, 1)};
    detail_->ElementGroups.Set(202, info);
    for (int32_t id : {21, 22, 23, 24}) {
        AddCrop(id, 2, 202);
        detail_->ElementsByGroup[202].Add(id);
    }
    auto producing = [&] {
        int n = 0;
        for (int32_t id : {21, 22, 23, 24})
            if (auto d = StageOf(id); d && d->productInfoMap.Count() > 0) ++n;
        return n;
    };
    auto& map = detail_->LocalData->eleProduct->productMap;
    for (int32_t id : {21, 22, 23, 24}) map.SetItem(id, std::make_shared<ProductStageData>());
    // Member 23 is made to produce by hand, so one of the two places is already taken before the
    // group acts.
    map.Item(23)->productInfoMap.SetItem(0, ElementProductLogic::NewProductInfo(Weight(kCorn, 1, 1)->item.value(), 0, 1));
    products.InitElement(21);  // target 2 of 4, one producing: exactly one more starts
    EXPECT_EQ(producing(), 2);
    // Initialising the remaining members must not start more of them, because the target has been
    // met.
    for (int32_t id : {22, 23, 24}) products.InitElement(id);
    EXPECT_EQ(producing(), 2);
    int timed = 0;
    // Member 23 is left out because its data was set up by hand. Of the others exactly one has
    // started, and its end time comes from the group's 30 s, not from the crop's own 60 s.
    for (int32_t id : {21, 22, 24})
        if (auto d = StageOf(id); d && d->productInfoMap.Count() > 0) {
            EXPECT_EQ(d->endTime.Value(), Now() + 30);
            ++timed;
        }
    EXPECT_EQ(timed, 1);
}

TEST_F(ProductTest, AnInvertedShareOrIntervalTakesItsLowerEndWithAWarning) {
    auto info = std::make_shared<ElementGroupInfo>();
    info->id = 302;
    // Both ranges are reversed, and the value in the lower-end field is used: a share of 80
    // percent and an interval of 50 s. Of two members that is 1.6, cut down to 1; a share of 20
    // percent would give 0.4 and start none.
    info->randomMin = 80;
    info->randomMax = 20;
    info->intervalTsStart = 50;
    info->intervalTsEnd = 10;
    info->randomPool = {Weight(kCorn, 1, 1)};
    detail_->ElementGroups.Set(302, info);
    for (int32_t id : {31, 32}) {
        AddCrop(id, 1, 302);
        detail_->ElementsByGroup[302].Add(id);
    }
    for (int32_t id : {31, 32}) detail_->LocalData->eleProduct->productMap.SetItem(id, std::make_shared<ProductStageData>());
    // The capture has to be in place before InitElement, during which the warning naming group 302
    // is written.
    engine::LogCapture log;
    products.InitElement(31);  // 80 % of 2: one starts
    int started = 0;
    for (int32_t id : {31, 32})
        if (auto d = StageOf(id); d && d->productInfoMap.Count() > 0) {
            ++started;
            EXPECT_EQ(d->endTime.Value(), Now() + 50);
        }
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "302"));
}

}  // namespace
}  // namespace homeland_test
