// The homeland scene's first loop against the sandbox's homeland server (its own checks and
// recomputation, answers with data changes) over WebSocket and KCP: after each step's answer and
// data changes, the client's synchronised sections encode to the server's bytes.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/homeland/ui/HomelandSteps.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/survival/Interactable.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/HomelandScenario.h"
#include "tests/game/homeland/SyncedSections.h"
#include "tests/game/homeland/HomelandLinkFixture.h"

namespace homeland_views_test {
namespace {

using sandbox::HomelandScenario;
using Vantor::Framework::Account::Core::LoginHelper;

class SandboxLoopTest : public HomelandLinkTest {
protected:
    void SetUp() override {
        sandbox_link::StartNetwork();
        scenario.Serve(server, kUserId);
        // The scenario's record of land 1001 with the scene's open tiles and stock.
        server.SetUserSetup([this](::Core::Model::Base::UserData& u) {
            scenario.Seed(u, {{201, 200}, {301, 50}});
            auto& land = *u.landPool->detailMap.Item(kLand);
            for (int32_t t : {2, 4}) land.tileMap.Item(t)->state = 1;
        });
        server.AddEventHandler([this](int32_t userId, const ws_proto::Req& req) {
            const std::string& event = req.sendmsgreq().event();
            if (userId != kUserId || event.rfind("report.", 0) != 0) return;
            std::lock_guard lock(mutex);
            reports.push_back(event);
        });
        server.SetServerTime(scenario.Now());
        ServerClock::ClearSync();  // the server's clock, from the login on
        Link(kUserId);
        router.Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData&) { ++answers; });
    }
    // Sends what waits and pumps until the server has taken a batch since the last settle,
    // nothing is queued and every batch taken is answered.
    bool Settle() {
        HomelandSteps::Flush();
        const bool ok = Pump([&] {
            const size_t taken = scenario.Batches();
            return taken > settled && RequestSender::Instance().QueueLength() == 0 && answers >= static_cast<int>(taken);
        });
        Pump([] { return false; }, 0.05);
        settled = scenario.Batches();
        return ok;
    }
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex);
        return reports;
    }
    // The synchronised sections and the land's crafting queues.
    ::testing::AssertionResult SameAsServer() {
        const auto& mine = GameData::User();
        const auto theirs = server.User(kUserId);
        if (!synced_sections::Same(mine, *theirs, kLand)) {
            auto failure = ::testing::AssertionFailure() << "the synchronised sections differ:";
            const auto a = synced_sections::Entries(mine.baseData->items), b = synced_sections::Entries(theirs->baseData->items);
            for (const auto& [key, bytes] : a)
                if (!b.count(key) || b.at(key) != bytes) failure << " item " << key;
            for (const auto& [key, bytes] : b)
                if (!a.count(key)) failure << " item " << key << " (server only)";
            const auto& la = *mine.landPool->detailMap.Item(kLand);
            const auto& lb = *theirs->landPool->detailMap.Item(kLand);
            for (const auto& [id, e] : la.elementMap) {
                const auto* other = lb.elementMap.Find(id);
                if (!other || synced_sections::Pack(*e) != synced_sections::Pack(**other)) failure << " element " << id;
            }
            for (const auto& [id, t] : la.tileMap) {
                const auto* other = lb.tileMap.Find(id);
                if (!other || synced_sections::Pack(*t) != synced_sections::Pack(**other)) failure << " tile " << id;
            }
            if (synced_sections::Pack(mine.baseData->tempItems) != synced_sections::Pack(theirs->baseData->tempItems)) failure << " tempItems";
            return failure;
        }
        const auto queues = [](const ::Core::Model::Base::UserData& u) {
            return synced_sections::Entries((*u.landPool->detailMap.Find(kLand))->craftingQueueMap);
        };
        // Every queue the server keeps, byte for byte (the client keeps empty ones of its own).
        const auto a = queues(mine), b = queues(*theirs);
        for (const auto& [id, bytes] : b)
            if (!a.count(id) || a.at(id) != bytes) return ::testing::AssertionFailure() << "the crafting queue of " << id << " differs";
        return ::testing::AssertionSuccess();
    }
    int64_t ServerHeld(int32_t key) {
        const auto user = server.User(kUserId);
        const auto* record = user->baseData->items.Find(key);
        return record && *record ? (*record)->count : 0;
    }
    int32_t Refusals() {
        int32_t n = 0;
        for (int32_t code : scenario.ErrCodes()) n += code != HomelandScenario::kOk;
        return n;
    }

    static constexpr int32_t kUserId = 5;
    HomelandScenario scenario;
    std::mutex mutex;
    std::vector<std::string> reports;
    int answers = 0;
    size_t settled = 0;
};

TEST_P(SandboxLoopTest, EachStepEndsWithTheServersBytes) {
    channel.Connect(LoginHelper::GetLoginUserInfo());
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    InstallLandTables();
    ASSERT_EQ(LandRegistry::CurrentLandId(2), kLand);
    Enter();
    ASSERT_TRUE(Pump([&] { return !Reports().empty(); }));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"report.enter.main.scene"}));
    EXPECT_TRUE(SameAsServer());
    const HomelandSteps::Advance advance = [this](float s) { Seconds(s); };

    // The dialog's upgrade of the main home: 80 of 201 and 20 of 301, the timer started.
    EXPECT_EQ(HomelandSteps::Upgrade(*game, kHome, advance), "upgrade 107: sent ElementOperateUpgrade(107)");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerHeld(201), 120);
    EXPECT_EQ(ServerHeld(301), 30);
    EXPECT_GT(View<BuildingMainHome>(kHome)->Data.basic->levelStage->endTime.Value(), 0);
    EXPECT_TRUE(SameAsServer());

    // The construction site takes its 15 from the bag, each item once.
    EXPECT_EQ(HomelandSteps::VisitSite(*game, kSite, advance), "site 207: sent ElementOperateUpgrade(207)");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerHeld(201), 105);
    EXPECT_EQ(Held(201), 105);
    EXPECT_TRUE(SameAsServer());

    // The field sown; the growth finishes on the server's clock and ripens every cell.
    auto* field = View<FarmGroupEntity>(kField);
    auto* sector = player->GetGameObject()->AddComponent<Detector>();
    sector->sectorRadius = 100;
    sector->sectorAngle = 360;
    EXPECT_EQ(HomelandSteps::Plant(*game, kField, 2, advance), "plant 602: sent ElementOperateCrafting(602)");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(SameAsServer());
    ASSERT_EQ(field->Stage(), 2);
    scenario.SetNow(server, kUserId, scenario.Now() + 3600);  // also ends both upgrades
    ASSERT_TRUE(Pump([&] { return field->Stage() == 3; })) << field->SlotState();
    Pump([] { return false; }, 0.1);
    EXPECT_EQ(field->CountCells(3), 16);
    EXPECT_EQ(View<BuildingMainHome>(kHome)->Level(), 2);
    EXPECT_EQ(View<BuildingEntity>(kSite)->UpgradeView, nullptr);  // level 1: the site is gone
    EXPECT_TRUE(SameAsServer());

    // Each harvested cell claims one unit; the round's end claims the rest.
    const std::string harvest = HomelandSteps::Harvest(*game, kField, advance);
    EXPECT_EQ(harvest.rfind("harvest 602: sent ElementOperateClaimCrafting(602)", 0), 0u) << harvest;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(field->Stage(), 1);
    EXPECT_EQ(ServerHeld(701), 16);
    EXPECT_TRUE(SameAsServer());

    // A producer's crop update, as the gathering sends it.
    EXPECT_EQ(HomelandSteps::HarvestProducer(*game, kProducer), "producer 502: sent ElementOperateCropUpdate(502)");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(SameAsServer());
    EXPECT_EQ(Refusals(), 0) << ::testing::PrintToString(scenario.ErrCodes());

    const int savedBefore = saves;
    game->Exit();
    ASSERT_TRUE(Pump([&] { return Reports().size() == 2; }));
    EXPECT_EQ(Reports().back(), "report.leave.main.scene");
    EXPECT_GT(saves, savedBefore);
}

INSTANTIATE_TEST_SUITE_P(Transports, SandboxLoopTest, ::testing::Values("ws", "kcp"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace homeland_views_test
