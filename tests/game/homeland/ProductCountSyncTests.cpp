// The server's count of producing tagged elements against the land's own: built, tagged elements
// are producing or idle; those whose interaction conditions fail are blocked and lower the target.
#include "game/homeland/ProductCountSync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ProductGroups.h"
#include "model/Component.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "proto/game/response.pb.h"

namespace {

namespace hm = homeland_model;

// Builds a small land by hand and makes it the current one. Apply takes only the server's message,
// so the land it compares with comes from HomelandContext.
class ProductCountSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        land = std::make_shared<LandDetail>();
        land->LandId = 1001;
        land->Data = std::make_shared<hm::LandDetailData>();
        land->LocalData = std::make_shared<hm::LandDetailLocalData>();
        land->LocalData->eleProduct = std::make_shared<::Core::Model::WorldV2::Element::ElementProductData>();
        // The context is shared by the whole process, which is why TearDown clears it again.
        HomelandContext::LandDetail = land;
        // Five tagged, built elements: 1 and 2 producing, 3 blocked, 4 and 5 idle; 6 untagged and
        // producing, 7 tagged but not built.
        Add(1, {"a"}, 1, true);
        // Element 2 carries a second tag. The pushes name only "a", and it still counts as
        // producing, so one matching tag is enough.
        Add(2, {"a", "b"}, 1, true);
        Add(3, {"a"}, 1, true, /*blocked*/ true);
        Add(4, {"a"}, 1, false);
        Add(5, {"a"}, 1, false);
        Add(6, {"c"}, 1, true);
        Add(7, {"a"}, 0, false);
    }
    void TearDown() override { HomelandContext::Clear(); }
    // Adds one element to the three places that describe it: its data, its profile and its product
    // stage. Level 0 stands for not built. Stage 2 is the product stage of each element, whether
    // or not it is producing.
    void Add(int32_t id, std::vector<std::string> tags, int32_t level, bool producing, bool blocked = false) {
        auto data = std::make_shared<hm::ElementData>();
        data->id = id;
        data->levelStage->lv.SetValue(level);
        land->Data->elementMap[id] = data;
        auto profile = std::make_shared<hm::ElementInfoProfile>();
        profile->attr = std::make_shared<hm::ElementAttrInfo>();
        for (auto& t : tags) profile->attr->tags.Add(t);
        profile->attr->productStage = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductStageInfo>();
        auto cfg = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductStageDetailCfg>();
        cfg->stageId = 2;
        cfg->isProductFlag = true;
        profile->attr->productStage->productStages[2] = cfg;
        if (blocked) {
            auto cond = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
            // A condition under an unknown key does not pass, which is what makes the element
            // blocked.
            cond->Key = "no_such_condition";
            profile->attr->interactCondList.push_back(cond);
        }
        land->ElementProfiles[id] = profile;
        auto stage = std::make_shared<hm::ProductStageData>();
        // A producing element sits in stage 2 with one slot of three products; an idle one keeps
        // freshly made stage data without slots.
        if (producing) {
            stage->stage.SetValue(2);
            auto slot = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
            slot->allProductCnt.SetValue(3);
            stage->productInfoMap[0] = slot;
        }
        land->LocalData->eleProduct->productMap[id] = stage;
    }
    static response::LandResProduct Push(int32_t landId, int32_t now) {
        response::LandResProduct p;
        p.set_landid(landId);
        p.add_producttags("a");
        p.set_nowproductcnt(now);
        return p;
    }
    // Takes a copy and sorts it, so the tests do not depend on the order in which elements are
    // listed.
    static std::vector<int32_t> Sorted(std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::shared_ptr<LandDetail> land;
    ProductCountSync sync;
};

// The target is the server's count less the one blocked element, but not below zero: 3 gives 2,
// and 0 gives 0 instead of -1. It is not capped by what the land has, as 9 gives 8 with only two
// idle elements to ask. With two producing, a target of 2 asks nobody, a lower one asks the
// producers to stop and a higher one asks the idle to start.
TEST_F(ProductCountSyncTest, TheTargetDiscountsBlockedElements) {
    struct Case {
        int32_t now;
        int32_t target;
        bool start;
        std::vector<int32_t> asked;  // sorted
    };
    // Without a logic no move succeeds, so every candidate is asked once one is needed.
    for (const Case& c : {Case{3, 2, true, {}}, Case{0, 0, false, {1, 2}}, Case{1, 0, false, {1, 2}},
                          Case{2, 1, false, {1, 2}}, Case{4, 3, true, {4, 5}}, Case{9, 8, true, {4, 5}}}) {
        // One sync and one land serve all the cases. That works because nothing moves, so each
        // case finds the same producers and idle elements.
        const auto r = sync.Apply(Push(1001, c.now));
        ASSERT_TRUE(r.applied);
        EXPECT_EQ(r.blocked, 1) << c.now;
        EXPECT_EQ(Sorted(r.producing), (std::vector<int32_t>{1, 2})) << c.now;
        EXPECT_EQ(Sorted(r.idle), (std::vector<int32_t>{4, 5})) << c.now;
        EXPECT_EQ(r.target, c.target) << c.now;
        EXPECT_EQ(r.start, c.start) << c.now;
        EXPECT_EQ(Sorted(r.asked), c.asked) << c.now;
        EXPECT_EQ(r.moved, 0) << c.now;
    }
}

TEST_F(ProductCountSyncTest, AnotherLandsPushIsIgnored) {
    // The land in the fixture is 1001, so a push for 1002 must leave it alone and ask no element.
    const auto r = sync.Apply(Push(1002, 0));
    EXPECT_FALSE(r.applied);
    EXPECT_TRUE(r.asked.empty());
}

// A product group's producer leaves producing once: idle, no products, no stage.
TEST_F(ProductCountSyncTest, ARandomGroupProducerStopsOnce) {
    RandomProductGroup group;
    EXPECT_TRUE(group.TryStopProducing(1));
    const auto& stage = *land->LocalData->eleProduct->productMap[1];
    EXPECT_EQ(stage.stage.Value(), 0);
    EXPECT_EQ(stage.productInfoMap.Count(), 0);
    // The first call already emptied the element, so a repeated stop has nothing to do and says so
    // by returning false.
    EXPECT_FALSE(group.TryStopProducing(1));
    EXPECT_FALSE(group.TryStopProducing(4));  // idle already
    EXPECT_FALSE(group.TryStopProducing(99));  // unknown
}

}  // namespace
