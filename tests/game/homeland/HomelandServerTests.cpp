// The homeland against the sandbox's homeland server: its checks and recomputation on their own,
// then the client's dispatcher over a real connection (WebSocket and KCP), where the server's
// answer and data changes correct what the client applied locally.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemStorageOps.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/Element.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/CraftingSeeds.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/game/IslandProgress.h"
#include "tests/game/SandboxGameLink.h"
#include "tests/game/homeland/SyncedSections.h"
#include "model/Operations.h"
#include "game/crafting/ui/CraftingRoad.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"

using sandbox::HomelandScenario;

namespace {

using Core::Model::Base::UserData;
using request::ElementOperateReq;
constexpr int32_t kPlayer = 106, kWood = 201, kStone = 301, kCorn = 701;
constexpr int32_t kHome = 107;       // levelled 1 -> 2: 80 wood, 20 stone, 300 s
constexpr int32_t kWarehouse = 203;  // levelled 1 -> 2: 40 wood, 120 s
constexpr int32_t kField = 402;      // one producing stage of 30 s, 1 or 2 wood a roll
constexpr int32_t kWorkshop = 307;   // recipe 1: 2 wood -> item 601 in 30 s; 3 slots, 1 worker
constexpr int32_t kFarm = 602;       // recipe 2: nothing -> one corn in 60 s; 1 slot
constexpr int32_t kUser = 5;

std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

ElementOperateReq Op(public_::ElementOperate behaviour, std::map<int32_t, std::map<int32_t, int64_t>> invest,
                     int32_t from = kPlayer, int32_t land = HomelandScenario::kLandId) {
    ElementOperateReq r;
    r.set_behavior(behaviour);
    r.set_operatefromid(from);
    r.set_landid(land);
    for (const auto& [id, items] : invest) {
        auto& info = (*r.mutable_operatemap())[id];
        info.set_eleid(id);
        for (const auto& [key, n] : items) (*info.mutable_investmap())[key] = n;
    }
    return r;
}

ElementOperateReq Craft(public_::ElementOperate behaviour, int32_t eleId, int32_t recipe, int64_t count, int32_t slot = 0) {
    ElementOperateReq r = Op(behaviour, {{eleId, {}}});
    auto& info = (*r.mutable_operatemap())[eleId];
    info.set_recipeid(recipe);
    info.set_recipecnt(count);
    info.set_slotindex(slot);
    return r;
}

std::shared_ptr<Core::Model::WorldV2::Element::ElementCraftingData> QueueIn(const UserData& u, int32_t id) {
    const auto* land = u.landPool->detailMap.Find(HomelandScenario::kLandId);
    const auto* q = land && *land ? (*land)->craftingQueueMap.Find(id) : nullptr;
    return q ? *q : nullptr;
}

ElementOperateReq Claim(int32_t eleId, int64_t count, int32_t key = kWood) {
    ElementOperateReq r = Op(public_::ElementOperateCropUpdate, {{eleId, {}}});
    (*r.mutable_outputmap())[key] = count;
    return r;
}

std::string Batch(std::vector<ElementOperateReq> reqs) {
    request::ElementOperateBatchReq b;
    for (auto& r : reqs) *b.add_batchlist() = std::move(r);
    return b.SerializeAsString();
}

int64_t HeldIn(const UserData& u, int32_t key) {
    const auto* record = u.baseData->items.Find(key);
    return record && *record ? (*record)->count : 0;
}

std::shared_ptr<Core::Model::WorldV2::Element::ElementData> ElementIn(const UserData& u, int32_t id) {
    const auto* land = u.landPool->detailMap.Find(HomelandScenario::kLandId);
    if (!land || !*land) return nullptr;
    const auto* e = (*land)->elementMap.Find(id);
    return e ? *e : nullptr;
}

std::vector<std::string> Patterns(const ws_proto::GeneralMsgData& msg) {
    protocol::UserDataSync sync;
    EXPECT_TRUE(sync.ParseFromString(msg.datachange()));
    std::vector<std::string> out;
    for (const auto& item : sync.data_change_list()) out.push_back(item.pattern());
    return out;
}

// The paths of a push that sends back the workshop's record: the items of its twelve packaged
// recipes (costs and outputs) and `extra`, by key, then `records`.
std::vector<std::string> WithRecipeItems(std::set<int32_t> extra, const std::vector<std::string>& records) {
    for (int32_t key : {201, 301, 601, 1101, 1201, 1301, 1401, 1501, 1601, 1701, 1801, 1901, 2001, 2101}) extra.insert(key);
    std::vector<std::string> out;
    for (int32_t key : extra) out.push_back("baseData.items." + std::to_string(key));
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

class HomelandScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override { scenario.Seed(user, {{kWood, 100}, {kStone, 20}}); }
    std::vector<ws_proto::GeneralMsgData> Send(std::vector<ElementOperateReq> reqs) { return scenario.Answer(user, Batch(std::move(reqs))); }

    HomelandScenario scenario;
    UserData user;
};

TEST_F(HomelandScenarioTest, TheDocumentsSeedTheLand) {
    ASSERT_FALSE(scenario.Land().elementMap.Empty());
    ASSERT_NE(ElementIn(user, kHome), nullptr);
    EXPECT_EQ(ElementIn(user, kHome)->levelStage->lv.Value(), 1);
    EXPECT_EQ(ElementIn(user, 207)->levelStage->lv.Value(), 0);  // a configured initial level
    EXPECT_EQ(user.landPool->currentLandId.GetValueOrDefault(2, 0), HomelandScenario::kLandId);
    EXPECT_EQ(HeldIn(user, kWood), 100);
    // Every workshop holds its queue, every warehouse its bag, before any request: the records
    // the client reads on entering the land are the server's.
    const struct {
        int32_t id, slots, workers;
    } queues[] = {{kWorkshop, 4, 1}, {308, 2, 1}, {kFarm, 1, 1}};
    for (const auto& q : queues) {
        const auto queue = QueueIn(user, q.id);
        ASSERT_NE(queue, nullptr) << q.id;
        EXPECT_EQ(queue->maxSlotCnt.Value(), q.slots) << q.id;
        EXPECT_EQ(queue->maxWorkerCnt.Value(), q.workers) << q.id;
        EXPECT_EQ(queue->slotQueue.Count(), 0) << q.id;
    }
    EXPECT_EQ(QueueIn(user, kHome), nullptr);
    const auto* bag = user.landPool->detailMap.Find(HomelandScenario::kLandId)->get()->elementBagMap.Find(kWarehouse);
    ASSERT_TRUE(bag && *bag);
    EXPECT_EQ((*bag)->capacity.Value(), 100);
    EXPECT_EQ((*bag)->calTime.Value(), scenario.Now());
    EXPECT_EQ((*bag)->storageMap.Count(), 0);
}

TEST_F(HomelandScenarioTest, AnUpgradeIsPaidFromTheServersStockAndStartedWhenPaid) {
    auto out = Send({Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 50}}}}),
                     Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 70}, {kStone, 20}}}})});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].event(), "element.operate.batch.v2");
    EXPECT_EQ(out[0].errcode(), 1);
    response::ElementOperateBatchResp answer;
    ASSERT_TRUE(answer.ParseFromString(out[0].data()));
    ASSERT_EQ(answer.resplist_size(), 2);
    // The second offer is cut to what the cost still needs: 30 wood.
    ASSERT_EQ(answer.resplist(1).resplist_size(), 1);
    EXPECT_EQ(answer.resplist(1).resplist(0).costs(0).count(), 30);
    EXPECT_EQ(HeldIn(user, kWood), 20);
    EXPECT_EQ(HeldIn(user, kStone), 0);
    const auto home = ElementIn(user, kHome);
    EXPECT_EQ(home->levelStage->lv.Value(), 1);
    EXPECT_EQ(home->levelStage->endTime.Value(), scenario.Now() + 300);
    EXPECT_TRUE(home->levelStage->investedResMap.Empty());
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.201", "baseData.items.301",
                                                          "landPool.detailMap.1001.elementMap.107"}));
    // The data change carries the server's records.
    protocol::UserDataSync sync;
    ASSERT_TRUE(sync.ParseFromString(out[0].datachange()));
    const auto& v = sync.data_change_list(0).value();
    auto wood = engine::MessagePackSerializer::Deserialize<Core::Model::Component::Item::Item>(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(v.data()), v.size()));
    EXPECT_EQ(wood.count, 20);
}

TEST_F(HomelandScenarioTest, RefusedRequestsChangeNothingAndCarryTheServersValues) {
    struct Case {
        const char* name;
        ElementOperateReq req;
        int32_t code;
    } cases[] = {
        {"more wood than held", Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 80}}}, {kWarehouse, {{kWood, 40}}}}),
         HomelandScenario::kNotEnough},
        {"an item the cost does not name", Op(public_::ElementOperateUpgrade, {{kHome, {{kCorn, 1}}}}), HomelandScenario::kNotAllowed},
        {"a negative amount", Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, -5}}}}), HomelandScenario::kNotAllowed},
        {"an unknown element", Op(public_::ElementOperateUpgrade, {{9999, {{kWood, 1}}}}), HomelandScenario::kUnknownId},
        {"not a player role", Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 1}}}}, 107), HomelandScenario::kNotAPlayer},
        {"another land", Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 1}}}}, kPlayer, 7), HomelandScenario::kOtherLand},
        {"a time skip of an idle element", Op(public_::ElementOperateReduceTs, {{kHome, {}}}), HomelandScenario::kNotAllowed},
    };
    for (const auto& c : cases) {
        auto out = Send({c.req});
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].errcode(), c.code) << c.name;
        EXPECT_EQ(out[0].errmsg(), "0:" + std::to_string(static_cast<int>(c.req.behavior())) + ":" + std::to_string(c.code)) << c.name;
        response::ElementOperateBatchResp answer;
        ASSERT_TRUE(answer.ParseFromString(out[0].data()));
        EXPECT_EQ(answer.resplist(0).resplist_size(), 0) << c.name;
        EXPECT_EQ(HeldIn(user, kWood), 100) << c.name;
        EXPECT_TRUE(ElementIn(user, kHome)->levelStage->investedResMap.Empty()) << c.name;
    }
    // The refusal restores what the client will have changed: the offered items and the element.
    auto out = Send({cases[0].req});
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.201", "landPool.detailMap.1001.elementMap.107",
                                                          "landPool.detailMap.1001.elementMap.203"}));

    scenario.Refuse(public_::ElementOperateUpgrade);
    out = Send({Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 10}}}}), Op(public_::ElementOperateStore, {{203, {}}})});
    EXPECT_EQ(out[0].errcode(), HomelandScenario::kRefusedByCommand);
    EXPECT_EQ(out[0].errmsg(), "0:2:4001");  // the store after it went through
    EXPECT_EQ(HeldIn(user, kWood), 100);
}

// A time skip of a running upgrade costs the time left on the server's clock at the time item's
// price (300 s are five gems); short of it nothing changes and the server's values go back.
TEST_F(HomelandScenarioTest, ATimeSkipIsPricedAndChargedByTheServer) {
    constexpr int32_t kGem = 501;
    ASSERT_EQ(Send({Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 80}, {kStone, 20}}}})})[0].errcode(), 1);
    const auto home = ElementIn(user, kHome);
    const int32_t end = home->levelStage->endTime.Value();
    ASSERT_EQ(end, scenario.Now() + 300);
    const struct {
        const char* name;
        int64_t gems;
        int32_t code, level, endTime;
        int64_t left;
    } cases[] = {
        {"no gem", 0, HomelandScenario::kNotEnough, 1, end, 0},
        {"one gem short", 4, HomelandScenario::kNotEnough, 1, end, 4},
        {"the price", 5, 1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        ItemStorageOps::Add(*user.baseData, kGem, c.gems - HeldIn(user, kGem));
        auto out = Send({Op(public_::ElementOperateReduceTs, {{kHome, {}}})});
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].errcode(), c.code) << c.name;
        EXPECT_EQ(home->levelStage->lv.Value(), c.level) << c.name;
        EXPECT_EQ(home->levelStage->endTime.Value(), c.endTime) << c.name;
        EXPECT_EQ(HeldIn(user, kGem), c.left) << c.name;
        // The level-up also sends the land's capacity its new level gives.
        std::vector<std::string> paths{"baseData.items.501", "landPool.detailMap.1001.elementMap.107"};
        if (c.code == 1) paths.push_back("landPool.detailMap.1001.maxCapacity");
        EXPECT_EQ(Patterns(out[0]), paths) << c.name;
        response::ElementOperateBatchResp answer;
        ASSERT_TRUE(answer.ParseFromString(out[0].data()));
        if (c.code != 1) {
            EXPECT_EQ(answer.resplist(0).resplist_size(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(answer.resplist(0).resplist(0).costs_size(), 1);
        EXPECT_EQ(protocol::ItemKeyOf(answer.resplist(0).resplist(0).costs(0)), kGem);
        EXPECT_EQ(answer.resplist(0).resplist(0).costs(0).count(), 5);
    }
    // Done: a second skip has nothing to finish.
    EXPECT_EQ(Send({Op(public_::ElementOperateReduceTs, {{kHome, {}}})})[0].errcode(), HomelandScenario::kNotAllowed);
}

// Beside another land's scenario on one server, only batches naming the homeland are answered.
TEST_F(HomelandScenarioTest, ServesOnlyBatchesNamingItsLand) {
    const struct {
        const char* name;
        std::string data;
        bool answered;
    } cases[] = {
        {"the homeland", Batch({Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 1}}}})}), true},
        {"another land only", Batch({Op(public_::ElementOperateCropUpdate, {{300, {}}}, kPlayer, 7)}), false},
        {"both lands", Batch({Op(public_::ElementOperateCropUpdate, {{300, {}}}, kPlayer, 7),
                              Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 1}}}})}), true},
        {"bytes that do not decode", "\xff\xff", true},
    };
    for (const auto& c : cases) EXPECT_EQ(HomelandScenario::NamesLand(c.data), c.answered) << c.name;
}

TEST_F(HomelandScenarioTest, CropClaimsAreBoundByTheServersProductStageAndTilesByTheirCost) {
    auto out = Send({Claim(kField, 10000)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kWood), 102);  // the highest roll of the stage
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.201"}));
    // Taken for this stage; a negative claim, an element that produces nothing and an item the
    // field does not produce take nothing.
    Send({Claim(kField, 5), Claim(kField, -3), Claim(kWarehouse, 50), Claim(kField, 9, kCorn)});
    EXPECT_EQ(HeldIn(user, kWood), 102);
    EXPECT_EQ(HeldIn(user, kCorn), 0);

    // Tile 2 costs 20 wood and gives 50 of item 101; tile 1 is open already, 77 is unknown.
    out = Send({Op(public_::ElementOperateUnlockTile, {{2, {{kWood, 100}, {kStone, 100}}}, {1, {}}, {77, {}}})});
    response::ElementOperateBatchResp answer;
    ASSERT_TRUE(answer.ParseFromString(out[0].data()));
    ASSERT_EQ(answer.resplist(0).unlockelementlist_size(), 1);
    EXPECT_EQ(answer.resplist(0).unlockelementlist(0).id(), 2);
    EXPECT_EQ(HeldIn(user, kWood), 82);
    EXPECT_EQ(HeldIn(user, 101), 50);
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.101", "baseData.items.201",
                                                          "landPool.detailMap.1001.tileMap.2",
                                                          "landPool.detailMap.1001.pgCnt"}));
}

// Tile 2's 20 wood come in as they are offered, at most what is missing and what is held: a part
// stays on the tile (pushed with it) until the rest arrives; a fill pays what is missing, or is
// refused whole while the stock is short.
TEST_F(HomelandScenarioTest, ATilesCostComesInAsOfferedAndAFillPaysTheRest) {
    auto& tile = *user.landPool->detailMap.Item(HomelandScenario::kLandId)->tileMap.Item(2);
    auto unlock = [&](std::map<int32_t, int64_t> offer, bool fill) {
        auto op = Op(public_::ElementOperateUnlockTile, {{2, std::move(offer)}});
        op.set_isfill(fill);
        auto out = Send({op});
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? ws_proto::GeneralMsgData() : out[0];
    };
    const std::vector<std::string> paths{"baseData.items.201", "landPool.detailMap.1001.tileMap.2"};
    struct Step {
        const char* what;
        std::map<int32_t, int64_t> offer;
        bool fill;
        int64_t stock;  // wood held before the step
        int32_t errcode;
        int64_t woodAfter, invested;
        int32_t state;
        bool pushed;
    } steps[] = {
        {"a part", {{kWood, 5}}, false, 100, 1, 95, 5, 0, true},
        {"nothing offered", {}, false, 95, 1, 95, 5, 0, false},
        {"a negative offer", {{kWood, -7}}, false, 95, 1, 95, 5, 0, false},
        {"more than is held", {{kWood, 50}}, false, 3, 1, 0, 8, 0, true},
        {"a fill, short", {}, true, 11, HomelandScenario::kNotEnough, 11, 8, 0, false},
        {"a fill", {{kWood, 2}}, true, 100, 1, 88, 0, 1, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ItemStorageOps::SetCount(*user.baseData, kWood, s.stock);
        const auto out = unlock(s.offer, s.fill);
        EXPECT_EQ(out.errcode(), s.errcode);
        EXPECT_EQ(HeldIn(user, kWood), s.woodAfter);
        EXPECT_EQ(tile.investedResMap.GetValueOrDefault(kWood, 0), s.invested);
        EXPECT_EQ(tile.state, s.state);
        if (s.errcode != 1) continue;
        const auto patterns = Patterns(out);
        if (!s.pushed) {
            EXPECT_EQ(patterns, std::vector<std::string>{});
            continue;
        }
        for (const auto& path : paths) {
            EXPECT_NE(std::find(patterns.begin(), patterns.end(), path), patterns.end()) << path;
        }
    }
}

// Tile 5 waits for the land's progress (three points) before its 20 wood are taken.
TEST_F(HomelandScenarioTest, ATileBehindTheLandsProgressIsRefusedUntilItIsReached) {
    const auto* info = scenario.Land().tileMap.Find(5);
    ASSERT_TRUE(info && *info && (*info)->unlockCfg);
    const auto& cfg = *(*info)->unlockCfg;
    ASSERT_EQ(cfg.condList.size(), 1u);
    EXPECT_EQ(cfg.condList[0]->Key.value_or(""), "land_pg");
    EXPECT_EQ(cfg.requiredItems.GetValueOrDefault(kWood, 0), 20);
    auto& land = *user.landPool->detailMap.Item(HomelandScenario::kLandId);
    EXPECT_EQ(land.tileMap.Item(5)->state, 0);
    for (int32_t progress : {0, 2}) {
        land.pgCnt.SetValueWithoutEvent(progress);
        auto out = Send({Op(public_::ElementOperateUnlockTile, {{5, {{kWood, 100}, {kStone, 100}}}})});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].errcode(), HomelandScenario::kNotAllowed) << progress;
        EXPECT_EQ(HeldIn(user, kWood), 100);
        EXPECT_EQ(land.tileMap.Item(5)->state, 0);
    }
    land.pgCnt.SetValueWithoutEvent(3);
    auto out = Send({Op(public_::ElementOperateUnlockTile, {{5, {{kWood, 100}, {kStone, 100}}}})});
    EXPECT_EQ(out[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kWood), 80);
    EXPECT_EQ(land.tileMap.Item(5)->state, 1);
}

// Each opened tile raises the land's progress by one, pushed with the tile; once tiles 2, 3 and
// 4 are open, tile 5 opens. The answer names each opened tile with its cost.
TEST_F(HomelandScenarioTest, OpeningTilesRaisesTheLandsProgressUntilTileFiveOpens) {
    auto& land = *user.landPool->detailMap.Item(HomelandScenario::kLandId);
    auto progressPushed = [](const ws_proto::GeneralMsgData& msg) -> std::optional<int32_t> {
        protocol::UserDataSync sync;
        if (!sync.ParseFromString(msg.datachange())) return std::nullopt;
        for (const auto& change : sync.data_change_list())
            if (change.pattern() == "landPool.detailMap.1001.pgCnt")
                return engine::MessagePackSerializer::Deserialize<int32_t>(
                    std::vector<uint8_t>(change.value().begin(), change.value().end()));
        return std::nullopt;
    };
    struct Step {
        int32_t tile;
        int32_t errcode;
        int32_t progress;
    } steps[] = {{5, HomelandScenario::kNotAllowed, 0}, {2, 1, 1}, {3, 1, 2}, {5, HomelandScenario::kNotAllowed, 2},
                 {4, 1, 3}, {5, 1, 4}, {5, 1, 4}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tile);
        const int32_t before = land.pgCnt.Value();
        auto out = Send({Op(public_::ElementOperateUnlockTile, {{s.tile, {{kWood, 100}, {kStone, 100}}}})});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].errcode(), s.errcode);
        EXPECT_EQ(land.pgCnt.Value(), s.progress);
        EXPECT_EQ(progressPushed(out[0]), s.progress != before ? std::optional<int32_t>(s.progress) : std::nullopt);
        if (s.progress == before) continue;
        response::ElementOperateBatchResp answer;
        ASSERT_TRUE(answer.ParseFromString(out[0].data()));
        ASSERT_EQ(answer.resplist(0).resplist_size(), 1);
        EXPECT_EQ(answer.resplist(0).resplist(0).id(), s.tile);
    }
    EXPECT_EQ(land.tileMap.Item(5)->state, 1);
    EXPECT_EQ(HeldIn(user, kWood), 100 - 20 - 10 - 20);
}

// The workshop's tile opened by the seed counts like an unlocked one, once however often seeded:
// tiles 3 and 4 then bring tile 5 within reach.
TEST_F(HomelandScenarioTest, TheSeededWorkshopTileCountsTowardsTheLandsProgress) {
    auto& land = *user.landPool->detailMap.Item(HomelandScenario::kLandId);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sandbox::CraftingSeeds::OpenWorkshop(user));
        EXPECT_EQ(land.tileMap.Item(sandbox::CraftingSeeds::kWorkshopTile)->state, 1);
        EXPECT_EQ(land.pgCnt.Value(), 1);
    }
    for (int32_t tile : {3, 4, 5}) {
        SCOPED_TRACE(tile);
        auto out = Send({Op(public_::ElementOperateUnlockTile, {{tile, {{kWood, 100}, {kStone, 100}}}})});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].errcode(), 1);
    }
    EXPECT_EQ(land.tileMap.Item(5)->state, 1);
    EXPECT_EQ(land.pgCnt.Value(), 4);
}

// The island holding the homeland counts a point a tile; each threshold is granted once.
TEST_F(HomelandScenarioTest, TileUnlocksRaiseTheIslandsProgressAndGrantEachThresholdOnce) {
    sandbox::IslandProgress::Seed(user, HomelandScenario::kLandId, 0, -1, 99);
    auto out = Send({Op(public_::ElementOperateUnlockTile, {{2, {{kWood, 100}, {kStone, 100}}}})});
    ASSERT_EQ(out.size(), 1u);
    const std::string path = "operationsLand.activityLands.12.landProgress." + std::to_string(HomelandScenario::kLandId);
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.101", "baseData.items.201",
                                                          "landPool.detailMap.1001.tileMap.2",
                                                          "landPool.detailMap.1001.pgCnt", path}));
    EXPECT_EQ(HeldIn(user, 101), 50 + 20);  // the tile's reward and the 100 threshold's
    protocol::UserDataSync sync;
    ASSERT_TRUE(sync.ParseFromString(out[0].datachange()));
    const auto& value = sync.data_change_list(4).value();
    auto prog = engine::MessagePackSerializer::Deserialize<Core::Model::WorldOperations::OperationsLandProgData>(
        std::vector<uint8_t>(value.begin(), value.end()));
    EXPECT_EQ(prog.currentPg.Value(), 100);
    ASSERT_EQ(prog.progressReward.Count(), 3);
    EXPECT_EQ(prog.progressReward.AsVector()[0]->claimState.Value(), 1);
    EXPECT_EQ(prog.progressReward.AsVector()[1]->claimState.Value(), 0);

    // The same tile again: already open, no point and no second grant.
    out = Send({Op(public_::ElementOperateUnlockTile, {{2, {{kWood, 100}, {kStone, 100}}}})});
    EXPECT_EQ(HeldIn(user, 101), 70);
    EXPECT_EQ(Patterns(out[0]), std::vector<std::string>{});
    EXPECT_EQ(user.operationsLand->activityLands.Find(12)->get()->landProgress.Find(HomelandScenario::kLandId)->get()->currentPg.Value(), 100);
}

// Wood and stone share the land's capacity (200 at the seeded home level): a claim takes at most
// the room left, and stock already above the capacity is kept, not cut.
TEST_F(HomelandScenarioTest, CropClaimsTakeAtMostTheLandsFreeCapacity) {
    ASSERT_EQ(ElementIn(user, kHome)->levelStage->lv.Value(), 1);
    EXPECT_EQ(user.landPool->detailMap.Find(HomelandScenario::kLandId)->get()->maxCapacity.Value(), 200);
    const struct {
        const char* name;
        int64_t wood, stone, wantWood;
    } cases[] = {
        {"room for the whole roll", 100, 20, 102},
        {"one unit of room", 179, 20, 180},
        {"full", 180, 20, 180},
        {"above the capacity", 250, 20, 250},
    };
    for (const auto& c : cases) {
        HomelandScenario fresh;
        UserData u;
        fresh.Seed(u, {{kWood, c.wood}, {kStone, c.stone}});
        auto out = fresh.Answer(u, Batch({Claim(kField, 10000)}));
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].errcode(), 1) << c.name;
        EXPECT_EQ(HeldIn(u, kWood), c.wantWood) << c.name;
        EXPECT_EQ(HeldIn(u, kStone), c.stone) << c.name;
        // The wood goes back either way: the client added what it claimed.
        EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.201"})) << c.name;
    }
}

// A level-up of the home raises the land's capacity by what the new level adds (200 -> 500), so
// claims fit the room the client counts too.
TEST_F(HomelandScenarioTest, AHomeLevelUpRaisesTheLandsCapacity) {
    constexpr int32_t kGem = 501;
    const auto capacity = [&] { return user.landPool->detailMap.Find(HomelandScenario::kLandId)->get()->maxCapacity.Value(); };
    ASSERT_EQ(Send({Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 80}, {kStone, 20}}}})})[0].errcode(), 1);
    EXPECT_EQ(capacity(), 200);  // paid, not yet levelled
    ItemStorageOps::Add(*user.baseData, kGem, 5);
    ASSERT_EQ(Send({Op(public_::ElementOperateReduceTs, {{kHome, {}}})})[0].errcode(), 1);
    ASSERT_EQ(ElementIn(user, kHome)->levelStage->lv.Value(), 2);
    EXPECT_EQ(capacity(), 500);
    // 499 held: the roll fills the one unit of room left (at 200 nothing would fit).
    ItemStorageOps::Add(*user.baseData, kWood, 499 - HeldIn(user, kWood));
    Send({Claim(kField, 10000)});
    EXPECT_EQ(HeldIn(user, kWood), 500);
}

TEST_F(HomelandScenarioTest, CraftingIsRecomputedFromTheServersRecipesStockAndSlots) {
    using public_::ElementOperateCrafting;
    const struct {
        const char* name;
        ElementOperateReq req;
        int32_t code;
    } refused[] = {
        {"a recipe the element does not offer", Craft(ElementOperateCrafting, kFarm, 1, 1), HomelandScenario::kNotAllowed},
        {"an unknown recipe", Craft(ElementOperateCrafting, kWorkshop, 77, 1), HomelandScenario::kNotAllowed},
        {"no count", Craft(ElementOperateCrafting, kWorkshop, 1, 0), HomelandScenario::kNotAllowed},
        {"an element that does not craft", Craft(ElementOperateCrafting, kHome, 1, 1), HomelandScenario::kNotAllowed},
        {"an unknown element", Craft(ElementOperateCrafting, 9999, 1, 1), HomelandScenario::kUnknownId},
        {"more wood than held", Craft(ElementOperateCrafting, kWorkshop, 1, 51), HomelandScenario::kNotEnough},
        {"a count whose cost overflows", Craft(ElementOperateCrafting, kWorkshop, 1, INT64_MAX / 2 + 1), HomelandScenario::kNotAllowed},
    };
    for (const auto& c : refused) {
        auto out = Send({c.req});
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].errcode(), c.code) << c.name;
        EXPECT_EQ(HeldIn(user, kWood), 100) << c.name;
        ASSERT_NE(QueueIn(user, kWorkshop), nullptr) << c.name;
        EXPECT_EQ(QueueIn(user, kWorkshop)->slotQueue.Count(), 0) << c.name;
    }
    // The refusal sends back the element's queue and the recipe's items.
    auto out = Send({refused[5].req});
    EXPECT_EQ(Patterns(out[0]), (WithRecipeItems({501}, {"landPool.detailMap.1001.elementMap.307",
                                                               "landPool.detailMap.1001.craftingQueueMap.307"})));

    // The client's claimed costs and end time are not read: the recipe's are.
    ElementOperateReq craft = Craft(ElementOperateCrafting, kWorkshop, 1, 2);
    (*(*craft.mutable_operatemap())[kWorkshop].mutable_investmap())[kWood] = 1;
    out = Send({craft});
    EXPECT_EQ(out[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kWood), 96);
    const auto queue = QueueIn(user, kWorkshop);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->maxSlotCnt.Value(), 4);
    EXPECT_EQ(queue->maxWorkerCnt.Value(), 1);  // the second worker needs the workshop at level 2
    ASSERT_EQ(queue->slotQueue.Count(), 1);
    EXPECT_EQ(queue->slotQueue[0]->state.Value(), 1);
    EXPECT_EQ(queue->slotQueue[0]->endTs, scenario.Now() + 60);
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.201", "landPool.detailMap.1001.craftingQueueMap.307"}));
    // The second entry waits for the one worker; the farm's single slot takes one entry.
    EXPECT_EQ(Send({Craft(ElementOperateCrafting, kWorkshop, 1, 1)})[0].errcode(), 1);
    EXPECT_EQ(queue->slotQueue[1]->state.Value(), 0);
    EXPECT_EQ(Send({Craft(ElementOperateCrafting, kFarm, 2, 1)})[0].errcode(), 1);
    EXPECT_EQ(Send({Craft(ElementOperateCrafting, kFarm, 2, 1)})[0].errcode(), HomelandScenario::kNotAllowed);

    // Claims before the server's end time take nothing.
    using public_::ElementOperateClaimCrafting;
    for (const auto& req : {Craft(ElementOperateClaimCrafting, kWorkshop, 0, 1), Craft(ElementOperateClaimCrafting, kWorkshop, 0, 1, 5),
                            Craft(ElementOperateClaimCrafting, kHome, 0, 1)})
        EXPECT_NE(Send({req})[0].errcode(), 1);
    out = Send({Op(public_::ElementOperateCraftingClaimAll, {{kWorkshop, {}}})});
    EXPECT_EQ(out[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, 601), 0);
    EXPECT_EQ(Patterns(out[0]), (WithRecipeItems({}, {"landPool.detailMap.1001.craftingQueueMap.307"})));
}

TEST_F(HomelandScenarioTest, AFinishedEntryIsClaimedAtTheRecipesOutput) {
    // A recipe of no duration, offered by the workshop: finished at the next look.
    auto recipe = std::make_shared<Core::Model::WorldV2::Resource::RecipeInfo>();
    recipe->id = 9;
    recipe->outputItem = protocol::ItemFromKey(601, 3);
    scenario.ElementConfig().recipeInfoMap.Set(9, recipe);
    auto offer = std::make_shared<Core::Model::WorldV2::ElementConfig::CraftingItemInfo>();
    offer->recipeId = 9;
    (*scenario.ElementConfig().elementAttrMap.Find(702))->craft->craftingItemList.push_back(offer);
    ASSERT_EQ(Send({Craft(public_::ElementOperateCrafting, kWorkshop, 9, 4)})[0].errcode(), 1);
    // More than the entry holds is refused; a part is claimed; the rest at once with the claim-all.
    EXPECT_EQ(Send({Craft(public_::ElementOperateClaimCrafting, kWorkshop, 0, 5)})[0].errcode(), HomelandScenario::kNotAllowed);
    auto out = Send({Craft(public_::ElementOperateClaimCrafting, kWorkshop, 0, 1)});
    EXPECT_EQ(out[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, 601), 3);
    EXPECT_EQ(QueueIn(user, kWorkshop)->slotQueue[0]->count, 3);
    out = Send({Op(public_::ElementOperateCraftingClaimAll, {{kWorkshop, {}}})});
    EXPECT_EQ(HeldIn(user, 601), 12);
    EXPECT_EQ(QueueIn(user, kWorkshop)->slotQueue.Count(), 0);
    response::ElementOperateBatchResp answer;
    ASSERT_TRUE(answer.ParseFromString(out[0].data()));
    ASSERT_EQ(answer.resplist(0).resplist_size(), 1);
    EXPECT_EQ(answer.resplist(0).resplist(0).products(0).count(), 9);
}

TEST_F(HomelandScenarioTest, CancelsSpeedUpsAndFillsArePricedByTheServer) {
    using public_::ElementOperateCrafting;
    constexpr int32_t kGem = 501;  // the currency of every conversion
    // A cancel refunds the recipe's costs times the entry's count.
    ASSERT_EQ(Send({Craft(ElementOperateCrafting, kWorkshop, 1, 3)})[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kWood), 94);
    EXPECT_EQ(Send({Craft(public_::ElementOperateCancelCrafting, kWorkshop, 0, 0, 5)})[0].errcode(), HomelandScenario::kNotAllowed);
    EXPECT_EQ(Send({Craft(public_::ElementOperateCancelCrafting, kWorkshop, 0, 0, 0)})[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kWood), 100);
    EXPECT_EQ(QueueIn(user, kWorkshop)->slotQueue.Count(), 0);

    // A speed-up costs the time left at the time item's price: 30 s are one gem.
    ASSERT_EQ(Send({Craft(ElementOperateCrafting, kWorkshop, 1, 1)})[0].errcode(), 1);
    auto out = Send({Craft(public_::ElementOperateSpeedCrafting, kWorkshop, 0, 0, 0)});
    EXPECT_EQ(out[0].errcode(), HomelandScenario::kNotEnough);
    EXPECT_EQ(Patterns(out[0]), (WithRecipeItems({501}, {"landPool.detailMap.1001.elementMap.307",
                                                               "landPool.detailMap.1001.craftingQueueMap.307"})));
    ItemStorageOps::Add(*user.baseData, kGem, 10);
    EXPECT_EQ(Send({Craft(public_::ElementOperateSpeedCrafting, kWorkshop, 0, 0, 0)})[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kGem), 9);
    EXPECT_EQ(Send({Craft(public_::ElementOperateClaimCrafting, kWorkshop, 0, 1, 0)})[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, 601), 1);

    // A fill pays what the stock lacks at its conversion: 51 entries need 102 wood, 98 are held,
    // the 4 missing cost a gem; without the gem nothing is paid.
    const int64_t wood = HeldIn(user, kWood);
    ASSERT_EQ(wood, 98);
    ElementOperateReq fill = Craft(ElementOperateCrafting, kWorkshop, 1, 51);
    fill.set_isfill(true);
    (*user.baseData->items.Find(kGem))->count = 0;
    EXPECT_EQ(Send({fill})[0].errcode(), HomelandScenario::kNotEnough);
    EXPECT_EQ(HeldIn(user, kWood), 98);
    (*user.baseData->items.Find(kGem))->count = 1;
    out = Send({fill});
    EXPECT_EQ(out[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kWood), 0);
    EXPECT_EQ(HeldIn(user, kGem), 0);
    response::ElementOperateBatchResp answer;
    ASSERT_TRUE(answer.ParseFromString(out[0].data()));
    ASSERT_EQ(answer.resplist(0).resplist(0).costs_size(), 2);
    EXPECT_EQ(answer.resplist(0).resplist(0).costs(0).count(), 98);
    EXPECT_EQ(answer.resplist(0).resplist(0).costs(1).count(), 1);
}

TEST_F(HomelandScenarioTest, IdleRewardsAndExchangesComeFromTheServersRecord) {
    // The warehouse (tile 1, region 1) has earned 10 an hour for two hours; region 1 yields wood.
    auto* land = user.landPool->detailMap.Find(HomelandScenario::kLandId)->get();
    auto bag = std::make_shared<Core::Model::WorldV2::Element::ElementBagData>();
    bag->revenue.SetValueWithoutEvent(10.0f);
    bag->calTime.SetValueWithoutEvent(scenario.Now() - 7200);
    land->elementBagMap.SetItem(kWarehouse, bag);
    auto region = std::make_shared<Core::Model::WorldV2::LandRegion::RegionData>();
    region->resMap.SetItem(kWood, 1);
    land->regionMap.SetItem(1, region);
    auto out = Send({Op(public_::ElementOperateClaimIdleRwd, {{kWarehouse, {}}})});
    EXPECT_EQ(out[0].errcode(), 1);
    EXPECT_EQ(HeldIn(user, kWood), 120);
    EXPECT_EQ(bag->calTime.Value(), scenario.Now());
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.201", "baseData.items.301",
                                                          "landPool.detailMap.1001.elementBagMap.203"}));
    Send({Op(public_::ElementOperateClaimIdleRwd, {{kWarehouse, {}}})});  // a repeat: nothing more earned
    EXPECT_EQ(HeldIn(user, kWood), 120);
    EXPECT_EQ(Send({Op(public_::ElementOperateClaimIdleRwd, {{9999, {}}})})[0].errcode(), HomelandScenario::kUnknownId);

    // The warehouse exchanges all stone for three coins each; the client's claim is not read.
    auto exchange = std::make_shared<Core::Model::WorldV2::ElementConfig::ExchangeInfo>();
    auto entry = std::make_shared<Core::Model::WorldV2::ElementConfig::ExchangeItemInfo>();
    entry->exchangeId = kStone;
    entry->exchangeReward = protocol::ItemFromKey(101, 3);
    exchange->exchangeInventory.push_back(entry);
    (*scenario.ElementConfig().elementAttrMap.Find(300))->exchange = exchange;
    ElementOperateReq ex = Op(public_::ElementOperateExchange, {{kWarehouse, {}}});
    (*ex.mutable_outputmap())[101] = 10000;
    out = Send({ex});
    EXPECT_EQ(HeldIn(user, kStone), 0);
    EXPECT_EQ(HeldIn(user, 101), 60);
    EXPECT_EQ(Patterns(out[0]), (std::vector<std::string>{"baseData.items.101", "baseData.items.301"}));
    Send({ex});  // nothing left to exchange
    EXPECT_EQ(HeldIn(user, 101), 60);
}

TEST_F(HomelandScenarioTest, BadBatchesAreIgnoredAndPushFaultsApply) {
    engine::LogCapture quiet;
    EXPECT_TRUE(scenario.Answer(user, std::string("\xff\xff\xff", 3)).empty());
    std::vector<ElementOperateReq> many(HomelandScenario::kMaxRequests + 1, Op(public_::ElementOperateStore, {{203, {}}}));
    EXPECT_TRUE(Send(many).empty());
    EXPECT_TRUE(scenario.Answer(user, std::string(HomelandScenario::kMaxBatchBytes + 1, '\0')).empty());
    EXPECT_EQ(scenario.Batches(), 0u);

    scenario.WithholdPush(true);
    EXPECT_TRUE(Send({Op(public_::ElementOperateUpgrade, {{kWarehouse, {{kWood, 40}}}})}).empty());
    EXPECT_EQ(HeldIn(user, kWood), 60);  // acted on, only the push withheld
    scenario.WithholdPush(false);
    scenario.DuplicatePush(true);
    EXPECT_EQ(Send({Op(public_::ElementOperateStore, {{203, {}}})}).size(), 2u);
    EXPECT_EQ(scenario.Batches(), 2u);
}

// The client's side over a real connection.
class HomelandServerTest : public ::testing::TestWithParam<std::string>, protected SandboxLinkParts {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        sandbox_link::StartNetwork();
        scenario.Serve(server, kUser, {{kWood, 100}, {kStone, 20}});
        server.SetServerTime(scenario.Now());
        sandbox_link::SignIn(server, login, kUser, GetParam() == "kcp" ? server.KcpUrl() : server.WsUrl());
        GameData::Reset();
        ConfigLoader::ClearCache();
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            const std::string path = engine::Paths::ResourcesPath() + "/" + name + ".json";
            if (!engine::File::Exists(path)) return std::nullopt;
            return engine::File::ReadAllBytes(path);
        };
        sandbox_link::Wire(syncAll);
        router.Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData&) { ++answers; });

        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
        EnterLand();
    }
    void TearDown() override {
        if (dispatcher) dispatcher->Detach();
        if (logic) logic->Release();
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
        HomelandContext::Reset();
        ItemStorageSet::Player() = ItemStorageSet();
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::ClearCache();
        GameData::Reset();
        ConfigTables::Reset();
    }
    // The homeland as the scene starts it: the rules' tables, the land's detail over the user's
    // record, the storage set, the logic and the dispatcher.
    void EnterLand() {
        GameData::Config().InstallHomelandRules();
        ASSERT_TRUE(ElementOperateDispatcher::IsPlayerRole(kPlayer));
        auto detail = HomelandLandDetailBuilder({HomelandScenario::kLandType, HomelandScenario::kLandId, nullptr}).CreateLandDetail();
        detail->Data = *GameData::User().landPool->detailMap.Find(HomelandScenario::kLandId);
        std::shared_ptr<ConfigTables::LandInfo> info;
        ASSERT_TRUE(GameData::Config().TryGetLandInfo("land_1001", info));
        LandDetailBuilder::FillProfiles(*detail, *info, ConfigTables::MapAttr.get());
        LandDetailIndexer::BuildElementIndices(*detail);
        HomelandContext::LandDetail = detail;
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
        logic = std::make_shared<HomelandLogic>();
        HomelandContext::Logic = logic;
        logic->Init();
        dispatcher = std::make_shared<ElementOperateDispatcher>();
        HomelandContext::Dispatcher = dispatcher;
        dispatcher->Attach(logic.get());
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10, float dt = 0.002f) {
        return sandbox_link::PumpUntil(*player, done, seconds, dt, std::chrono::microseconds(2000));
    }
    bool SameAsServer() { return synced_sections::Same(GameData::User(), *server.User(kUser), HomelandScenario::kLandId); }
    size_t BatchFrames() {
        size_t n = 0;
        for (const auto& req : server.EventRequests()) n += req.sendmsgreq().event() == "element.operate.batch.v2";
        return n;
    }
    int64_t ClientHeld(int32_t key) { return HeldIn(GameData::User(), key); }
    // The home paid for and levelled 1 -> 2 (with the client's clock first or the server's alone):
    // both sides end at level 2 with the capacity it gives (500).
    void LevelHomeUp(bool clientClockFirst) {
        const auto capacity = [](const UserData& u) { return u.landPool->detailMap.Find(HomelandScenario::kLandId)->get()->maxCapacity.Value(); };
        dispatcher->Submit(Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 80}, {kStone, 20}}}}));
        ASSERT_TRUE(Pump([&] { return answers == 1; }));
        ASSERT_EQ(scenario.ErrCodes(), (std::vector<int32_t>{1}));
        if (clientClockFirst)
            for (int i = 0; i < 310; ++i) player->Tick(1.0f);
        scenario.SetNow(server, kUser, scenario.Now() + 301);
        ASSERT_TRUE(Pump([&] { return ElementIn(GameData::User(), kHome)->levelStage->lv.Value() == 2; }));
        Pump([] { return false; }, 0.1);
        EXPECT_EQ(ElementIn(*server.User(kUser), kHome)->levelStage->lv.Value(), 2);
        EXPECT_EQ(capacity(GameData::User()), 500);
        EXPECT_EQ(capacity(*server.User(kUser)), 500);
        EXPECT_TRUE(SameAsServer());
    }

    HomelandScenario scenario;
    std::shared_ptr<HomelandLogic> logic;
    std::shared_ptr<ElementOperateDispatcher> dispatcher;
    int answers = 0;
};

TEST_P(HomelandServerTest, TheHarvestAndInvestmentArriveAsTheirBytes) {
    const std::string bytes = Unhex(
        "0a200801106a1a100805120c08052204080010033802600220e9072a0508bd0510030a160802106a1a0d0807120908071a0508c901100a20e907");
    request::ElementOperateBatchReq batch;
    ASSERT_TRUE(batch.ParseFromString(bytes));
    auto& batcher = dispatcher->Batcher();
    batcher.Add(batch.batchlist(0), {5});
    batcher.Add(batch.batchlist(1), {7});  // another behaviour: the batch leaves
    ASSERT_TRUE(Pump([&] { return answers == 1; }));
    ASSERT_EQ(BatchFrames(), 1u);
    EXPECT_EQ(server.EventRequests().back().sendmsgreq().data(), bytes);
    // Neither element is on the land: both refused, the client's records put back.
    EXPECT_EQ(scenario.ErrCodes(), (std::vector<int32_t>{HomelandScenario::kUnknownId}));
    EXPECT_TRUE(SameAsServer());
}

TEST_P(HomelandServerTest, ATamperedCropClaimEndsWithTheServersCount) {
    ItemStorageOps::Add(*GameData::User().baseData, kWood, 10000);  // what a tampered client applied
    dispatcher->Batcher().Add(Claim(kField, 10000), {kField});
    dispatcher->Flush();
    ASSERT_TRUE(Pump([&] { return answers == 1; }));
    EXPECT_EQ(ClientHeld(kWood), 102);  // the stage's highest roll
    EXPECT_EQ(HeldIn(*server.User(kUser), kWood), 102);
    EXPECT_TRUE(SameAsServer());
    // Once the stage's time has run on the server's clock, the next stage offers again; the
    // allowance cuts it further.
    scenario.SetCropAllowance(kField, 1);
    scenario.SetNow(server, kUser, scenario.Now() + 30);
    ItemStorageOps::Add(*GameData::User().baseData, kWood, 10000);
    dispatcher->Batcher().Add(Claim(kField, 10000), {kField});
    dispatcher->Flush();
    ASSERT_TRUE(Pump([&] { return answers == 2; }));
    EXPECT_EQ(ClientHeld(kWood), 103);
    EXPECT_TRUE(SameAsServer());
}

TEST_P(HomelandServerTest, ARefusedUpgradeRestoresLevelInvestmentsAndWood) {
    // The server's wood drops to 50 unseen by the client, which pays 80 wood and 20 stone.
    server.Update(kUser, [](UserData& u) {
        (*u.baseData->items.Find(kWood))->count = 50;
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    dispatcher->Submit(Op(public_::ElementOperateUpgrade, {{kHome, {{kWood, 80}, {kStone, 20}}}}));
    EXPECT_EQ(ClientHeld(kWood), 20);
    EXPECT_NE(ElementIn(GameData::User(), kHome)->levelStage->endTime.Value(), 0);  // started locally
    ASSERT_TRUE(Pump([&] { return answers == 1; }));
    EXPECT_EQ(scenario.ErrCodes(), (std::vector<int32_t>{HomelandScenario::kNotEnough}));
    EXPECT_EQ(ClientHeld(kWood), 50);
    EXPECT_EQ(ClientHeld(kStone), 20);
    const auto home = ElementIn(GameData::User(), kHome);
    EXPECT_EQ(home->levelStage->lv.Value(), 1);
    EXPECT_EQ(home->levelStage->endTime.Value(), 0);
    EXPECT_TRUE(home->levelStage->investedResMap.Empty());
    EXPECT_TRUE(SameAsServer());
}

TEST_P(HomelandServerTest, ALostAckResendsAfterThreeSecondsAndTheServerActsOnce) {
    sandbox::GameServer::Faults faults;
    faults.answerAcks = false;
    server.SetFaults(faults);
    dispatcher->Submit(Op(public_::ElementOperateUpgrade, {{kWarehouse, {{kWood, 40}}}}));
    ASSERT_TRUE(Pump([&] { return BatchFrames() == 1; }));
    server.SetFaults({});
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(Pump([&] { return BatchFrames() == 2; }, 10));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(2500));
    ASSERT_TRUE(Pump([&] { return server.AcksSent() >= 1 && answers >= 1; }));
    EXPECT_EQ(scenario.Batches(), 1u);
    EXPECT_EQ(server.Acted().size(), 1u);
    EXPECT_EQ(HeldIn(*server.User(kUser), kWood), 60);
    EXPECT_EQ(ClientHeld(kWood), 60);
}

TEST_P(HomelandServerTest, AnUpgradeFinishedByBothClocksEndsOneLevelUp) {
    dispatcher->Submit(Op(public_::ElementOperateUpgrade, {{kWarehouse, {{kWood, 40}}}}));
    ASSERT_TRUE(Pump([&] { return answers == 1; }));
    EXPECT_EQ(scenario.ErrCodes(), (std::vector<int32_t>{1}));
    // The client's clock first: two minutes of frames.
    for (int i = 0; i < 130; ++i) player->Tick(1.0f);
    scenario.SetNow(server, kUser, scenario.Now() + 121);
    ASSERT_TRUE(Pump([&] { return ElementIn(GameData::User(), kWarehouse)->levelStage->endTime.Value() == 0; }));
    Pump([] { return false; }, 0.1);
    EXPECT_EQ(ElementIn(GameData::User(), kWarehouse)->levelStage->lv.Value(), 2);
    EXPECT_EQ(ElementIn(*server.User(kUser), kWarehouse)->levelStage->lv.Value(), 2);
    EXPECT_TRUE(SameAsServer());
}

// Tiles 2, 3 and 4 opened through the client raise the land's progress on both sides, so tile 5
// (behind three points) opens as well; a request for it before that is refused.
TEST_P(HomelandServerTest, OpenedTilesRaiseTheLandsProgressOnBothSidesUntilTileFiveOpens) {
    const auto progress = [](const UserData& u) { return u.landPool->detailMap.Find(HomelandScenario::kLandId)->get()->pgCnt.Value(); };
    const auto state = [](const UserData& u, int32_t tile) {
        return u.landPool->detailMap.Find(HomelandScenario::kLandId)->get()->tileMap.Find(tile)->get()->state;
    };
    struct Step {
        int32_t tile;
        std::map<int32_t, int64_t> cost;
        int32_t errcode;
        int32_t progress;
    } steps[] = {{2, {{kWood, 20}}, 1, 1},
                 {3, {}, 1, 2},
                 {5, {{kWood, 20}}, HomelandScenario::kNotAllowed, 2},
                 {4, {{kWood, 10}, {kStone, 5}}, 1, 3},
                 {5, {{kWood, 20}}, 1, 4}};
    int expected = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tile);
        dispatcher->Submit(Op(public_::ElementOperateUnlockTile, {{s.tile, s.cost}}));
        ++expected;
        ASSERT_TRUE(Pump([&] { return answers == expected; }));
        Pump([] { return false; }, 0.05);
        EXPECT_EQ(scenario.ErrCodes().back(), s.errcode);
        EXPECT_EQ(progress(*server.User(kUser)), s.progress);
        EXPECT_EQ(progress(GameData::User()), s.progress);
    }
    EXPECT_EQ(state(GameData::User(), 5), 1);
    EXPECT_EQ(state(*server.User(kUser), 5), 1);
    EXPECT_EQ(ClientHeld(kWood), 50);
    EXPECT_TRUE(SameAsServer());
}

// The home's level-up on the server's clock leaves both sides with the capacity its level adds.
TEST_P(HomelandServerTest, AHomeLevelUpLeavesBothSidesWithOneCapacity) {
    LevelHomeUp(true);
}

// Levelled by the server's clock alone, the client takes the capacity from the server's push.
TEST_P(HomelandServerTest, AHomeLevelUpOnTheServersClockSendsTheCapacity) {
    LevelHomeUp(false);
}

// The planting road as a scripted step drives it: sown, grown on the server's clock, claimed.
TEST_P(HomelandServerTest, ThePlantRoadSowsGrowsOnTheServersClockAndFillsTheBag) {
    CraftingRoad road(kPlayer, kFarm);
    std::vector<std::string> lines;
    auto until = [&](const std::function<bool()>& done) {
        return Pump([&] {
            for (auto& line : road.Poll()) lines.push_back(line);
            return done();
        });
    };
    EXPECT_EQ(road.Plant(2, 1), "plant 602: sent ElementOperateCrafting(602) recipe 2 x1");
    ASSERT_TRUE(until([&] { return road.Answered() && RequestSender::Instance().QueueLength() == 0; }));
    until([] { return true; });
    EXPECT_EQ(lines, (std::vector<std::string>{"plant 602: acknowledged",
                                               "plant 602: answer 1, pushed landPool.detailMap.1001.craftingQueueMap.602"}));
    EXPECT_EQ(road.Queue().rfind("queue 602: recipe 2 x1 crafting, ", 0), 0u) << road.Queue();
    EXPECT_EQ(QueueIn(*server.User(kUser), kFarm)->slotQueue[0]->endTs, scenario.Now() + 60);

    // A tampered client that finishes the entry itself and takes its corn: the server gives
    // nothing and puts the entry and the bag back.
    QueueIn(GameData::User(), kFarm)->slotQueue[0]->state.SetValue(2);
    ItemStorageOps::Add(*GameData::User().baseData, kCorn, 1);
    EXPECT_EQ(road.ClaimAll(), "claim 602: sent ElementOperateCraftingClaimAll(602)");
    EXPECT_EQ(CraftingRoad::Bag(kCorn), "bag 701: 2");  // its own claim applied locally
    ASSERT_TRUE(until([&] { return road.Answered(); }));
    EXPECT_EQ(CraftingRoad::Bag(kCorn), "bag 701: 0");
    EXPECT_FALSE(road.Ready());

    // The server's minute passes: the finished queue is pushed, the claim fills the bag.
    lines.clear();
    scenario.SetNow(server, kUser, scenario.Now() + 60);
    ASSERT_TRUE(until([&] { return road.Ready(); }));
    EXPECT_EQ(road.Queue(), "queue 602: recipe 2 x1 finished");
    EXPECT_EQ(road.ClaimAll(), "claim 602: sent ElementOperateCraftingClaimAll(602)");
    ASSERT_TRUE(until([&] { return road.Answered() && RequestSender::Instance().QueueLength() == 0; }));
    until([] { return true; });
    EXPECT_EQ(lines, (std::vector<std::string>{"claim 602: acknowledged",
                                               "claim 602: answer 1, pushed baseData.items.701, landPool.detailMap.1001.craftingQueueMap.602"}));
    EXPECT_EQ(CraftingRoad::Bag(kCorn), "bag 701: 1");
    EXPECT_EQ(HeldIn(*server.User(kUser), kCorn), 1);
    EXPECT_EQ(road.Queue(), "queue 602: empty");
    EXPECT_TRUE(SameAsServer());
}

INSTANTIATE_TEST_SUITE_P(Transports, HomelandServerTest, ::testing::Values("ws", "kcp"),
                         [](const auto& info) { return info.param; });

}  // namespace
