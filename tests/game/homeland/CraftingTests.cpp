/*
 * Runs crafting jobs and element skins on the fixture's land. A job takes its cost when it starts,
 * waits for a free worker, finishes through the timers and stays in the queue until it is claimed
 * or cancelled. The logic reaches bag and timers through the callbacks in Access, which must be
 * set before it is used. Requests are checked apart from that, by what arrives at a recording
 * dispatcher. The skin tests cover free grants, buying and setting, and the last one the creation
 * of slot data.
 */
#include <gtest/gtest.h>

#include "game/crafting/ElementCraftingLogic.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/ElementSkinLogic.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/HomelandGame.h"
#include "model/Component.h"
#include "protocol/model/ItemKey.h"

namespace homeland_test {
namespace {

constexpr int32_t kWood = 201;
constexpr int32_t kPlank = 601;
constexpr int32_t kGem = 501;
constexpr int32_t kWorkshop = 307;

class CraftingTest : public HomelandFixture {
protected:
    // One recipe turns 3 wood into 2 planks in 10 seconds, and the numbers in the tests follow
    // from it. Profile, element and Access must be ready before InitElement, and the queue is
    // fetched from the map after that call.
    void SetUp() override {
        HomelandFixture::SetUp();
        ConfigTables::MapAttr = std::make_shared<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>();
        auto recipe = std::make_shared<RecipeInfo>();
        recipe->id = 1;
        recipe->cd = 10;
        recipe->outputItem = protocol::ItemFromKey(kPlank, 2);
        recipe->costItems.push_back(protocol::ItemFromKey(kWood, 3));
        ConfigTables::MapAttr->recipeInfoMap.Set(1, recipe);
        auto p = AddProfile(kWorkshop, 7);
        p->attr->capability = 1 << 6;
        p->attr->craft = std::make_shared<::Core::Model::WorldV2::ElementConfig::CraftingInfo>();
        for (int i = 0; i < slots; ++i)
            p->attr->craft->conditionSlots.push_back(std::make_shared<::Core::Model::WorldV2::ElementConfig::CraftingSlotCond>());
        // A fifth slot whose key is unknown, so its condition cannot hold. The others have no
        // conditions and count as open, which leaves 4.
        auto locked = std::make_shared<::Core::Model::WorldV2::ElementConfig::CraftingSlotCond>();
        auto never = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
        never->Key = "unregistered";
        locked->condList.push_back(never);
        p->attr->craft->conditionSlots.push_back(locked);
        // Two workers without a condition: two entries can run at once while the rest wait.
        auto workers = std::make_shared<::Core::Model::WorldV2::ElementConfig::CraftingWorkerCond>();
        workers->workerCnt = 2;
        p->attr->craft->maxWorkerCond.push_back(workers);
        AddElement(kWorkshop, 1);
        crafting.Access.Timers = &timers;
        crafting.Access.GetHeld = [this](int32_t o, int32_t k) { return storages.GetHeld(o, k); };
        crafting.Access.Add = [this](int32_t o, int32_t k, int64_t n) { storages.Add(o, k, n); };
        crafting.Access.Remove = [this](int32_t o, int32_t k, int64_t n) { storages.Remove(o, k, n); };
        crafting.Access.GetFreeSpace = [this](int32_t o) { return storages.GetFreeSpace(o); };
        crafting.InitElement(kWorkshop);
        data = detail_->Data->craftingQueueMap.Item(kWorkshop);
    }
    // The cost that was paid is written back into the request's investmap. It is copied whatever
    // the outcome, so lastInvest belongs to the latest call.
    bool Start(int64_t count, bool fill = false) {
        request::OperateElementInfo info;
        info.set_eleid(kWorkshop);
        info.set_recipeid(1);
        info.set_recipecnt(count);
        const bool ok = fill ? crafting.TryStartWithFill(kPlayer, info, data) : crafting.TryStart(kPlayer, info, data);
        lastInvest = info.investmap();
        return ok;
    }
    // 0 is an entry waiting for a worker, 1 one that is running, 2 one that has finished.
    int32_t State(int i) const { return data->slotQueue[static_cast<size_t>(i)]->state.Value(); }

    // Read during SetUp, so a change made in a test body comes too late to add slots.
    int slots = 4;
    // Declared before crafting, which keeps a pointer to it; members are destroyed in reverse
    // order, so the timers outlive their user.
    TimerService timers;
    ElementStorageLogic storages;
    ElementCraftingLogic crafting;
    std::shared_ptr<ElementCraftingData> data;
    google::protobuf::Map<int32_t, int64_t> lastInvest;
};

TEST_F(CraftingTest, InitCountsSlotsAndWorkersWhoseConditionsHold) {
    EXPECT_EQ(data->maxSlotCnt.Value(), 4);
    EXPECT_EQ(data->maxWorkerCnt.Value(), 2);
}

// Six recipes are started in total, costing 6 * 3 = 18 wood and leaving 82. The last start asked
// for one recipe, so its own investment is 3.
TEST_F(CraftingTest, TwoWorkersFourEntries) {
    Give(kWood, 100);
    ASSERT_TRUE(Start(1));  // 10 s
    ASSERT_TRUE(Start(3));  // 30 s
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(Start(1));
    EXPECT_EQ(Held(kWood), 82);
    EXPECT_EQ(lastInvest.at(kWood), 3);
    EXPECT_EQ(State(0), 1);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(State(2), 0);
    EXPECT_EQ(State(3), 0);
    // After 11 seconds the 10 second entry is done and the 30 second one still has 19 to go. One
    // worker is free, enough for the third entry but not for the fourth.
    Run(11.0f);
    EXPECT_EQ(State(0), 2);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(State(2), 1);  // the first timer's refresh started entry 3
    EXPECT_EQ(State(3), 0);
}

// A finished entry keeps its slot until it is claimed or cancelled. Two workers need 20 seconds
// for the four jobs, so 30 finishes them. The refused fifth start takes no wood: 100 - 4 * 3 = 88.
TEST_F(CraftingTest, FullQueueRefusesEvenWhenFinished) {
    Give(kWood, 100);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Start(1));
    Run(30.0f);
    EXPECT_FALSE(Start(1));
    EXPECT_EQ(Held(kWood), 88);
}

// The plain start needs 3 wood, finds 2 and takes nothing. With filling, the 1 missing wood costs
// 1 gem, and the investment lists both parts: 2 wood and 1 gem.
TEST_F(CraftingTest, NotEnoughHeldTakesNothingAndFillConverts) {
    Give(kWood, 2);
    EXPECT_FALSE(Start(1));
    EXPECT_EQ(Held(kWood), 2);
    AddFormula(kWood, kGem, {{0, 10, 0, 10}});
    Give(kGem, 1);
    ASSERT_TRUE(Start(1, true));
    EXPECT_EQ(Held(kWood), 0);
    EXPECT_EQ(Held(kGem), 0);
    EXPECT_EQ(lastInvest.at(kWood), 2);
    EXPECT_EQ(lastInvest.at(kGem), 1);
}

// The entry has already finished, and cancelling it still returns the 2 * 3 = 6 wood and yields no
// planks. The queue is empty afterwards, so index 0 is refused like the negative one.
TEST_F(CraftingTest, CancelRefundsAndReportsTheFullCost) {
    Give(kWood, 6);
    ASSERT_TRUE(Start(2));
    Run(21.0f);
    ASSERT_EQ(State(0), 2);
    std::vector<public_::Item> items;
    ASSERT_TRUE(crafting.TryCancel(kPlayer, kWorkshop, 0, data, items));
    EXPECT_EQ(Held(kWood), 6);
    EXPECT_EQ(Held(kPlank), 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].count(), 6);
    EXPECT_FALSE(crafting.TryCancel(kPlayer, kWorkshop, 0, data, items));
    EXPECT_FALSE(crafting.TryCancel(kPlayer, kWorkshop, -1, data, items));
}

// One of three recipes is claimed for 2 planks. The entry stays finished with a count of 2, and
// asking for 5 is then refused instead of being cut down to 2.
TEST_F(CraftingTest, PartialClaimKeepsTheRest) {
    Give(kWood, 9);
    ASSERT_TRUE(Start(3));
    Run(31.0f);
    request::OperateElementInfo info;
    info.set_slotindex(0);
    info.set_recipecnt(1);
    public_::Item item;
    ASSERT_TRUE(crafting.TryClaim(kPlayer, kWorkshop, info, data, item));
    EXPECT_EQ(item.count(), 2);
    EXPECT_EQ(Held(kPlank), 2);
    ASSERT_EQ(data->slotQueue.Count(), 1);
    EXPECT_EQ(data->slotQueue[0]->count, 2);
    EXPECT_EQ(State(0), 2);
    info.set_recipecnt(5);
    EXPECT_FALSE(crafting.TryClaim(kPlayer, kWorkshop, info, data, item));
}

TEST_F(CraftingTest, ClaimAllStopsAtTheFirstEntryThatDoesNotFit) {
    detail_->OperationRule->resLimitType = 1;
    detail_->OperationRule->filterItem = {kPlank};
    detail_->Data->maxCapacity.SetValue(5);
    Give(kWood, 100);
    ASSERT_TRUE(Start(1));  // 2 planks
    ASSERT_TRUE(Start(3));  // 6 planks: does not fit after the first
    ASSERT_TRUE(Start(1));  // 2 planks: would fit
    // Long enough for all three: the first and second start together, and the third takes over the
    // first worker after 10 seconds.
    Run(60.0f);
    std::vector<public_::Item> items;
    ASSERT_TRUE(crafting.TryClaimAll(kPlayer, kWorkshop, data, items));
    ASSERT_EQ(items.size(), 1u);
    // The first entry brings 2 planks and leaves room for 3, too little for the next 6. Going on
    // to the third entry would have given 4 planks, so 2 shows that the claim ended at the second.
    EXPECT_EQ(Held(kPlank), 2);
    EXPECT_EQ(data->slotQueue.Count(), 2);
}

TEST_F(CraftingTest, SpeedUpWithExactlyThePrice) {
    // Time is priced like an item, here at 1 gem per second. No time passes before the speed-up,
    // so the full 10 seconds cost 10 gems; 9 are refused and stay in the bag.
    AddFormula(ElementDataExtensions::TimeItemKey, kGem, {{0, 100, 0, 100}});
    Give(kWood, 3);
    ASSERT_TRUE(Start(1));
    public_::Item cost;
    Give(kGem, 9);
    EXPECT_FALSE(crafting.TrySpeedUp(kPlayer, kWorkshop, 0, data, cost));
    Give(kGem, 1);
    ASSERT_TRUE(crafting.TrySpeedUp(kPlayer, kWorkshop, 0, data, cost));
    EXPECT_EQ(cost.count(), 10);
    EXPECT_EQ(Held(kGem), 0);
    EXPECT_EQ(State(0), 2);
}

// Keeps copies of what would be sent, so a test can look at a request after the call that made it
// has returned.
class RecordingDispatcher : public ElementOperateDispatcher {
public:
    void Submit(const request::ElementOperateReq& req, const std::vector<int32_t>& order) override {
        requests.push_back(req);
        orders.push_back(order);
    }
    std::vector<request::ElementOperateReq> requests;
    // The order is kept beside the request because a protobuf map does not preserve the order of
    // insertion.
    std::vector<std::vector<int32_t>> orders;
};

TEST_F(CraftingTest, RequestsGoToTheDispatcherWithThePlayerAsActor) {
    auto dispatcher = std::make_shared<RecordingDispatcher>();
    HomelandContext::Dispatcher = dispatcher;
    // The game lives on this test's stack while the context holds a plain pointer to it, so the
    // pointer is cleared at the end.
    HomelandGame game;
    game.SetPlayerElementId(kPlayer);
    HomelandContext::Game = &game;
    CraftingRequests::StartCrafting(kWorkshop, 1, 4, true);
    CraftingRequests::ClaimCrafting(kWorkshop, 2, 1);
    ASSERT_EQ(dispatcher->requests.size(), 2u);
    const auto& start = dispatcher->requests[0];
    EXPECT_EQ(start.behavior(), public_::ElementOperateCrafting);
    EXPECT_EQ(start.operatefromid(), kPlayer);
    EXPECT_EQ(start.landid(), 1001);
    EXPECT_TRUE(start.isfill());
    EXPECT_EQ(start.operatemap().at(kWorkshop).recipecnt(), 4);
    EXPECT_FALSE(dispatcher->requests[1].isfill());
    EXPECT_EQ(dispatcher->requests[1].operatemap().at(kWorkshop).slotindex(), 2);

    engine::Dictionary<int32_t, request::OperateElementInfo> batch;
    // The ids are deliberately unsorted: the recorded order must be 30, 10, 20, as they were put
    // in, and not ascending.
    for (int32_t id : {30, 10, 20}) batch[id].set_eleid(id);
    ElementDataExtensions::SendOperateBatch(public_::ElementOperateStore, kPlayer, batch, true);
    ASSERT_EQ(dispatcher->requests.size(), 3u);
    EXPECT_EQ(dispatcher->requests[2].operatemap_size(), 3);
    EXPECT_EQ(dispatcher->orders[2], (std::vector<int32_t>{30, 10, 20}));
    HomelandContext::Game = nullptr;
}

TEST_F(CraftingTest, WithoutDispatcherARequestIsLoggedAndDropped) {
    engine::LogCapture log;
    // With no dispatcher set, the request must neither crash nor wait; the warning is the trace it
    // leaves.
    CraftingRequests::ClaimAllCrafting(kWorkshop);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dropped"));
}

// Two skins are free (9101 and 9301), 9201 costs 5, and 4444 is listed for the element but has no
// configuration. The paid one stands first in the list, so "first free" and "first listed" give
// different answers.
class SkinTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        ConfigTables::Skins = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle>();
        Skin(9101, 0);
        Skin(9201, 5);
        Skin(9301, 0);
        auto info = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinInfo>();
        info->id = 107;
        info->skinList = std::vector<int32_t>{9201, 9101, 9301, 4444};
        ConfigTables::Skins->elementSkinInfoCfg.Set(107, info);
        element = AddElement(107, 1);
        // Granting and paying both go to the player's bag, whichever owner is passed, so Held
        // shows the effect of either.
        skins.SetCallbacks([this](int32_t, int32_t k, int64_t n) { Give(k, n); },
                           [this](int32_t, int32_t k, int64_t n) { ItemStorageOps::Remove(*base_, k, n); });
    }
    // A free skin still has a cost entry, with a count of 0. The cost of id 5 and type 1 is paid
    // from the item held under key 501.
    void Skin(int32_t id, int64_t price) {
        auto s = std::make_shared<::Core::Model::WorldV2::ElementConfig::SkinInfo>();
        s->skinId = id;
        auto cost = std::make_shared<::Core::Model::Component::Item::Item>();
        cost->id = 5;
        cost->type = 1;
        cost->count = price;
        s->costs = std::vector<std::shared_ptr<::Core::Model::Component::Item::Item>>{cost};
        ConfigTables::Skins->skinCfg.Set(id, s);
    }
    ElementSkinLogic skins;
    std::shared_ptr<ElementData> element;
};

// The second call finds both skins owned and another one current. It must neither add a second
// copy nor put the current skin back to 9101.
TEST_F(SkinTest, FreeSkinsAreGrantedAndTheFirstBecomesCurrent) {
    skins.GrantFreeSkins(kPlayer, *element);
    EXPECT_EQ(Held(9101), 1);
    EXPECT_EQ(Held(9301), 1);
    EXPECT_EQ(Held(9201), 0);
    EXPECT_EQ(element->skinId, 9101);
    element->skinId = 9301;
    skins.GrantFreeSkins(kPlayer, *element);
    EXPECT_EQ(element->skinId, 9301);
    EXPECT_EQ(Held(9101), 1);
}

// A skin has to be owned before it can be set. Buying takes the 5 once; buying again returns false
// and empties the list of costs, so the entry of the first purchase does not linger.
TEST_F(SkinTest, BuyingAndSetting) {
    std::vector<public_::Item> costs;
    EXPECT_FALSE(skins.SetSkin(107, 9201));
    EXPECT_FALSE(skins.TryUnlockSkin(kPlayer, 9201, costs));  // too poor
    Give(501, 5);
    ASSERT_TRUE(skins.TryUnlockSkin(kPlayer, 9201, costs));
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(Held(501), 0);
    EXPECT_EQ(Held(9201), 1);
    EXPECT_FALSE(skins.TryUnlockSkin(kPlayer, 9201, costs));  // owned: nothing paid
    EXPECT_TRUE(costs.empty());
    EXPECT_TRUE(skins.SetSkin(107, 9201));
    EXPECT_EQ(element->skinId, 9201);
    EXPECT_TRUE(skins.TryUnlockSkin(kPlayer, 4444, costs));  // no configuration: free, nothing granted
    EXPECT_EQ(Held(4444), 0);
}

TEST_F(SkinTest, SlotDataIsCreatedOnce) {
    auto p = AddProfile(108, 7);
    p->attr->slot = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSlotInfo>();
    p->attr->slot->initCnt = 2;
    ElementSlotInitializer slots;
    slots.InitElement(108);
    auto first = detail_->Data->elementSlotMap.Item(108);
    EXPECT_EQ(first->unlockSlotCnt.Value(), 2);
    // The new count would show if the data were built again. The second call must leave the same
    // object in the map, so slots unlocked in the meantime are not lost.
    p->attr->slot->initCnt = 5;
    slots.InitElement(108);
    EXPECT_EQ(detail_->Data->elementSlotMap.Item(108), first);
    // An id without a profile is passed over and gets no entry.
    slots.InitElement(999);
    EXPECT_FALSE(detail_->Data->elementSlotMap.ContainsKey(999));
}

}  // namespace
}  // namespace homeland_test
