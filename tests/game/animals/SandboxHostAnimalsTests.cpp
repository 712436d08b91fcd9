// The sandbox host's own game server over the real connection: the heads listed at login, a star
// upgrade, a discard and a shell wish on the record's starting shells, each applied to the
// server's record of the player and followed by the client's copy of it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <iterator>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "data/configurator/ConfigLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/ShopScenario.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/game/SandboxGameLink.h"

namespace {

using sandbox::SandboxHost;
using UserData = Core::Model::Base::UserData;

constexpr int32_t kUser = SandboxHost::kFirstGuest;

int64_t CountOf(const UserData& user, int32_t key) {
    auto* held = user.baseData->items.Find(key);
    return held && *held ? (*held)->count : 0;
}
int32_t StarOf(const UserData& user, int32_t id) {
    auto* held = user.animal->animalMap.Find(id);
    return held && *held ? (*held)->star : -1;
}
std::vector<int64_t> PreRolled(const UserData& user) {  // each list's first reward: key, count
    std::vector<int64_t> out;
    auto* counter = user.rewardCounter->claimCounterMap.Find(SandboxHost::kWishingCounter);
    if (!counter || !*counter) return out;
    for (const auto& pre : (*counter)->preRewards)
        for (const auto& r : pre->rewards) out.push_back((r->id * 100 + r->type) * 1000 + r->count);
    return out;
}

class SandboxHostAnimalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        sandbox_link::StartNetwork();
        sandbox_link::SignIn(host.Game(), login, kUser, host.GameWsUrl(), "tok-host");
        GameData::Reset();
        sandbox_link::Wire(syncAll);
        router.Subscribe("game.user.profile.list", [this](const ws_proto::GeneralMsgData& m) {
            heads.ParseFromString(m.data());
            ++headLists;
        });
        for (const char* event : {"animal.upgrade.star", "claw.counter.reward"})
            router.Subscribe(event, [this, event](const ws_proto::GeneralMsgData& m) { answers.emplace_back(event, m.errcode()); });
    }
    void TearDown() override {
        sandbox_link::Unwire(host.Game(), [this] { Pump([] { return false; }, 0.05); });
        ItemStorageSet::Player().Base.reset();
        GameData::Reset();
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(player, done, seconds, 0.002f, std::chrono::microseconds(2000));
    }
    void Connect() {
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return syncAll == 1 && ServerClock::IsSynced() && headLists == 1; }));
        ItemStorageSet::Player().Base = GameData::User().baseData;  // the bag the item changes update
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    SandboxHost host{SandboxHost::Options{}};
    std::shared_ptr<sandbox_link::LoginUserInfo> login = std::make_shared<sandbox_link::LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    response::UserProfileListResp heads;
    int headLists = 0;
    int syncAll = 0;
    std::vector<std::pair<std::string, int32_t>> answers;  // event, error code
};

TEST_F(SandboxHostAnimalsTest, TheLoginListsTheUnlockedHeads) {
    Connect();
    ASSERT_EQ(heads.unlocklist_size(), 2);
    EXPECT_EQ(heads.unlocklist(0).profile(), "head_cat");
    EXPECT_EQ(heads.unlocklist(1).profile(), "head_dog");
}

// The land configuration comes at each login: the homeland's and survival mode's lands with their
// data ids, the names their configurations are read under.
TEST_F(SandboxHostAnimalsTest, TheLoginNamesTheHomelandsLandData) {
    std::vector<response::LandConfigResp> configs;
    const uint64_t id = router.Subscribe("game.land.config", [&configs](const ws_proto::GeneralMsgData& m) {
        configs.emplace_back();
        EXPECT_TRUE(configs.back().ParseFromString(m.data()));
    });
    Connect();
    router.Unsubscribe("game.land.config", id);
    ASSERT_EQ(configs.size(), 1u);
    // The homeland, survival mode's land and the activity island, each in the player's record
    // under its land type.
    const struct {
        int32_t landId, landType;
        const char* dataId;
    } lands[] = {{1001, 2, "land_1001"}, {7, 1, "land_7"}, {3001, 3, "land_7"}};
    ASSERT_EQ(configs[0].landlist_size(), static_cast<int>(std::size(lands)));
    for (size_t i = 0; i < std::size(lands); ++i) {
        SCOPED_TRACE(lands[i].dataId);
        EXPECT_EQ(configs[0].landlist(static_cast<int>(i)).landid(), lands[i].landId);
        EXPECT_EQ(configs[0].landlist(static_cast<int>(i)).dataid(), lands[i].dataId);
        const auto* meta = GameData::User().landPool->metaMap.Find(lands[i].landId);
        ASSERT_TRUE(meta && *meta);
        EXPECT_EQ((*meta)->landType, lands[i].landType);
        EXPECT_NE(GameData::User().landPool->detailMap.Find(lands[i].landId), nullptr);
    }
}

TEST_F(SandboxHostAnimalsTest, StarUpgradesAndDiscardsChangeTheServersRecordAndTheClientFollows) {
    Connect();
    // The seeded animals: 101 and 103 of model 802 at star 1, 102 of 803 at star 2.
    ASSERT_EQ(StarOf(GameData::User(), 101), 1);
    ASSERT_EQ(StarOf(GameData::User(), 103), 1);

    request::AnimalUpgradeStarReq bad;  // 102 is of another model
    auto* r = bad.add_updateanimalstar();
    r->set_animalid(101);
    r->add_consumeanimal(102);
    sender.Enqueue(EventRequestFactory::Create("animal.upgrade.star", &bad));
    ASSERT_TRUE(Pump([&] { return answers.size() == 1; }));
    EXPECT_NE(answers[0].second, 1);
    EXPECT_EQ(StarOf(*host.Game().User(kUser), 102), 2);

    request::AnimalUpgradeStarReq good;
    r = good.add_updateanimalstar();
    r->set_animalid(101);
    r->add_consumeanimal(103);
    sender.Enqueue(EventRequestFactory::Create("animal.upgrade.star", &good));
    ASSERT_TRUE(Pump([&] { return answers.size() == 2 && StarOf(GameData::User(), 101) == 2; }))
        << "client star " << StarOf(GameData::User(), 101);
    EXPECT_EQ(answers[1].second, 1);
    auto server = host.Game().User(kUser);
    EXPECT_EQ(StarOf(*server, 101), 2);
    EXPECT_EQ(StarOf(*server, 103), -1);
    EXPECT_EQ(StarOf(GameData::User(), 103), -1);

    // A discard takes at most what is held; the client takes the server's count.
    const int32_t wood = SandboxHost::kHomelandWood;
    const int64_t held = CountOf(*server, wood);
    ASSERT_GT(held, 0);
    request::AddDestroyReq destroy;
    *destroy.add_items() = protocol::ItemFromKey(wood, held + 5);
    sender.Enqueue(EventRequestFactory::Create("item.destroy", &destroy));
    ASSERT_TRUE(Pump([&] { return CountOf(GameData::User(), wood) == 0; })) << CountOf(GameData::User(), wood);
    EXPECT_EQ(CountOf(*host.Game().User(kUser), wood), 0);
}

TEST_F(SandboxHostAnimalsTest, AWishGrantsWhatTheHeldShellsPayForFromTheRecordsPreRolledList) {
    Connect();
    const auto rolled = PreRolled(GameData::User());
    ASSERT_EQ(rolled.size(), 3u);  // the client holds the server's pre-rolled lists
    EXPECT_EQ(rolled, PreRolled(*host.Game().User(kUser)));
    auto* counter = GameData::User().rewardCounter->claimCounterMap.Find(SandboxHost::kWishingCounter);
    ASSERT_TRUE(counter && *counter);
    EXPECT_EQ((*counter)->showRuleId, SandboxHost::kWishingRule);

    // The record starts with its shells: the well has something to spend in a real run.
    ASSERT_EQ(SandboxHost::kStartingShells, 25);
    EXPECT_EQ(CountOf(GameData::User(), SandboxHost::kShell), 25);
    const auto before = host.Game().User(kUser);
    ASSERT_EQ(CountOf(*before, SandboxHost::kShell), 25);

    request::ClawCounterRewardReq wish;  // three asked, two paid for
    wish.set_id(SandboxHost::kWishingCounter);
    wish.set_clawcnt(3);
    sender.Enqueue(EventRequestFactory::Create("claw.counter.reward", &wish));
    ASSERT_TRUE(Pump([&] { return answers.size() == 1 && CountOf(GameData::User(), SandboxHost::kShell) == 5; }))
        << CountOf(GameData::User(), SandboxHost::kShell);
    EXPECT_EQ(answers[0].second, 1);
    auto after = host.Game().User(kUser);
    EXPECT_EQ(CountOf(*after, SandboxHost::kShell), 5);
    // The first two lists granted, on the server and in the client.
    std::map<int32_t, int64_t> gained;
    for (size_t i = 0; i < 2; ++i) gained[int32_t(rolled[i] / 1000)] += rolled[i] % 1000;
    for (const auto& [key, count] : gained) {
        EXPECT_EQ(CountOf(*after, key), CountOf(*before, key) + count) << key;
        EXPECT_EQ(CountOf(GameData::User(), key), CountOf(*after, key)) << key;
    }
    // The next lists are in the record and the client's copy.
    ASSERT_TRUE(Pump([&] { return PreRolled(GameData::User()) == PreRolled(*host.Game().User(kUser)); }));
    EXPECT_EQ(PreRolled(*after).size(), 3u);
    EXPECT_NE(PreRolled(*after), rolled);
}

// The published draw table holds the shop's rare and coin draws and the counter's cost and show rule.
TEST(SandboxHostDrawConfigTest, TheCounterAndItsShowRuleAreInTheDrawTable) {
    const std::string doc = SandboxHost::DrawConfigDocument();
    auto config = ConfigLoader::Deserialize<Core::Model::DrawCard::DrawCardInfoBundle>(ConfigLoader::Bytes(doc.begin(), doc.end()));
    ASSERT_TRUE(config);
    ASSERT_EQ(config->drawShowCfg.Count(), 2);
    auto* rare = config->drawShowCfg.Find(sandbox::game::ShopScenario::kDrawShowRule);
    auto* coin = config->drawShowCfg.Find(sandbox::game::ShopScenario::kCoinDrawShowRule);
    ASSERT_TRUE(rare && *rare && coin && *coin);
    EXPECT_EQ((*rare)->drawType, 1);
    EXPECT_EQ((*coin)->drawType, 2);
    // The coin rule's stages by the draw count, the second adding a model.
    ASSERT_EQ((*coin)->rewardPool.size(), 2u);
    EXPECT_EQ((*coin)->rewardPool[0]->start, 0);
    EXPECT_EQ((*coin)->rewardPool[0]->end, sandbox::game::ShopScenario::kCoinStageStart);
    EXPECT_EQ((*coin)->rewardPool[1]->start, sandbox::game::ShopScenario::kCoinStageStart);
    EXPECT_GT((*coin)->rewardPool[1]->reward.size(), (*coin)->rewardPool[0]->reward.size());
    ASSERT_EQ(config->counterReward.size(), 1u);
    const auto& counter = *config->counterReward[0];
    EXPECT_EQ(counter.id, SandboxHost::kWishingCounter);
    EXPECT_EQ(protocol::ItemKeyOf(counter.drawCost), SandboxHost::kShell);
    EXPECT_EQ(counter.drawCost.count(), SandboxHost::kShellsPerWish);
    auto* rule = config->counterRwdShowRule.Find(SandboxHost::kWishingRule);
    ASSERT_TRUE(rule && *rule);
    EXPECT_EQ((*rule)->totalPg, SandboxHost::kWishingTotalPg);
    ASSERT_EQ((*rule)->rewardPool.size(), 2u);
    EXPECT_EQ(protocol::ItemKeyOf((*rule)->rewardPool[0]), SandboxHost::kHomelandWood);
}

}  // namespace
