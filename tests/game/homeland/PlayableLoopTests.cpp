// The first playable loop of the homeland against the sandbox game server over WebSocket and
// KCP: login, the scene entered and reported, an upgrade from the dialog, a construction-site
// visit, a field sown, grown and harvested, a producer's crop update; every operation reaches the
// server in a batch and is answered; leaving reports and saves the local store.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Transform.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/homeland/ui/HomelandSteps.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/survival/Interactable.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/GameServer.h"
#include "tests/game/homeland/HomelandLinkFixture.h"

namespace homeland_views_test {
namespace {

using Vantor::Framework::Account::Core::LoginHelper;

// The server's side of the homeland for this test: the seeded record, the scene reports, and an
// answer per operation of the land (its element ids in order).
struct HomelandServerSide {
    std::mutex mutex;
    std::vector<std::string> reports;
    std::vector<std::pair<int32_t, int32_t>> entered;  // land type, land id
    std::vector<int32_t> behaviours;                 // of every entry received
    size_t batches = 0;
    void Serve(sandbox::GameServer& server, int32_t userId) {
        server.SetUserSetup([](::Core::Model::Base::UserData& u) { SeedHomeland(u); });
        server.SetEventHandler([this, &server, userId](int32_t user, const ws_proto::Req& req) {
            if (user != userId) return;
            const std::string& event = req.sendmsgreq().event();
            std::lock_guard lock(mutex);
            if (event == "report.enter.main.scene") {
                request::ReportEnterMainSceneReq body;
                body.ParseFromString(req.sendmsgreq().data());
                reports.push_back(event);
                entered.emplace_back(body.landtype(), body.landid());
            } else if (event == "report.leave.main.scene") {
                reports.push_back(event);
            } else if (event == "element.operate.batch.v2") {
                request::ElementOperateBatchReq batch;
                if (!batch.ParseFromString(req.sendmsgreq().data())) return;
                ++batches;
                for (const auto& r : batch.batchlist()) {
                    if (r.landid() != kLand) continue;
                    behaviours.push_back(r.behavior());
                    response::ElementOperateResp resp;
                    resp.set_behavior(r.behavior());
                    resp.set_landid(kLand);
                    resp.set_operatefromid(r.operatefromid());
                    std::set<int32_t> ids;
                    for (const auto& [id, info] : r.operatemap()) ids.insert(id);
                    for (int32_t id : ids) resp.add_resplist()->set_id(id);
                    server.Push(user, "element.operate.batch.v2", resp.SerializeAsString());
                }
            }
        });
    }
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex);
        return reports;
    }
    std::vector<int32_t> Behaviours() {
        std::lock_guard lock(mutex);
        return behaviours;
    }
};

class PlayableLoopTest : public HomelandLinkTest {
protected:
    void SetUp() override {
        sandbox_link::StartNetwork();
        side.Serve(server, 5);  // before the user's record is made
        server.SetServerTime(kNow);
        Link(5);
        router.Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData& m) {
            response::ElementOperateResp resp;
            if (!resp.ParseFromString(m.data())) return;
            acks.push_back(resp.behavior());
            if (game) game->HandleOperateResp(resp);
        });
    }
    // Releasing "Movement" sends what waits.
    void Flush() {
        stick->DriverPress({0, 1});
        stick->DriverRelease();
    }
    size_t Acked(public_::ElementOperate b) const { return std::count(acks.begin(), acks.end(), b); }

    HomelandServerSide side;
    std::vector<int32_t> acks;
};

TEST_P(PlayableLoopTest, EnterUpgradeBuildSowHarvestAndLeave) {
    channel.Connect(LoginHelper::GetLoginUserInfo());
    ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    // The server's "game.land.config" names no segment for land 1001: the packaged tables stand in.
    InstallLandTables();
    ASSERT_EQ(LandRegistry::CurrentLandId(2), kLand);

    Enter();
    ASSERT_TRUE(Pump([&] { return !side.Reports().empty(); }));
    EXPECT_EQ(side.Reports(), (std::vector<std::string>{"report.enter.main.scene"}));
    EXPECT_EQ(side.entered.front(), (std::pair<int32_t, int32_t>{2, kLand}));
    // Every configured element with a template stands where placed.
    for (const auto& [id, profile] : Land().ElementProfiles) {
        EleEntity* view = View<EleEntity>(id);
        if (!profile->attr->modelId || !View<EleEntity>(id)) continue;
        const auto& w = profile->basic->worldPos;
        const engine::Vector3 p = view->GetTransform()->Position();
        EXPECT_NEAR(p.x, w[0] * 0.5f, 1e-4) << id;
        EXPECT_NEAR(p.z, w[2] * 0.5f, 1e-4) << id;
    }

    // The steps as a script makes them.
    const HomelandSteps::Advance advance = [this](float s) { Seconds(s); };
    auto* home = View<BuildingMainHome>(kHome);
    EXPECT_EQ(HomelandSteps::Upgrade(*game, kHome, advance), "upgrade 107: sent ElementOperateUpgrade(107)");
    EXPECT_EQ(Held(201), 200 - 80);
    EXPECT_GT(home->Data.basic->levelStage->endTime.Value(), 0);  // the upgrade timer runs

    auto* site = View<BuildingEntity>(kSite);
    EXPECT_EQ(HomelandSteps::VisitSite(*game, kSite, advance), "site 207: sent ElementOperateUpgrade(207)");
    EXPECT_EQ(Held(201), 200 - 80 - 15);
    EXPECT_GT(site->Data.basic->levelStage->endTime.Value(), 0);  // paid in full: the timer runs

    auto* field = View<FarmGroupEntity>(kField);
    auto* sector = player->GetGameObject()->AddComponent<Detector>();
    sector->sectorRadius = 100;
    sector->sectorAngle = 360;
    EXPECT_EQ(HomelandSteps::Harvest(*game, kField, advance), "harvest 602: nothing ripe");
    EXPECT_EQ(HomelandSteps::Plant(*game, kField, 2, advance), "plant 602: sent ElementOperateCrafting(602)");
    ASSERT_EQ(field->Stage(), 2);
    const auto slot = Land().Data->craftingQueueMap.Item(kField)->slotQueue.Item(0);
    ASSERT_EQ(slot->state.Value(), 1);
    // The growth's timer runs on the game clock: frames of 10 s until it is due.
    const int64_t growth = slot->endTs - TimeKit::GetServerTime();
    for (int i = 0; i < 200 && slot->state.Value() != 2; ++i) frames->Tick(10.0f);
    ASSERT_EQ(slot->state.Value(), 2) << "the growth of " << growth << " s did not finish on the clock";
    EXPECT_EQ(field->CountCells(3), 16);
    const std::string harvest = HomelandSteps::Harvest(*game, kField, advance);
    EXPECT_EQ(harvest.rfind("harvest 602: sent ElementOperateClaimCrafting(602)", 0), 0u) << harvest;
    EXPECT_NE(harvest.find("ElementOperateCraftingClaimAll"), std::string::npos) << harvest;
    EXPECT_EQ(field->Stage(), 1);

    EXPECT_EQ(HomelandSteps::HarvestProducer(*game, kProducer), "producer 502: sent ElementOperateCropUpdate(502)");

    Flush();
    ASSERT_TRUE(Pump([&] { return Acked(public_::ElementOperateCropUpdate) >= 1; })) << acks.size();
    const auto seen = side.Behaviours();
    auto count = [&](public_::ElementOperate b) { return std::count(seen.begin(), seen.end(), b); };
    EXPECT_EQ(count(public_::ElementOperateUpgrade), 2);
    EXPECT_EQ(count(public_::ElementOperateCrafting), 1);
    EXPECT_EQ(count(public_::ElementOperateClaimCrafting), 16);
    EXPECT_EQ(count(public_::ElementOperateCraftingClaimAll), 1);
    EXPECT_EQ(count(public_::ElementOperateCropUpdate), 1);
    EXPECT_EQ(acks.size(), seen.size());

    const int savedBefore = saves;
    game->Exit();
    ASSERT_TRUE(Pump([&] { return side.Reports().size() == 2; }));
    EXPECT_EQ(side.Reports().back(), "report.leave.main.scene");
    EXPECT_GT(saves, savedBefore);
}

INSTANTIATE_TEST_SUITE_P(Transports, PlayableLoopTest, ::testing::Values("ws", "kcp"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace homeland_views_test
