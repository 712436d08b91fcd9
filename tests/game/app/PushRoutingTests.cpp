// The push table and the item change handler without a connection: every event the server
// pushes has its handler, balances are guarded item by item and stage by stage, and the
// statistics push reaches the platform's recorders.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/StatEventRelay.h"
#include "game/items/ItemChangeHandler.h"
#include "game/app/PushRouter.h"
#include "platform/DesktopAPI.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using Com::Vantor::Platform::DesktopAPI;
using Com::Vantor::Platform::PlatformAPI;

// Each name is asked for separately, and the failing one is printed, so a handler missing from the
// table shows up by its event.
TEST(PushRouterTest, EveryServerPushHasItsHandlerAndNothingElseIsTaken) {
    PushRouter router;
    for (const char* event :
         {"stat.event.trigger", "game.user.info.change", "game.main.home.lv.change", "game.user.profile.list",
          "game.item.change", "game.land.config", "game.query.land.crop", "social.user.info.query",
          "social.user.info.list", "social.group.info.list", "game.activity.center.sync",
          "game.activity.center.change", "activity.join", "game.shop.tab.sync", "game.shop.goods.sync",
          "game.shop.goods.change", "game.resource.recommend", "game.draw.info", "mail.sync", "mail.change",
          "game.arena.sync", "game.arena.battle.log.sync", "game.arena.battle.log.change", "arena.battle.start",
          "game.arena.battle.finish"})
        EXPECT_TRUE(router.Handles(event)) << event;
    // Near misses are refused: a known name with a letter added, one in capitals and the first
    // part of "activity.join". Lookup has to match the whole name, case included.
    for (const char* event : {"", "game.item.changes", "GAME.ITEM.CHANGE", "activity"}) EXPECT_FALSE(router.Handles(event)) << event;
    // The payload is two bytes that cannot be parsed as a protobuf message, so an unregistered
    // event has to be dropped without an exception even when its data is garbage.
    ws_proto::GeneralMsgData unknown;
    unknown.set_event("game.unknown.push");
    unknown.set_data("\xff\xff");
    EXPECT_NO_THROW(router.Dispatch(unknown));
}

// Counts the published change events and notes what the storage held while the event was being
// delivered. The base SetUp has to run before the subscription and the config entry are added.
class ItemChangeHandlerTest : public shop_test::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        bus.Subscribe<ItemChangeEvent>(EventHandler<ItemChangeEvent>([this](const ItemChangeEvent& e) {
            ++published;
            // Reading the storage inside the handler, not after Apply returns, is what shows that
            // balances are written before the event goes out.
            coinsAtEvent = ItemStorageAccess::GetCount(101);
            (void)e;
        }));
        auto model = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        model->landType = 3;  // a land the player has no storage for
        ConfigTables::Res->assetsModel.Set(1203, model);
    }
    // Puts each item into both the balance and the changes, so the two lists agree in these tests.
    // With no items it yields a message that has only a source.
    static response::ItemChangeInfo Info(std::initializer_list<public_::Item> balance, const std::string& source = "shop") {
        response::ItemChangeInfo info;
        info.set_source(source);
        for (const auto& item : balance) {
            *info.add_balance() = item;
            auto* change = info.add_changes();
            *change->mutable_item() = item;
        }
        return info;
    }
    int published = 0;
    // Starts at -1, a value no test stores, so a handler that never ran is not mistaken for a
    // balance of 0.
    int64_t coinsAtEvent = -1;
};

// A key is the id times 100 plus the type: id -1 with type 1 gives -100 + 1 = -99. For id
// 30,000,000 the sum is 3,000,000,001, more than a signed 32-bit integer holds.
TEST_F(ItemChangeHandlerTest, BalancesWithoutAKeyOrAStorageAreSkippedAndTheRestApplied) {
    public_::Item badType = ItemKeys::MakeProtoItem(101, 9);
    badType.set_type(100);
    public_::Item overflowing = ItemKeys::MakeProtoItem(101, 9);
    overflowing.set_id(30'000'000);
    public_::Item negativeId = ItemKeys::MakeProtoItem(101, 9);
    negativeId.set_id(-1);
    // The two good items stand last on purpose: if a bad entry ended the loop instead of being
    // skipped, 101 and 401 would stay at 0.
    ItemChangeHandler::Apply(Info({badType, ItemKeys::MakeProtoItem(1203, 4), overflowing, negativeId,
                                   ItemKeys::MakeProtoItem(101, 500), ItemKeys::MakeProtoItem(401, 120)}));
    EXPECT_EQ(ItemStorageAccess::GetCount(101), 500);
    EXPECT_EQ(ItemStorageAccess::GetCount(401), 120);
    EXPECT_EQ(ItemStorageAccess::GetCount(1203), 0);
    EXPECT_EQ(ItemStorageAccess::GetCount(1), 0);   // the wrapped type 100 of id 1
    EXPECT_EQ(ItemStorageAccess::GetCount(-99), 0);  // id -1 type 1
    // One event for the whole message, not one for each item applied.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(coinsAtEvent, 500);
}

// The exception has to be caught inside Apply; if it escaped, the test would fail before its
// checks.
TEST_F(ItemChangeHandlerTest, AFailingPresenterLeavesTheBalancesAndTheEvent) {
    RewardPresenter::SetPresenter([](const std::vector<public_::Item>&, const std::vector<response::AnimalInfo>&,
                                     const std::string&) { throw std::runtime_error("no dialog"); });
    ItemChangeHandler::Apply(Info({ItemKeys::MakeProtoItem(101, 500)}));
    EXPECT_EQ(ItemStorageAccess::GetCount(101), 500);
    EXPECT_EQ(published, 1);
}

// A handler may call Apply while an event is still being delivered, and the handlers after it must
// still get the outer change, not the nested one.
TEST_F(ItemChangeHandlerTest, EveryHandlerSeesTheChangeItWasCalledForAcrossRepeatsAndNesting) {
    std::vector<std::string> seen;
    auto text = [](const char* who, const ItemChangeEvent& e) {
        std::string line = std::string(who) + " " + e.GetInfo().source();
        for (const auto& item : e.GetInfo().balance()) line += " " + std::to_string(item.count());
        return line;
    };
    bus.Subscribe<ItemChangeEvent>(EventHandler<ItemChangeEvent>([&](const ItemChangeEvent& e) {
        seen.push_back(text("first", e));
        // The source check ends the recursion: the nested change is called "inner", so this
        // handler does not apply another one for it.
        if (e.GetInfo().source() == "outer") ItemChangeHandler::Apply(Info({ItemKeys::MakeProtoItem(401, 7)}, "inner"));
    }));
    bus.Subscribe<ItemChangeEvent>(EventHandler<ItemChangeEvent>([&](const ItemChangeEvent& e) { seen.push_back(text("second", e)); }));
    ItemChangeHandler::Apply(Info({ItemKeys::MakeProtoItem(101, 1), ItemKeys::MakeProtoItem(401, 2)}));
    ItemChangeHandler::Apply(Info({ItemKeys::MakeProtoItem(101, 3)}, "outer"));
    ItemChangeHandler::Apply(Info({}, "empty"));
    // The nested change reaches both handlers before "second" sees the outer one, which still
    // reads 3 and not 7. The change without items is published too, making four events in all.
    EXPECT_EQ(seen, (std::vector<std::string>{"first shop 1 2", "second shop 1 2", "first outer 3", "first inner 7",
                                              "second inner 7", "second outer 3", "first empty", "second empty"}));
    EXPECT_EQ(published, 4);
}

// Protobuf can leave the fields read before the cut in the message although parsing fails, so the
// handler has to go by the parse result and not by what the message holds.
TEST_F(ItemChangeHandlerTest, ATruncatedPayloadAppliesNothing) {
    const std::string bytes = Info({ItemKeys::MakeProtoItem(101, 500), ItemKeys::MakeProtoItem(401, 120)}).SerializeAsString();
    ws_proto::GeneralMsgData message;
    message.set_event("game.item.change");
    // The casts give the list one element type, which the loop needs to deduce it. The last cut
    // loses a single byte, the case closest to a valid message.
    for (size_t cut : {size_t(1), size_t(3), bytes.size() - 1}) {
        message.set_data(bytes.substr(0, cut));
        PushRouter().Dispatch(message);
    }
    EXPECT_EQ(ItemStorageAccess::GetCount(101), 0);
    EXPECT_EQ(ItemStorageAccess::GetCount(401), 0);
    EXPECT_EQ(published, 0);
    EXPECT_TRUE(presented.empty());
}

// The platform API is shared by the whole process, so the previous one is kept and put back for
// the tests that follow.
class StatEventRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = PlatformAPI::APIPtr();
        PlatformAPI::SetAPI(api);
    }
    void TearDown() override { PlatformAPI::SetAPI(saved); }
    // Goes through serialisation and the router instead of calling the relay directly, so the
    // event name and the parsing are covered as well.
    void Push(const std::string& facebook, const std::string& firebase, double value) {
        response::StatEvent event;
        event.set_facebook(facebook);
        event.set_firebase(firebase);
        event.set_value(value);
        ws_proto::GeneralMsgData message;
        message.set_event("stat.event.trigger");
        message.set_data(event.SerializeAsString());
        PushRouter().Dispatch(message);
    }
    std::shared_ptr<DesktopAPI> api = std::make_shared<DesktopAPI>();
    std::shared_ptr<Com::Vantor::Platform::IPlatformAPI> saved;
};

TEST_F(StatEventRelayTest, EventsReachTheirRecorders) {
    struct Case {
        std::string facebook, firebase;
        double value;
        std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    };
    // The purchase name goes to its own recorder in place of the general one. Values are written
    // in short form, 2 and not 2.0, and with both names set the Facebook call comes first, since
    // the lists are compared in order.
    const std::vector<Case> cases = {
        {"", "", 3, {}},
        {"fb_mobile_purchase", "", 4.99, {{"RecordPurchaseSuccess", {"4.99", "null"}}}},
        {"level_up", "", 2, {{"RecordFbAppEvent", {"level_up", "2", "null"}}}},
        {"", "ad_view", 2, {{"ReportEventByFireBase", {"ad_view", "{\"value\":2}"}}}},
        {"level_up", "level", 0.5,
         {{"RecordFbAppEvent", {"level_up", "0.5", "null"}}, {"ReportEventByFireBase", {"level", "{\"value\":0.5}"}}}},
    };
    for (const auto& c : cases) {
        // A new API for each case starts with an empty call log, so calls from earlier cases are
        // not counted again.
        api = std::make_shared<DesktopAPI>();
        PlatformAPI::SetAPI(api);
        Push(c.facebook, c.firebase, c.value);
        std::vector<std::pair<std::string, std::vector<std::string>>> calls;
        // Only the three recorders are compared; other calls the API may have logged do not affect
        // the result.
        for (const auto& call : api->Calls())
            if (call.name == "RecordPurchaseSuccess" || call.name == "RecordFbAppEvent" || call.name == "ReportEventByFireBase")
                calls.emplace_back(call.name, call.args);
        EXPECT_EQ(calls, c.calls) << c.facebook << "/" << c.firebase;
    }
}

}  // namespace
