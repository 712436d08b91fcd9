// The animal hub's coin draw against the sandbox host over the real connection: the draw paid
// from the server's record of the player, the animals its table rolled shown and owned on both
// sides; and the server's rules for it on a record of its own (short, repeated, pool stages).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/Resources.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/animals/ui/AnimalListDialog.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/RewardListDialog.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/ItemChangePusher.h"
#include "sandbox/game/ShopScenario.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/game/SandboxGameLink.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using sandbox::SandboxHost;
using sandbox::game::ShopScenario;
using UserData = Core::Model::Base::UserData;

// Checks the coin draw at two levels. The fixture tests run the real hub dialog and client network
// code against a sandbox host: a click sends a request, the server changes its record of the
// player, and pushed messages bring the client's copy and the waiting dialog up to date. The last
// test calls the shop's handler directly with a record of its own, where replies can be examined
// one by one. Since client and server change at different moments, the connected tests wait on a
// condition before comparing the two.
constexpr int32_t kUser = SandboxHost::kFirstGuest;

int64_t CountOf(const UserData& user, int32_t key) {
    auto* held = user.baseData->items.Find(key);
    // A missing key and an empty entry both count as 0, so a test can take the count of an item
    // the player has never held.
    return held && *held ? (*held)->count : 0;
}
std::set<int32_t> AnimalIds(const UserData& user) {
    // The set is ordered, so its last element is the highest id; the first draw test relies on
    // this to check the numbering of new animals.
    std::set<int32_t> ids;
    for (const auto& [id, animal] : user.animal->animalMap)
        if (animal) ids.insert(id);
    return ids;
}
void Hold(UserData& user, int32_t key, int64_t count) {
    auto item = std::make_shared<Core::Model::Component::Item::Item>();
    // A key is the id times 100 plus the type: 501 splits into id 5 and type 1. The count given
    // replaces what was held and is not added to it.
    item->id = key / 100;
    item->type = key % 100;
    item->count = count;
    user.baseData->items.SetItem(key, item);
}
std::string ClawRequest(int32_t drawId) {
    // The bare message body, for handing to the shop's handler without a connection.
    request::ClawRandomRewardReq req;
    req.set_clawid(drawId);
    return req.SerializeAsString();
}
std::shared_ptr<Core::Model::DrawCard::DrawCardInfoBundle> PublishedDrawTable() {
    const std::string doc = SandboxHost::DrawConfigDocument();
    // Parses the document anew on each call, so a test gets a table separate from the one the
    // client was given.
    return ConfigLoader::Deserialize<Core::Model::DrawCard::DrawCardInfoBundle>(ConfigLoader::Bytes(doc.begin(), doc.end()));
}

// Each test gets its own host, and with it a newly seeded record, but the channel, router, sender,
// game data and dialogs are shared by the process. SetUp and TearDown therefore reset or unhook
// them around each test.
class SandboxHostCoinDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        // The bus and the component that publishes it sit on one object, so destroying that object
        // in TearDown removes both.
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        busObject_ = busObject;
        sandbox_link::StartNetwork();
        sandbox_link::SignIn(host.Game(), login, kUser, host.GameWsUrl(), "tok-host");
        // Kept so that TearDown can restore it. The cache is cleared at both switches, or tables
        // read through one loader would still be served under the other.
        savedLoader_ = ConfigLoader::AssetFileLoader;
        ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
        ConfigLoader::ClearCache();
        GameData::Reset();
        ClawMachine::SetDrawConfig(PublishedDrawTable());  // as the configuration server publishes it
        sandbox_link::Wire(syncAll);
        // Collects the error codes of direct answers to the draw request. A successful draw leaves
        // this list empty, as its result arrives under other event names.
        router.Subscribe("claw.random.reward", [this](const ws_proto::GeneralMsgData& m) { refusals.push_back(m.errcode()); });
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        AnimalListDialog::RegisterTemplates();
    }
    void TearDown() override {
        // Dialogs go first, while the connection and the data they show are still there.
        DialogUtil::Destroy();
        // Unwire is handed a short pump of 0.05 seconds, so the network can keep running while the
        // link is taken down.
        sandbox_link::Unwire(host.Game(), [this] { Pump([] { return false; }, 0.05); });
        ClawMachine::SetDrawConfig(nullptr);
        ItemStorageSet::Player().Base.reset();
        GameData::Reset();
        ConfigLoader::AssetFileLoader = savedLoader_;
        ConfigLoader::ClearCache();
        if (busObject_) engine::DestroyImmediate(busObject_);
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        // Gives true as soon as the condition holds and false when the time runs out. With a
        // condition that is never true it is a plain wait, as in TearDown.
        return sandbox_link::PumpUntil(player, done, seconds, 0.002f, std::chrono::microseconds(2000));
    }
    // Logs in, takes the shop's draws and gives the record `coins` more coins.
    void Connect(int64_t coins) {
        channel.Connect(login);
        // An ASSERT leaves just the function it stands in, so the tests wrap Connect in
        // ASSERT_NO_FATAL_FAILURE to stop when the login fails.
        ASSERT_TRUE(Pump([&] { return syncAll == 1 && ServerClock::IsSynced(); }));
        // Has to follow the full sync, which fills the client's data; the storage and GameData
        // then share one bag.
        ItemStorageSet::Player().Base = GameData::User().baseData;  // the bag the item changes update
        for (const auto& m : host.Shop().LoginPushes()) host.Game().PushSequenced(kUser, m);
        // Two coin draws are expected, the single and the ten; the hub needs them before it can
        // offer either.
        ASSERT_TRUE(Pump([&] {
            const auto* draws = ClawMachine::GetDraws(DrawType::Coin);
            return draws && draws->size() == 2;
        }));
        // The seeded record may already hold coins, so the wait below is for the old count plus
        // the grant, not for the grant alone.
        const int64_t held = CountOf(*host.Game().User(kUser), ShopScenario::kCoin);
        sandbox::game::ItemChangePusher(host.Game()).Grant(kUser, {{ShopScenario::kCoin, coins}});
        ASSERT_TRUE(Pump([&] { return CountOf(GameData::User(), ShopScenario::kCoin) == held + coins; }));
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    SandboxHost host{SandboxHost::Options{}};
    std::shared_ptr<sandbox_link::LoginUserInfo> login = std::make_shared<sandbox_link::LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    int syncAll = 0;
    std::vector<int32_t> refusals;
    engine::GameObject* busObject_ = nullptr;
    ConfigLoader::FileLoader savedLoader_;
};

TEST_F(SandboxHostCoinDrawTest, TheHubsCoinDrawIsPaidFromTheRecordAndShowsTheServersAnimal) {
    // Pays for one draw and leaves too little for a second: the price is 100, so this grants 150.
    ASSERT_NO_FATAL_FAILURE(Connect(ShopScenario::kCoinDrawPrice + 50));
    const auto before = host.Game().User(kUser);
    const int64_t coins = CountOf(*before, ShopScenario::kCoin);
    // Ids owned before the draw; the new animal is found later as the difference from this set.
    const std::set<int32_t> owned = AnimalIds(*before);

    auto* hub = DialogUtil::ShowDialog<AnimalListDialog>(nullptr);
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->drawOption, nullptr);
    EXPECT_EQ(hub->drawOption->drawId, ShopScenario::kCoinSingleDraw);
    EXPECT_FALSE(hub->drawTimesRoot->ActiveSelf());  // the ten-draw is not affordable
    hub->OnButtonDrawCardClick();
    // The dialog is open before the server has answered, so its animal list is still empty here
    // and is filled by the reply.
    auto* result = dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(result, nullptr);
    // Waits for both effects, because the coins and the animal come in separate messages and
    // either alone would be too early.
    ASSERT_TRUE(Pump([&] { return !result->animals.empty() && CountOf(GameData::User(), ShopScenario::kCoin) == coins - ShopScenario::kCoinDrawPrice; }))
        << CountOf(GameData::User(), ShopScenario::kCoin);

    const auto after = host.Game().User(kUser);
    EXPECT_EQ(CountOf(*after, ShopScenario::kCoin), coins - ShopScenario::kCoinDrawPrice);
    std::set<int32_t> added;
    for (int32_t id : AnimalIds(*after))
        if (!owned.count(id)) added.insert(id);
    ASSERT_EQ(added.size(), 1u);
    const int32_t id = *added.begin();
    EXPECT_EQ(result->animals.front().id(), id);  // the dialog shows the server's animal
    EXPECT_GT(id, *owned.rbegin());               // numbered on from the seeded animals
    EXPECT_EQ(after->animal->animalDrawTimes.Value(), 1);
    // The result dialog can have its animal before the client's record does, so the record gets a
    // wait of its own. The lookups by id below depend on it.
    ASSERT_TRUE(Pump([&] { return AnimalIds(GameData::User()) == AnimalIds(*after); }));
    EXPECT_EQ((*GameData::User().animal->animalMap.Find(id))->modelId, (*after->animal->animalMap.Find(id))->modelId);
    EXPECT_EQ(GameData::User().animal->animalDrawTimes.Value(), 1);
    EXPECT_TRUE(refusals.empty());

    // Now short of a draw: the shortage flow, nothing sent, nothing charged.
    result->Close();
    const size_t sent = host.Game().EventRequests().size();
    hub->OnButtonDrawCardClick();
    // Time for a wrongly sent request to reach the server; without the wait the unchanged count
    // would prove nothing.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(host.Game().EventRequests().size(), sent);
    EXPECT_EQ(CountOf(*host.Game().User(kUser), ShopScenario::kCoin), coins - ShopScenario::kCoinDrawPrice);
}

// The server's record short of the price while the client still counts enough: the draw is
// refused and the result dialog waiting for it closes instead of waiting for ever.
TEST_F(SandboxHostCoinDrawTest, ARefusedDrawClosesTheWaitingResultDialog) {
    // Exactly the price, so the client's own check lets the draw through.
    ASSERT_NO_FATAL_FAILURE(Connect(ShopScenario::kCoinDrawPrice));
    const std::set<int32_t> owned = AnimalIds(*host.Game().User(kUser));
    // Changes the server's record as well as the shop's view of it, so the two sides now disagree
    // about the coins.
    host.Shop().Hold(ShopScenario::kCoin, 0);  // not told to the client
    auto* hub = DialogUtil::ShowDialog<AnimalListDialog>(nullptr);
    ASSERT_NE(hub, nullptr);
    hub->OnButtonDrawCardClick();
    auto* result = dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(Pump([&] { return dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog()) == nullptr; }));
    // One refusal and no more: the client does not repeat the request by itself.
    EXPECT_EQ(refusals, std::vector<int32_t>{ShopScenario::kErrShort});
    EXPECT_EQ(AnimalIds(*host.Game().User(kUser)), owned);
    // A refused draw does not count towards the draw total, which decides the pool stage.
    EXPECT_EQ(host.Game().User(kUser)->animal->animalDrawTimes.Value(), 0);
}

TEST_F(SandboxHostCoinDrawTest, TheTenDrawGivesTenAnimalsOfTheTableInTheListDialog) {
    ASSERT_NO_FATAL_FAILURE(Connect(ShopScenario::kCoinMultiDrawPrice));
    const int64_t coins = CountOf(*host.Game().User(kUser), ShopScenario::kCoin);
    auto* hub = DialogUtil::ShowDialog<AnimalListDialog>(nullptr);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->drawTimesRoot->ActiveSelf());
    // The hub opens on the single draw; this switches it to the ten-draw, which is on offer
    // because the coins cover it.
    hub->OnButtonChangeDrawCount();
    ASSERT_EQ(hub->drawOption->drawId, ShopScenario::kCoinMultiDraw);
    hub->OnButtonDrawCardClick();
    ASSERT_NE(dynamic_cast<RewardListDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    // The coins and the draw count reach the client separately, so both are awaited.
    ASSERT_TRUE(Pump([&] {
        return CountOf(GameData::User(), ShopScenario::kCoin) == coins - ShopScenario::kCoinMultiDrawPrice &&
               GameData::User().animal->animalDrawTimes.Value() == 10;
    }));
    const auto after = host.Game().User(kUser);
    EXPECT_EQ(CountOf(*after, ShopScenario::kCoin), coins - ShopScenario::kCoinMultiDrawPrice);
    EXPECT_EQ(after->animal->animalDrawTimes.Value(), 10);
    // The first stage's models only: the draw count was below its end when drawn.
    auto table = PublishedDrawTable();
    // A reference into the table, which has to stay alive for as long as the stage is used.
    const auto& stage = *(*table->drawShowCfg.Find(ShopScenario::kCoinDrawShowRule))->rewardPool[0];
    std::set<int32_t> models;
    // The pool's item keys are compared with the animals' model ids directly, as the two use the
    // same numbers.
    for (const auto& r : stage.reward) models.insert(protocol::ItemKeyOf(r));
    int drawn = 0;
    for (const auto& a : host.Shop().Animals()) {
        ++drawn;
        EXPECT_TRUE(models.count(a.modelid())) << a.modelid();
    }
    // Guards the loop above, which would pass on an empty list. It also shows that the seeded
    // animals are not among the shop's.
    EXPECT_EQ(drawn, 10);
}

// The shop's purchases, draws and verified purchases pay and grant on the player's record, so the
// client's bag, the record and the shop's counts agree.
TEST_F(SandboxHostCoinDrawTest, TheShopPaysAndGrantsOnThePlayersRecord) {
    ASSERT_NO_FATAL_FAILURE(Connect(250));
    const auto before = host.Game().User(kUser);
    const int64_t coins = CountOf(*before, ShopScenario::kCoin), gems = CountOf(*before, ShopScenario::kGem);
    const int32_t bought = 501;  // what the coin goods give
    const int64_t items = CountOf(*before, bought);
    // The shop reads its count from the player's record, so it already includes the coins granted
    // in Connect.
    EXPECT_EQ(host.Shop().Count(ShopScenario::kCoin), coins);

    request::BugGoodsReq buy;
    auto* goods = buy.add_goods();
    goods->set_id(ShopScenario::kCoinGoods);
    goods->set_count(1);
    sender.Enqueue(EventRequestFactory::Create("shop.buy.goods", &buy));
    // One unit of the coin goods gives three items. Each step is awaited before the next, so a
    // failure points to the step that caused it.
    ASSERT_TRUE(Pump([&] { return CountOf(GameData::User(), bought) == items + 3; }));
    for (const auto& m : host.Shop().PurchaseVerified(ShopScenario::kMoneyGoods)) host.Game().PushSequenced(kUser, m);
    ASSERT_TRUE(Pump([&] { return CountOf(GameData::User(), ShopScenario::kGem) == gems + 100; }));
    request::ClawRandomRewardReq rare;  // paid in gems
    rare.set_clawid(ShopScenario::kSingleDraw);
    sender.Enqueue(EventRequestFactory::Create("claw.random.reward", &rare));
    // The purchase added 100 gems and this draw costs 10, which leaves 90 more than at the start.
    ASSERT_TRUE(Pump([&] { return CountOf(GameData::User(), ShopScenario::kGem) == gems + 90; }));

    const auto after = host.Game().User(kUser);
    const struct {
        int32_t key;
        int64_t expected;
    } rows[] = {{ShopScenario::kCoin, coins - 100}, {bought, items + 3}, {ShopScenario::kGem, gems + 90}};
    // Each count is read in three places: the server's record, the client's copy and the shop.
    for (const auto& row : rows) {
        EXPECT_EQ(CountOf(*after, row.key), row.expected) << row.key;
        EXPECT_EQ(CountOf(GameData::User(), row.key), row.expected) << row.key;
        EXPECT_EQ(host.Shop().Count(row.key), row.expected) << row.key;
    }
    // Stocking the shop stocks the record; the bag's sync carries the record's counts.
    host.Shop().Hold(ShopScenario::kGem, 7);
    // The record has changed but the client has not been told; it learns of the 7 gems from the
    // bag sync pushed next.
    EXPECT_EQ(CountOf(*host.Game().User(kUser), ShopScenario::kGem), 7);
    host.Game().PushSequenced(kUser, host.Shop().BagSync());
    ASSERT_TRUE(Pump([&] { return CountOf(GameData::User(), ShopScenario::kGem) == 7; }));
    // The sync carries the other items too, and the coins keep the count left by the purchase.
    EXPECT_EQ(CountOf(GameData::User(), ShopScenario::kCoin), coins - 100);
}

// The server's rules for a coin draw, on a record of its own.
TEST(ShopCoinDrawTest, ChargesTheRecordOnceRefusesShortAndDrawsFromTheCountsStage) {
    ShopScenario shop;
    UserData user;
    Hold(user, ShopScenario::kCoin, 150);
    // Far more than the price, so a charge taken from the wrong bag would show up in the count
    // checked below.
    shop.Hold(ShopScenario::kCoin, 10'000);  // the shop's own bag pays nothing of it

    // The first argument identifies the operation. Sending "a" again further down is taken as a
    // repeat, while "b" is a new request.
    auto first = shop.Handle("a", "claw.random.reward", ClawRequest(ShopScenario::kCoinSingleDraw), &user);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].event(), "game.item.change");
    EXPECT_EQ(first[1].event(), "game.claw.random.animal.reward");
    response::ItemChangeInfo change;
    ASSERT_TRUE(change.ParseFromString(first[0].data()));
    EXPECT_EQ(change.source(), "random.claw.animal");
    ASSERT_EQ(change.balance_size(), 1);
    // The message carries the new balance, 150 - 100 = 50, and not the amount taken.
    EXPECT_EQ(change.balance(0).count(), 50);
    EXPECT_EQ(CountOf(user, ShopScenario::kCoin), 50);
    EXPECT_EQ(shop.Count(ShopScenario::kCoin), 10'000);
    EXPECT_EQ(AnimalIds(user).size(), 1u);

    // The same operation again acts not at all; another one short of the price is refused.
    EXPECT_TRUE(shop.Handle("a", "claw.random.reward", ClawRequest(ShopScenario::kCoinSingleDraw), &user).empty());
    // A new operation with 50 coins against a price of 100, so it is judged on the balance and not
    // dropped as a repeat.
    auto shortOf = shop.Handle("b", "claw.random.reward", ClawRequest(ShopScenario::kCoinSingleDraw), &user);
    ASSERT_EQ(shortOf.size(), 2u);
    EXPECT_EQ(shortOf[0].errcode(), ShopScenario::kErrShort);
    response::AnimalInfoResp nothing;
    EXPECT_EQ(shortOf[1].event(), "game.claw.random.animal.reward");  // closes the client's result dialog
    ASSERT_TRUE(nothing.ParseFromString(shortOf[1].data()));
    // The animal message still comes, but with an empty list.
    EXPECT_EQ(nothing.animalinfo_size(), 0);
    EXPECT_EQ(CountOf(user, ShopScenario::kCoin), 50);
    EXPECT_EQ(AnimalIds(user).size(), 1u);
    EXPECT_EQ(user.animal->animalDrawTimes.Value(), 1);

    // Without a record there is nothing to pay from.
    auto none = shop.Handle("c", "claw.random.reward", ClawRequest(ShopScenario::kCoinSingleDraw), nullptr);
    // A null record is answered like a shortage, with the same pair of messages.
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].errcode(), ShopScenario::kErrShort);

    // From the stage's start on, its added model can come; every model is one of the stage's.
    user.animal->animalDrawTimes.SetValueWithoutEvent(ShopScenario::kCoinStageStart);
    // Replaces the 50 coins left over, so fifty ten-draws use up the balance exactly and the final
    // count can be 0.
    Hold(user, ShopScenario::kCoin, 50 * ShopScenario::kCoinMultiDrawPrice);
    std::set<int32_t> models;
    for (int i = 0; i < 50; ++i) {
        // Each round needs an operation name of its own; a repeated one would return no messages
        // and fail the size check.
        auto out = shop.Handle("m" + std::to_string(i), "claw.random.reward", ClawRequest(ShopScenario::kCoinMultiDraw), &user);
        ASSERT_EQ(out.size(), 2u);
        response::AnimalInfoResp resp;
        ASSERT_TRUE(resp.ParseFromString(out[1].data()));
        ASSERT_EQ(resp.animalinfo_size(), 10);
        for (const auto& a : resp.animalinfo()) models.insert(a.modelid());
    }
    // Equality checks both directions: no model from outside the stage came, and each of its three
    // turned up within the 500 draws.
    EXPECT_EQ(models, (std::set<int32_t>{10102, 10202, 20102}));
    EXPECT_EQ(CountOf(user, ShopScenario::kCoin), 0);
    // Fifty rounds of ten add 500 to the starting count, so a ten-draw counts as ten and not as
    // one.
    EXPECT_EQ(user.animal->animalDrawTimes.Value(), ShopScenario::kCoinStageStart + 500);
}

}  // namespace
