/*
 * Submits element operations to an ElementOperateDispatcher attached to a working HomelandLogic
 * and checks what comes out: changed records and holdings, events on the bus, and requests given
 * to the send callback. The fixture collects events and requests in vectors, so a test submits
 * first and then reads them. The player's crop updates wait in a batch until an operation of
 * another kind, a flush, the end of an interaction or a detach sends them. The last test replays
 * one pseudo-random script through both crop update paths and demands equal results.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/LocalOutputEvent.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ElementUpgradeLogic.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/ResourceAccess.h"
#include "game/homeland/TileUnlockLogic.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/HomelandFixture.h"
#include "model/ElementConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/LandConfig.h"
#include "protocol/model/ItemKey.h"
#include "proto/general_proto_msg.pb.h"

namespace homeland_test {
namespace {

using namespace ::Core::Model::WorldV2::ElementConfig;
constexpr int32_t kCorn = 701;
constexpr int32_t kWood = 201;
constexpr int32_t kNpc = 900;

std::string Hex(const std::string& bytes) {
    std::ostringstream out;
    // The loop variable is unsigned so that a byte of 0x80 or more does not turn into a negative
    // int and print as ffffff80. The cast makes the stream print a number instead of a character,
    // and setw is repeated because it holds for one output alone.
    for (unsigned char c : bytes) out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c);
    return out.str();
}

// Notes each refreshed id and then does the normal refresh, so tests can count refreshes without
// changing how the logic behaves.
class CountingLogic : public HomelandLogic {
public:
    void RefreshElement(int32_t id) override {
        refreshed.push_back(id);
        HomelandLogic::RefreshElement(id);
    }
    std::vector<int32_t> refreshed;
};

// Holds one logic and one dispatcher wired together, with the results, outputs, level-ups and sent
// requests each gathered in a vector. Some tests call TearDown and SetUp themselves to start
// again; those calls do not empty the vectors.
class DispatcherTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        auto* busObject = engine::GameObject::Create("Bus");
        auto* engineBus = busObject->AddComponent<EngineEventBus>();
        // The bus must be reachable through EventBusObj before the logic is initialised and the
        // dispatcher attached, since both publish or listen on it.
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(engineBus);
        bus = engineBus->Bus();
        bus->Subscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &DispatcherTest::OnResult));
        bus->Subscribe<LocalOutputEvent>(EventHandler<LocalOutputEvent>(this, &DispatcherTest::OnOutput));
        bus->Subscribe<ElementLevelUpEvent>(EventHandler<ElementLevelUpEvent>(this, &DispatcherTest::OnLevelUp));
        ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        ConfigTables::Roles->playerRoleCfg.Set(kPlayer, std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>());
        logic.Init();
        // The callback takes the place of the network. It keeps the requests in the order they
        // were sent, and nothing answers them.
        dispatcher = std::make_shared<ElementOperateDispatcher>([this](ws_proto::Req r) { sent.push_back(r); });
        dispatcher->Attach(&logic);
        // Helpers such as SendOperateBatch are given no dispatcher and find it here.
        HomelandContext::Dispatcher = dispatcher;
    }
    void TearDown() override {
        // Detach comes first because it sends what is still waiting, and the callback and the
        // logic must both be usable at that point.
        dispatcher->Detach();
        logic.Release();
        HomelandContext::Dispatcher.reset();
        HomelandFixture::TearDown();
    }
    // The event carries a pointer, so the response is copied to remain readable after the publish.
    void OnResult(const LocalOperateResultEvent& e) { results.push_back(*e.Resp); }
    void OnOutput(const LocalOutputEvent& e) {
        // Copying into a std::map sorts the entries by key, so comparisons do not depend on the
        // order of the source map.
        outputs.emplace_back(e.outputMap->begin(), e.outputMap->end());
    }
    void OnLevelUp(const ElementLevelUpEvent& e) { levelUps.push_back(e.elementId); }
    // Handlers built anew from the same object and method match the subscribed ones. The level-up
    // subscription stays; results and outputs are what a quiet run must have no listener for.
    void StopListening() {
        bus->Unsubscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &DispatcherTest::OnResult));
        bus->Unsubscribe<LocalOutputEvent>(EventHandler<LocalOutputEvent>(this, &DispatcherTest::OnOutput));
    }

    // A producer in its product stage 2 with `units` units of one Corn each.
    void AddRipeProducer(int32_t id, int32_t units) {
        auto p = AddProfile(id, 3);
        p->attr->product = std::make_shared<ProductInfo>();
        p->attr->productStage = std::make_shared<ProductStageInfo>();
        auto s2 = std::make_shared<ProductStageDetailCfg>();
        s2->stageId = 2;
        s2->isProductFlag = true;
        p->attr->productStage->productStages.Set(2, s2);
        AddElement(id, 1);
        auto d = std::make_shared<ProductStageData>();
        // Set without an event, so the producer starts out ripe and nothing reacts as if it had
        // just grown.
        d->stage.SetValueWithoutEvent(2);
        auto info = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
        info->resId = kCorn;
        info->preResCnt = 1;
        info->allProductCnt.SetValueWithoutEvent(units);
        // Slot 0 is the slot Harvest takes from, so the two helpers must keep the same key.
        d->productInfoMap.SetItem(0, info);
        detail_->LocalData->eleProduct->productMap.SetItem(id, d);
    }
    // Levels 1 and 2 each ask for 10 wood and last 60 s. Level 3 is the last row and has no cost,
    // so there is nothing to pay beyond it.
    void AddBuilding(int32_t id) {
        auto p = AddProfile(id, 7);
        p->attr->level = std::make_shared<LevelInfo>();
        for (int lv = 1; lv <= 3; ++lv) {
            auto cfg = std::make_shared<ElementLevelCfg>();
            cfg->lv = lv;
            cfg->duration = 60;
            if (lv < 3) cfg->requiredItems.Set(kWood, 10);
            p->attr->level->levelV2.push_back(cfg);
        }
        AddElement(id, 1);
    }
    static request::ElementOperateReq Harvest(int32_t actor, int32_t id, int32_t take) {
        request::ElementOperateReq r;
        r.set_behavior(public_::ElementOperateCropUpdate);
        r.set_operatefromid(actor);
        r.set_landid(1001);
        auto& info = (*r.mutable_operatemap())[id];
        info.set_eleid(id);
        // State 2 is the product stage that AddRipeProducer puts the element in.
        info.set_state(2);
        (*info.mutable_influencemap())[0] = take;
        return r;
    }
    // Reads the units already taken from slot 0. It does not check the lookup, so the id must
    // belong to an element that has product data.
    int32_t Taken(int32_t id) {
        std::shared_ptr<ProductStageData> d;
        ElementDataExtensions::TryGetProductStage(id, d);
        return d->productInfoMap.Item(0)->productCnt.Value();
    }

    // Belongs to the bus component made in SetUp, so the pointer is replaced by each new SetUp.
    EventBus* bus = nullptr;
    CountingLogic logic;
    std::shared_ptr<ElementOperateDispatcher> dispatcher;
    std::vector<ws_proto::Req> sent;
    std::vector<response::ElementOperateResp> results;
    std::vector<std::map<int32_t, int64_t>> outputs;
    std::vector<int32_t> levelUps;
};

TEST_F(DispatcherTest, TwoHarvestsAndAnInvestmentLeaveAsOneRequestOfExactBytes) {
    AddRipeProducer(5, 5);
    AddBuilding(7);
    Give(kWood, 10);
    dispatcher->Submit(Harvest(kPlayer, 5, 2), {5});
    dispatcher->Submit(Harvest(kPlayer, 5, 1), {5});
    // The harvests are already applied to the holdings, 2 + 1 = 3 Corn, but wait in the batch.
    // Local effect and sending are separate steps.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Held(kCorn), 3);
    request::ElementOperateReq invest;
    invest.set_behavior(public_::ElementOperateUpgrade);
    invest.set_operatefromid(kPlayer);
    invest.set_landid(1001);
    auto& info = (*invest.mutable_operatemap())[7];
    info.set_eleid(7);
    (*info.mutable_investmap())[kWood] = 10;
    dispatcher->Submit(invest, {7});
    // The upgrade does not wait, and it takes the harvests queued before it along in the same
    // request. Sending it alone would let it overtake them.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].identifier(), 1003);
    EXPECT_EQ(sent[0].sendmsgreq().event(), "element.operate.batch.v2");
    // The whole serialised request is compared, so a change in field order, in defaults written
    // out or in how entries are grouped fails here. Hex keeps a mismatch readable.
    EXPECT_EQ(Hex(sent[0].sendmsgreq().data()),
              "0a200801106a1a100805120c08052204080010033802600220e9072a0508bd0510030a160802106a1a0d0807120908071a0508c901"
              "100a20e907");
    EXPECT_EQ(Held(kWood), 0);
    // One result and one output event per Submit, the upgrade included, although a single request
    // was sent. The first output is 2, the amount of that harvest and not a running total.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].resplist(0).costs(0).count(), 10);
    EXPECT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0].at(kCorn), 2);
}

TEST_F(DispatcherTest, ANonPlayerCropUpdateIsAppliedAndPublishedButNeverQueued) {
    AddRipeProducer(5, 5);
    dispatcher->Submit(Harvest(kNpc, 5, 2), {5});
    EXPECT_EQ(Taken(5), 2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(outputs.size(), 1u);
    // The batch is looked at before the flush, so an entry that was queued but then not sent would
    // be noticed too.
    EXPECT_EQ(dispatcher->Batcher().Batch().batchlist_size(), 0);
    dispatcher->Flush();
    EXPECT_TRUE(sent.empty());
}

// An output listener that subscribes while the result is published still gets the outputs.
TEST_F(DispatcherTest, AnOutputListenerSubscribedDuringTheResultGetsTheOutputs) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "general path");
        TearDown();
        // SetUp makes a new bus, logic and dispatcher but leaves these vectors alone, so the
        // second pass would otherwise see entries of the first.
        sent.clear(), results.clear(), outputs.clear();
        SetUp();
        // With the fixture's listeners gone, nobody listens for outputs when Submit starts. A
        // dispatcher that decided at that point to skip them would leave the late listener with
        // nothing.
        StopListening();
        dispatcher->inPlaceCropUpdates = inPlace;
        AddRipeProducer(5, 5);
        std::vector<std::map<int32_t, int64_t>> late;
        EventHandler<LocalOutputEvent> listener = [&](const LocalOutputEvent& e) {
            late.emplace_back(e.outputMap->begin(), e.outputMap->end());
        };
        bool subscribed = false;
        EventHandler<LocalOperateResultEvent> subscribe = [&](const LocalOperateResultEvent&) {
            // The flag keeps a further result from subscribing the listener twice, which would
            // deliver every output double.
            if (!subscribed) bus->Subscribe<LocalOutputEvent>(listener), subscribed = true;
        };
        bus->Subscribe<LocalOperateResultEvent>(subscribe);
        dispatcher->Submit(Harvest(kPlayer, 5, 2), {5});
        // Both handlers refer to locals of this loop pass, so they must leave the bus before the
        // pass ends.
        bus->Unsubscribe<LocalOperateResultEvent>(subscribe);
        bus->Unsubscribe<LocalOutputEvent>(listener);
        ASSERT_EQ(late.size(), 1u);
        EXPECT_EQ(late[0], (std::map<int32_t, int64_t>{{kCorn, 2}}));
    }
}

TEST_F(DispatcherTest, ABehaviourWithoutHandlerIsSentUnchangedWithoutEvents) {
    request::ElementOperateReq take;
    take.set_behavior(public_::ElementOperateTake);
    take.set_operatefromid(kPlayer);
    (*take.mutable_operatemap())[3].set_eleid(3);
    (*take.mutable_outputmap())[kCorn] = 4;
    dispatcher->Submit(take, {3});
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(outputs.empty());
    ASSERT_EQ(sent.size(), 1u);
    request::ElementOperateBatchReq batch;
    ASSERT_TRUE(batch.ParseFromString(sent[0].sendmsgreq().data()));
    ASSERT_EQ(batch.batchlist_size(), 1);
    // Each map in the request has a single entry, so the order of map entries cannot alter the
    // bytes and comparing them is sound.
    EXPECT_EQ(batch.batchlist(0).SerializeAsString(), take.SerializeAsString());
}

TEST_F(DispatcherTest, AConvertedProductIsStoredConvertedWhileTheOutputKeepsTheCrop) {
    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    auto conv = std::make_shared<::Core::Model::WorldV2::Resource::HugeCropTranInfo>();
    conv->itemId = kCorn;
    conv->tranItem.set_id(9);
    conv->tranItem.set_type(1);
    conv->tranItem.set_count(2);
    ConfigTables::Res->productConvert.Set(kCorn, conv);
    AddRipeProducer(5, 5);
    dispatcher->Submit(Harvest(kPlayer, 5, 3), {5});
    // Key 901 is id 9 of type 1, made as id * 100 + type. Three crops were taken, yet 2 are
    // stored: the count is not multiplied to 6.
    EXPECT_EQ(Held(901), 2);  // the conversion entry's own count
    EXPECT_EQ(Held(kCorn), 0);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].at(kCorn), 3);
    ASSERT_EQ(results[0].resplist(0).products_size(), 1);
    // The detail names the crop and not its conversion: Corn's key 701 splits into id 7 and type
    // 1.
    EXPECT_EQ(results[0].resplist(0).products(0).id(), 7);
}

TEST_F(DispatcherTest, DetailsFollowTheOrderElementsWereAddedAndABatchIsOneRequest) {
    engine::Dictionary<int32_t, request::OperateElementInfo> infos;
    // Neither rising nor falling, so a result sorted by id in either direction fails. A protobuf
    // map promises no order, so the order of the details has to come from the dictionary.
    for (int32_t id : {9, 3, 5}) infos[id].set_eleid(id);
    ElementDataExtensions::SendOperateBatch(public_::ElementOperateStore, kPlayer, infos, false);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].resplist_size(), 3);
    EXPECT_EQ(results[0].resplist(0).id(), 9);
    EXPECT_EQ(results[0].resplist(1).id(), 3);
    EXPECT_EQ(results[0].resplist(2).id(), 5);
    ASSERT_EQ(sent.size(), 1u);
    request::ElementOperateBatchReq batch;
    ASSERT_TRUE(batch.ParseFromString(sent[0].sendmsgreq().data()));
    ASSERT_EQ(batch.batchlist_size(), 1);
    EXPECT_EQ(batch.batchlist(0).operatemap_size(), 3);
}

TEST_F(DispatcherTest, PendingCropUpdatesLeaveOnInteractionEndAndDetach) {
    AddRipeProducer(5, 5);
    dispatcher->Submit(Harvest(kPlayer, 5, 1), {5});
    EXPECT_TRUE(sent.empty());
    // The end of an interaction sends the waiting batch with no other operation needed.
    bus->Publish(PlayerInteractionEndEvent{});
    EXPECT_EQ(sent.size(), 1u);
    dispatcher->Submit(Harvest(kPlayer, 5, 1), {5});
    // The second harvest was still waiting, and Detach sends it instead of dropping it.
    dispatcher->Detach();
    EXPECT_EQ(sent.size(), 2u);
    engine::LogCapture log;
    dispatcher->Submit(Harvest(kPlayer, 5, 1), {5});  // after Detach: dropped
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not attached"));
    // Two harvests of one unit were applied; the third, made after Detach, changed no record. The
    // event published next must not send anything either.
    EXPECT_EQ(Taken(5), 2);
    bus->Publish(PlayerInteractionEndEvent{});
    EXPECT_EQ(sent.size(), 2u);
    // Attached again so that TearDown detaches a dispatcher in its usual state.
    dispatcher->Attach(&logic);
}

TEST_F(DispatcherTest, RefusedInvestmentGivesNoDetailButStillPublishes) {
    AddBuilding(7);
    request::ElementOperateReq invest;
    invest.set_behavior(public_::ElementOperateUpgrade);
    invest.set_operatefromid(kPlayer);
    auto& info = (*invest.mutable_operatemap())[7];
    (*info.mutable_investmap())[kWood] = 10;  // nothing held
    (*invest.mutable_operatemap())[404].set_eleid(404);  // unknown
    dispatcher->Submit(invest, {7, 404});
    ASSERT_EQ(results.size(), 1u);
    // Neither the unpaid investment nor the unknown element yields a detail, but the result is
    // published once all the same and the request still goes out.
    EXPECT_EQ(results[0].resplist_size(), 0);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(DispatcherTest, UnlockRefreshesOnceQuietlyAndALevelChangeAlsoAnnouncesIt) {
    logic.Tiles().Access.OnElementUnlocked(5);
    // The whole list is compared, so a second refresh of the same element would fail as well as a
    // missing one.
    EXPECT_EQ(logic.refreshed, (std::vector<int32_t>{5}));
    EXPECT_TRUE(levelUps.empty());
    logic.refreshed.clear();
    logic.Upgrades().Access.OnLevelChanged(7);
    EXPECT_EQ(logic.refreshed, (std::vector<int32_t>{7}));
    EXPECT_EQ(levelUps, (std::vector<int32_t>{7}));
}

TEST_F(DispatcherTest, AfterReleaseNoTimerFires) {
    AddBuilding(7);
    Give(kWood, 10);
    request::ElementOperateReq invest;
    invest.set_behavior(public_::ElementOperateUpgrade);
    invest.set_operatefromid(kPlayer);
    (*(*invest.mutable_operatemap())[7].mutable_investmap())[kWood] = 10;
    dispatcher->Submit(invest, {7});
    // Makes sure the upgrade did start a timer; without one, the check after Release would pass
    // for no reason.
    EXPECT_GT(logic.Timers().Count(), 0);
    std::shared_ptr<ElementData> building;
    ElementDataExtensions::TryGetElementData(7, building);
    logic.Release();
    EXPECT_EQ(logic.Timers().Count(), 0);
    // Twice the level's 60 s. A timer that outlived Release would have raised the level from 1 by
    // then.
    Run(120);
    EXPECT_EQ(building->levelStage->lv.Value(), 1);
}

TEST_F(DispatcherTest, CraftingLoadedWhileRunningGetsItsTimersAtElementInit) {
    constexpr int32_t kWorkshop = 307;
    ConfigTables::MapAttr = std::make_shared<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>();
    auto recipe = std::make_shared<RecipeInfo>();
    recipe->id = 1;
    recipe->cd = 10;
    // One run of the recipe turns 3 of item 201 into 2 of item 601.
    recipe->outputItem = protocol::ItemFromKey(601, 2);
    recipe->costItems.push_back(protocol::ItemFromKey(kWood, 3));
    ConfigTables::MapAttr->recipeInfoMap.Set(1, recipe);
    auto p = AddProfile(kWorkshop, 7);
    p->attr->capability = 1 << 6;
    p->attr->craft = std::make_shared<CraftingInfo>();
    p->attr->craft->conditionSlots.push_back(std::make_shared<CraftingSlotCond>());
    auto workers = std::make_shared<CraftingWorkerCond>();
    workers->workerCnt = 1;
    p->attr->craft->maxWorkerCond.push_back(workers);
    AddElement(kWorkshop, 1);
    // The element was added after the logic had been initialised, so it has to be initialised on
    // its own before it can be used.
    logic.InitElement(kWorkshop);
    // Exactly the cost of one run, so a craft that charged twice could not be paid for.
    Give(kWood, 3);
    request::ElementOperateReq craft;
    craft.set_behavior(public_::ElementOperateCrafting);
    craft.set_operatefromid(kPlayer);
    auto& info = (*craft.mutable_operatemap())[kWorkshop];
    info.set_eleid(kWorkshop);
    info.set_recipeid(1);
    info.set_recipecnt(1);
    dispatcher->Submit(craft, {kWorkshop});
    ASSERT_EQ(results.size(), 1u);
    // A refused operation gives no detail, so one detail shows that the craft was accepted. The
    // timer counts that follow depend on it.
    ASSERT_EQ(results[0].resplist_size(), 1);
    EXPECT_GT(logic.Timers().Count(), 0);
    // A reload: the queue is in the data, the timers are gone until the element is initialised.
    logic.Release();
    // Zero here means that the timers counted at the end were made after the reload and did not
    // survive from before.
    ASSERT_EQ(logic.Timers().Count(), 0);
    logic.Init();
    logic.InitElement(kWorkshop);
    EXPECT_GT(logic.Timers().Count(), 0);
}

TEST_F(DispatcherTest, BadInputIsAppliedAsFarAsTheRulesAllow) {
    AddRipeProducer(5, 5);
    // A negative amount in slot 0, a large amount in slot 99, which the producer does not have,
    // and an element that does not exist. The order adds to this by naming 5 twice and 77, which
    // is not in the map.
    auto r = Harvest(kPlayer, 5, -7);
    (*(*r.mutable_operatemap())[5].mutable_influencemap())[99] = 1 << 30;
    (*r.mutable_operatemap())[123456].set_eleid(123456);
    dispatcher->Submit(r, {123456, 5, 5, 77});
    EXPECT_EQ(Taken(5), 0);
    EXPECT_EQ(Held(kCorn), 0);
    request::ElementOperateReq store;
    store.set_behavior(public_::ElementOperateStore);
    store.set_operatefromid(kPlayer);
    (*(*store.mutable_operatemap())[1].mutable_outputmap())[kCorn] = -50;
    dispatcher->Submit(store, {1});
    EXPECT_EQ(Held(kCorn), 0);
    request::ElementOperateReq huge = Harvest(kPlayer, 5, 1);
    std::vector<int32_t> order;
    // Twenty thousand unknown ids, each named twice in the order, make 40,000 entries. Element 5
    // is in the map but not in the order, and its unit is still taken, so leaving an id out of the
    // order does not leave it out of the work.
    for (int32_t id = 100000; id < 120000; ++id) {
        (*huge.mutable_operatemap())[id].set_eleid(id);
        order.push_back(id);
        order.push_back(id);
    }
    dispatcher->Submit(huge, order);  // an oversized map: applied where known, sent once
    EXPECT_EQ(Taken(5), 1);
    request::ElementOperateReq odd;
    // A value with no handler, together with an empty order. Submit has to return normally.
    odd.set_behavior(static_cast<public_::ElementOperate>(77));
    dispatcher->Submit(odd, {});
    EXPECT_FALSE(sent.empty());
}

// One run of crop updates (with upgrades, flushes and a nested submit among them) through the
// in-place path and the general path from the same start: the same records, events and bytes.
TEST_F(DispatcherTest, InPlaceCropUpdatesMatchTheGeneralPathExactly) {
    struct Op {
        int kind = 0;  // 0 harvest, 1 upgrade, 2 flush, 3 a second and a half of frames
        int32_t actor = kPlayer, state = 2;
        bool fill = false;
        std::vector<std::pair<int32_t, int32_t>> takes;  // element, units (slot 0)
        std::vector<int32_t> order;
        int64_t preOutput = 0;
    };
    std::vector<Op> ops;
    // The fixed seed makes every run use the same script, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the upper bits are used because the lower bits of such a
    // generator repeat quickly.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // The script is drawn once, before either path runs, so both replay the very same operations.
    for (int i = 0; i < 400; ++i) {
        Op op;
        const uint32_t k = next(20);
        // Of 20 draws, 0 gives an upgrade, 1 a flush, 2 to 4 a wait and the other 15 a harvest, so
        // about three quarters are crop updates.
        op.kind = k == 0 ? 1 : k == 1 ? 2 : k < 5 ? 3 : 0;
        op.actor = next(8) == 0 ? kNpc : kPlayer;
        op.state = next(10) == 0 ? 3 : 2;
        op.fill = next(25) == 0;
        // Mostly 0, otherwise between -2 and 2. It is the output a request already holds when it
        // is submitted, negative values included.
        op.preOutput = next(12) == 0 ? static_cast<int64_t>(next(5)) - 2 : 0;
        const uint32_t n = 1 + next(3);
        for (uint32_t j = 0; j < n; ++j) {
            const auto id = static_cast<int32_t>(20 + next(6));
            // Amounts run from -1 to 4, so refusals, empty takes and more than the 3 units a
            // producer yields all come up. An id may be drawn twice in one operation.
            op.takes.emplace_back(id, static_cast<int32_t>(next(6)) - 1);
            op.order.push_back(id);
        }
        // At least one id was pushed above, so there is an element to remove. The order may end up
        // empty while the map is not.
        if (next(6) == 0) op.order.pop_back();        // an order that misses an id
        if (next(6) == 0) op.order.push_back(404);    // names one not in the map
        ops.push_back(op);
    }

    struct Outcome {
        std::vector<std::string> sent, results;
        std::vector<std::map<int32_t, int64_t>> outputs;
        std::vector<int32_t> taken, stages;
        int64_t corn = 0, converted = 0;
        // The batch still waiting when the script ends, encoded before the last flush.
        std::string pending;
    };
    // `quiet`: nothing listens for the results and outputs (and no handler submits again).
    auto run = [&](bool inPlace, bool quiet) {
        TearDown();
        sent.clear(), results.clear(), outputs.clear();
        SetUp();
        if (quiet) StopListening();
        // Set after SetUp, which makes a new dispatcher and would lose an earlier value.
        dispatcher->inPlaceCropUpdates = inPlace;
        ConfigTables::Res = std::make_shared<ResCfgBundle>();
        auto conv = std::make_shared<::Core::Model::WorldV2::Resource::HugeCropTranInfo>();
        conv->itemId = kCorn + 1;
        conv->tranItem = protocol::ItemFromKey(901, 2);
        ConfigTables::Res->productConvert.Set(kCorn + 1, conv);
        // Minimum equals maximum and the pool has one entry, so the yield is 3 units with no
        // chance involved. Even ids give Corn; odd ids give key 702, which is stored as two of
        // 901. Chance here would make the two runs differ for reasons unrelated to the path.
        for (int32_t id = 20; id < 26; ++id) {
            auto p = AddProfile(id, 3);
            p->attr->init = std::make_shared<ElementInitInfo>();
            p->attr->init->initStage = 1;
            p->attr->product = std::make_shared<ProductInfo>();
            p->attr->product->productMinCnt = p->attr->product->productMaxCnt = 3;
            auto w = std::make_shared<ItemWeight>();
            w->item = protocol::ItemFromKey(id % 2 ? kCorn + 1 : kCorn, 1);
            w->weight = 1;
            p->attr->product->randomPool = {w};
            p->attr->productStage = std::make_shared<ProductStageInfo>();
            for (int st = 1; st <= 2; ++st) {
                auto cfg = std::make_shared<ProductStageDetailCfg>();
                cfg->stageId = st;
                // Stage 1 lasts 1, or 3 for element 25, and leads to the ripe stage 2, which leads
                // back to 1. Producers keep ripening again during the script, so harvests meet
                // both stages.
                cfg->durationMin = cfg->durationMax = st == 1 ? (id == 25 ? 3 : 1) : 0;  // 25 lags its group
                cfg->isProductFlag = st == 2;
                cfg->nextStage = st == 1 ? 2 : 1;
                cfg->updateProductFlag = st == 2;
                p->attr->productStage->productStages.Set(st, cfg);
            }
            if (id >= 24) {  // these two move through their stages as one group
                p->basic->groupId = 101;
                HomelandContext::LandDetail->ElementsByGroup[101].Add(id);
            }
            AddElement(id, 1);
            logic.InitElement(id);
        }
        AddBuilding(7);
        Give(kWood, 1000);
        bool nested = false;
        EventHandler<LocalOperateResultEvent> again = [&](const LocalOperateResultEvent& e) {
            // One nested submit per run, set off by the first crop update with at least two
            // details. The flag is raised before submitting because the nested operation publishes
            // a result too and would come back in here.
            if (nested || e.Resp->behavior() != public_::ElementOperateCropUpdate || e.Resp->resplist_size() < 2) return;
            nested = true;
            dispatcher->Submit(Harvest(kPlayer, 21, 1), {21});
        };
        if (!quiet) bus->Subscribe<LocalOperateResultEvent>(again);
        for (const auto& op : ops) {
            if (op.kind == 2) {
                dispatcher->Flush();
                continue;
            }
            if (op.kind == 3) {
                // Longer than the stage time of 1 and shorter than the 3 of element 25, so the
                // members of the group are caught in different states.
                Run(1.5f);
                continue;
            }
            request::ElementOperateReq r;
            r.set_operatefromid(op.actor);
            r.set_landid(1001);
            r.set_isfill(op.fill);
            if (op.kind == 1) {
                r.set_behavior(public_::ElementOperateUpgrade);
                (*(*r.mutable_operatemap())[7].mutable_investmap())[kWood] = 1;
                dispatcher->Submit(r, {7});
                continue;
            }
            r.set_behavior(public_::ElementOperateCropUpdate);
            if (op.preOutput) (*r.mutable_outputmap())[kCorn] = op.preOutput;
            for (const auto& [id, units] : op.takes) {
                auto& info = (*r.mutable_operatemap())[id];
                info.set_eleid(id);
                info.set_state(op.state);
                (*info.mutable_influencemap())[0] += units;
            }
            dispatcher->Submit(r, op.order);
        }
        if (!quiet) bus->Unsubscribe<LocalOperateResultEvent>(again);
        Outcome o;
        // Encoded before the flush empties the batch; afterwards a difference in what was waiting
        // could not be told from one in what was sent.
        o.pending = ElementOperateBatcher::Encode(dispatcher->Batcher().Batch());
        dispatcher->Flush();
        for (const auto& q : sent) o.sent.push_back(q.sendmsgreq().data());
        for (const auto& res : results) o.results.push_back(res.SerializeAsString());
        o.outputs = outputs;
        for (int32_t id = 20; id < 26; ++id) {
            std::shared_ptr<ProductStageData> d;
            ElementDataExtensions::TryGetProductStage(id, d);
            o.stages.push_back(d->stage.Value());
            for (const auto& [slot, info] : d->productInfoMap) o.taken.push_back(info->productCnt.Value());
        }
        o.corn = Held(kCorn);
        o.converted = Held(901);
        // Shows that the nested submit really took place when listeners were present. Without it,
        // equal outcomes would not cover that case.
        EXPECT_EQ(nested, !quiet);
        return o;
    };
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "nothing listening" : "listened to");
        // Each run rebuilds the fixture from the start, so nothing passes from the general path to
        // the in-place one.
        const Outcome general = run(false, quiet), inPlace = run(true, quiet);
        // These lower limits keep the comparison from passing on two empty runs: the script must
        // have sent more than ten requests, stored Corn and converted the other crop.
        EXPECT_GT(general.sent.size(), 10u);
        EXPECT_GT(general.corn, 0);
        EXPECT_GT(general.converted, 0);
        // In the quiet runs the results must be empty, and the records, holdings and bytes below
        // still have to match without a listener.
        EXPECT_EQ(general.results.empty(), quiet);
        EXPECT_EQ(inPlace.sent, general.sent);
        EXPECT_EQ(inPlace.pending, general.pending);
        EXPECT_EQ(inPlace.results, general.results);
        EXPECT_EQ(inPlace.outputs, general.outputs);
        EXPECT_EQ(inPlace.taken, general.taken);
        EXPECT_EQ(inPlace.stages, general.stages);
        EXPECT_EQ(inPlace.corn, general.corn);
        EXPECT_EQ(inPlace.converted, general.converted);
    }
}

}  // namespace
}  // namespace homeland_test
