// The arena battle's logic on the sandbox server's field: athletes, scoring, the land, the
// start and finish round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "data/observables/ObservableDictionary.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/render/RecordedEffects.h"
#include "game/kit/ui/TipManager.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ArenaLandBuilder.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/arena/ArenaScoreKeeper.h"
#include "game/app/ConfigTables.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/PushRouter.h"
#include "game/app/RequestSender.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/activities/ActivityBpUtils.h"
#include "model/Resource.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/ArenaServer.h"
#include "tests/game/activities/ActivityFixture.h"
#include "ui/dialogs/DialogUtil.h"

using sandbox::game::ArenaServer;

namespace {

// Builds a start reply for opponent 901 by asking a sandbox server that lives for this call alone,
// so each caller gets its own field and nothing carries over to the fixture's server. The helper
// returns a value, which rules out gtest's ASSERT macros here; a reply that does not parse is
// recorded by EXPECT_TRUE and the caller still receives the message. An answer without messages
// makes at(0) throw.
response::ArenaBattleStartResp Field() {
    ArenaServer server;
    request::ArenaBattleStartReq req;
    req.set_otherid("901");
    auto out = server.Handle("op", "arena.battle.start", req.SerializeAsString());
    response::ArenaBattleStartResp resp;
    EXPECT_TRUE(resp.ParseFromString(out.messages.at(0).data()));
    return resp;
}

// Packs a harvest by one operator into a single detail. A product key joins id and type as id *
// 100 + type, so 1101 becomes id 11 with type 1, and 1301 becomes id 13 with type 1. A key listed
// twice gives two product entries, which the scoring tests count separately.
response::ElementOperateResp Operation(int32_t from, std::initializer_list<int32_t> productKeys) {
    response::ElementOperateResp resp;
    resp.set_operatefromid(from);
    auto* detail = resp.add_resplist();
    for (int32_t key : productKeys) {
        auto* item = detail->add_products();
        item->set_id(key / 100);
        item->set_type(key % 100);
        item->set_count(7);  // counts do not score
    }
    return resp;
}

// The sandbox's field has two athletes on side 0 and three on side 1. Their keys run on across the
// sides in steps of 100 from 105, so the first rival has 305. Priorities interleave instead: the
// nth athlete gets 2n - 1 on side 0 and 2n on side 1, which is why 205 has 3 and 305 has 2.
TEST(ArenaNpcRosterTest, KeysPrioritiesAndStartPositions) {
    auto resp = Field();
    ArenaNpcRoster roster;
    roster.Init(resp);
    struct Case {
        int32_t key, side, athlete, priority;
    } cases[] = {{105, 0, 7, 1}, {205, 0, 8, 3}, {305, 1, 1, 2}, {405, 1, 2, 4}, {505, 1, 3, 6}};
    ASSERT_EQ(roster.Npcs().Count(), 5);
    for (const auto& c : cases) {
        const auto* npc = roster.Npcs().Find(c.key);
        ASSERT_TRUE(npc) << c.key;
        EXPECT_EQ(npc->Side, c.side);
        EXPECT_EQ(npc->AvoidancePriority, c.priority) << c.key;
        EXPECT_EQ(roster.Athletes().Find(c.key)->Id, c.athlete);
        EXPECT_FALSE(npc->BehaviourEnabled);
    }
    EXPECT_FLOAT_EQ(roster.Npcs().Find(305)->Position.z, 10.f);
    EXPECT_FLOAT_EQ(roster.Npcs().Find(305)->Yaw, 180.f);
    // EnableAll sets the flag and starts the tree; StopAll ends both the tree and the current
    // action. Key 505 is the last of the roster, so an update that stopped one athlete short would
    // show here.
    roster.EnableAll();
    EXPECT_TRUE(roster.Npcs().Find(505)->BehaviourEnabled);
    EXPECT_TRUE(roster.Npcs().Find(505)->Behaviour->running);
    roster.StopAll();
    EXPECT_FALSE(roster.Npcs().Find(505)->Acting);
    EXPECT_FALSE(roster.Npcs().Find(505)->Behaviour->running);
    // Only the athletes' own keys have a side: other operators, keys between athletes, keys past
    // the roster and keys whose offset wraps below the first athlete have none.
    struct KeyCase {
        // An athlete's key lies a multiple of 100, zero included, above 105 and within the roster.
        // 155 is 50 above and falls between two athletes; 605 is 500 above, index 5, one past the
        // last of five; 5, -95 and -195 are multiples of 100 away but below the first. The 32-bit
        // limits matter because subtracting 105 from INT32_MIN leaves the 32-bit range.
        int32_t key, side;
    } keys[] = {{1, -1},   {5, -1},   {104, -1}, {105, 0},      {106, -1},        {155, -1},       {505, 1},
                {605, -1}, {-95, -1}, {-195, -1}, {INT32_MIN, -1}, {INT32_MIN + 5, -1}, {INT32_MAX, -1}};
    for (const auto& k : keys) EXPECT_EQ(roster.SideOf(k.key), k.side) << k.key;
    // Labels: the scoring athlete's changes; a wrong side or an unknown key changes none.
    roster.OnScoreChange(0, 105, 7);
    // Athlete 205 is on side 0, so a change announced for side 1 is dropped although the key
    // exists. 9905 has the form of an athlete's key but no athlete, and asking for its shown score
    // gives 0.
    roster.OnScoreChange(1, 205, 9);
    roster.OnScoreChange(0, 9905, 9);
    EXPECT_EQ(roster.ShownScore(105), 7);
    EXPECT_EQ(roster.ShownScore(205), 0);
    EXPECT_EQ(roster.ShownScore(9905), 0);
    // Each athlete is a character with its behaviour tree, off until the battle begins.
    ASSERT_TRUE(roster.Npcs().Find(305)->Character);
    EXPECT_EQ(roster.Npcs().Find(305)->Character->GetTransform()->Position(), roster.Npcs().Find(305)->Position);
    EXPECT_EQ(roster.Npcs().Find(305)->Behaviour->externalBehaviour, "ArenaNpcBehavior");
    EXPECT_EQ(roster.Npcs().Find(305)->Character->GetComponent<engine::Outline>()->profile, "highlight_red");
    EXPECT_EQ(roster.Npcs().Find(105)->Character->GetComponent<engine::Outline>()->profile, "highlight_blue");
    // Release takes the characters away but keeps the Npcs and Athletes entries, so the pointers
    // returned by Find can still be followed on the next two lines.
    roster.Release();
    EXPECT_FALSE(roster.Npcs().Find(305)->Character);
    EXPECT_TRUE(roster.Athletes().Find(305));  // the lookups stay

    // The character is the role's model followed by "_npc"; a role without a model takes the
    // placeholder model's.
    const auto savedRes = ConfigTables::Res;
    // The resource tables are shared static state, so the bundle with a single model is swapped in
    // for this part and the saved one put back afterwards. The checks in between are EXPECTs,
    // which do not return early, so a failed one still reaches the restoring line.
    ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
    auto cow = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
    cow->modelPrefab = "model_cow";
    ConfigTables::Res->assetsModel.Set(1007, cow);
    response::ArenaBattleStartResp models;
    // Model 1007 has the table entry set above and 1008 has none, so one roster covers both the
    // model's own key and the placeholder.
    models.mutable_self()->add_athletelist()->set_modelid(1007);
    models.mutable_self()->add_athletelist()->set_modelid(1008);
    ArenaNpcRoster modelled;
    modelled.Init(models);
    EXPECT_EQ(modelled.Npcs().Find(105)->ModelKey, "model_cow_npc");
    EXPECT_EQ(modelled.Npcs().Find(205)->ModelKey, "model_quest_npc");
    modelled.Release();
    ConfigTables::Res = savedRes;

    // 51 athletes on one side wrap the priorities; athletes past the start positions stand at the origin.
    response::ArenaBattleStartResp many;
    for (int i = 0; i < 51; ++i) many.mutable_self()->add_athletelist()->set_id(i + 1);
    // The capture has to exist before Init, because the warning about missing start positions is
    // logged while the roster is being filled.
    engine::LogCapture capture;
    ArenaNpcRoster big;
    big.Init(many);
    // By 2n - 1 the 50th athlete gets 99 and the 51st would get 101, which wraps to 1. Both sides
    // of the wrap are checked.
    EXPECT_EQ(big.Npcs().Find(ArenaNpcRoster::ElementIdOf(5, 50))->AvoidancePriority, 99);
    EXPECT_EQ(big.Npcs().Find(ArenaNpcRoster::ElementIdOf(5, 51))->AvoidancePriority, 1);
    EXPECT_FLOAT_EQ(big.Npcs().Find(105)->Position.x, 0.f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "stands at the origin"));
}

TEST(ArenaScoreKeeperTest, ProductsScoreOncePerEntryForAthletesOnly) {
    auto resp = Field();
    ArenaNpcRoster roster;
    roster.Init(resp);
    auto land = std::make_shared<ArenaLandData>();
    ArenaScoreKeeper keeper;
    // The keeper takes the roster by address to learn which side an operator is on, and writes the
    // shown scores into the shared land data. The roster is declared before the keeper, so it is
    // destroyed after it.
    keeper.Init(resp, land, &roster);
    std::vector<ArenaScoreKeeper::ScoreChange> changes;
    keeper.ScoreChanged.Add([&](const ArenaScoreKeeper::ScoreChange& c) { changes.push_back(c); });

    keeper.OnAfterOperate(Operation(105, {1101, 1101, 1301}));  // 1 + 1 + 3
    keeper.OnAfterOperate(Operation(1, {1301}));                // the player's own character
    keeper.OnAfterOperate(Operation(305, {9999}));              // no score entry: 0, still announced
    keeper.OnAfterOperate(Operation(205, {1201}));
    // Four operations give three changes, since operator 1 has no side and raises nothing. Side 0
    // then goes 5, 5, 7: athlete 105 brings 1 + 1 + 3, and athlete 205 adds 2. The second change
    // belongs to side 1, whose score stays 0.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].Team, 0);
    EXPECT_EQ(changes[0].NpcId, 105);
    EXPECT_EQ(changes[0].NpcScore, 5);
    EXPECT_EQ(changes[1].Team, 1);
    EXPECT_EQ(changes[1].TeamScore, 0);
    EXPECT_EQ(changes[2].TeamScore, 7);
    EXPECT_EQ(changes[2].NpcScore, 2);
    EXPECT_EQ(changes[2].TotalScore, 7);
    EXPECT_EQ(land->SideScores->GetValueOrDefault(0, -1), 7);
    EXPECT_EQ(land->SideScores->GetValueOrDefault(1, -1), 0);
    EXPECT_EQ(land->NpcScores->GetValueOrDefault(305, -1), 0);
    EXPECT_FALSE(land->NpcScores->ContainsKey(1));

    // Huge rules saturate instead of wrapping.
    (*resp.mutable_calcrule()->mutable_itemscore())[1101].set_score(std::numeric_limits<int32_t>::max());
    // A second Init takes the changed rule and starts the totals again; the 7 points from above
    // would otherwise show in the exact sum below.
    keeper.Init(resp, land, &roster);
    // Three operations with two entries each add the largest 32-bit value six times. The 64-bit
    // side total holds that sum, while the number in the land data stops at one such value.
    for (int i = 0; i < 3; ++i) keeper.OnAfterOperate(Operation(105, {1101, 1101}));
    EXPECT_EQ(keeper.SideTotal(0), 6LL * std::numeric_limits<int32_t>::max());
    EXPECT_EQ(land->SideScores->GetValueOrDefault(0, 0), std::numeric_limits<int32_t>::max());
    keeper.Release();
    EXPECT_EQ(land->SideScores->Count(), 0);
}

// The shown numbers are the 64-bit totals clamped to 32 bits, each on its own, at both ends and
// just inside them; the totals themselves keep counting.
TEST(ArenaScoreKeeperTest, ShownScoresClampEachTotalTo32Bits) {
    // The limits are held as 64-bit values so that sums such as kMax + 3 * kMin are worked out
    // without overflowing.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    auto resp = Field();
    auto& rule = *resp.mutable_calcrule()->mutable_itemscore();
    rule.clear();
    rule[1101].set_score(int32_t(kMax));
    rule[1201].set_score(int32_t(kMin));
    rule[1301].set_score(1);
    rule[1401].set_score(-1);
    rule[1501].set_score(int32_t(kMin + 1));
    ArenaNpcRoster roster;
    roster.Init(resp);
    auto land = std::make_shared<ArenaLandData>();
    ArenaScoreKeeper keeper;
    keeper.Init(resp, land, &roster);
    ArenaScoreKeeper::ScoreChange last;
    keeper.ScoreChanged.Add([&](const ArenaScoreKeeper::ScoreChange& c) { last = c; });
    // The steps build on one another, so their order is part of the test. After step 3 side 0
    // really stands at kMax + 1; step 4 brings side 1 to -1, and the sum is exactly kMax. Had side
    // 0 kept its clamped value, the sum would be kMax - 1. The last step does the same for athlete
    // 105, whose true kMax + 1 drops to kMax.
    struct Step {
        int32_t npc;
        std::initializer_list<int32_t> products;
        int64_t team, npcTotal, total;  // the shown values
    } steps[] = {
        {105, {1101}, kMax, kMax, kMax},              // at the top, not past it
        {305, {1301}, 1, 1, kMax},                    // the sum of both sides past it
        {105, {1301}, kMax, kMax, kMax},              // a side and an athlete past it
        {305, {1401, 1401}, -1, -1, kMax},            // both sides together back at the top
        {205, {1201, 1201, 1201}, kMin, kMin, kMin},  // an athlete and a side below the bottom
        {405, {1501}, kMin, kMin + 1, kMin},          // a side exactly at the bottom
        {105, {1401}, kMin, kMax, kMin},
    };
    for (const auto& s : steps) {
        keeper.OnAfterOperate(Operation(s.npc, s.products));
        SCOPED_TRACE(s.npc);
        EXPECT_EQ(last.TeamScore, s.team);
        EXPECT_EQ(last.NpcScore, s.npcTotal);
        EXPECT_EQ(last.TotalScore, s.total);
    }
    // Side 0 received kMax, 1, three times kMin and -1, and the 1 and -1 cancel. Side 1 received
    // 1, -2 and kMin + 1, which is kMin.
    EXPECT_EQ(keeper.SideTotal(0), kMax + 3 * kMin);
    EXPECT_EQ(keeper.SideTotal(1), kMin);
    EXPECT_EQ(keeper.NpcTotal(205), 3 * kMin);
    EXPECT_EQ(land->NpcScores->GetValueOrDefault(205, 0), kMin);
}

// A rule's lookup by item key, for close keys (a table), keys far apart and many keys far apart:
// the keys at either end, the keys just beside them, and keys no 32-bit id can make.
TEST(ArenaScoreKeeperTest, ItemScoresAreFoundForEveryShapeOfRule) {
    struct Case {
        const char* rule;
        std::vector<std::pair<int32_t, int32_t>> scores;
    };
    std::vector<Case> cases = {
        {"close keys", {{1101, 1}, {1201, 2}, {1301, 3}}},
        {"far apart", {{-500, 4}, {1101, 1}, {900001, 9}}},
        {"many far apart", {}},
    };
    // Fills the third rule with twenty keys 5000 apart, from -30000 to 65000, scoring 1 to 20. The
    // scores differ, so a lookup that lands on a neighbouring entry is noticed.
    for (int32_t i = 0; i < 20; ++i) cases[2].scores.push_back({i * 5000 - 30000, i + 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        response::ArenaBattleStartResp resp;
        for (const auto& [key, score] : c.scores) (*resp.mutable_calcrule()->mutable_itemscore())[key].set_score(score);
        ArenaScoreKeeper keeper;
        // Looking up item scores needs neither land data nor a roster, so both may be null at
        // Init.
        keeper.Init(resp, nullptr, nullptr);
        for (const auto& [key, score] : c.scores) {
            EXPECT_EQ(keeper.ItemScore(key), score) << key;
            // A key next to a listed one has to score 0 unless the rule lists that key too; the
            // search keeps the check valid if adjacent keys are added to a case.
            bool taken = false;
            for (const auto& [other, s] : c.scores) taken |= other == key - 1;
            if (!taken) { EXPECT_EQ(keeper.ItemScore(key - 1), 0) << key - 1; }
            taken = false;
            for (const auto& [other, s] : c.scores) taken |= other == key + 1;
            if (!taken) { EXPECT_EQ(keeper.ItemScore(key + 1), 0) << key + 1; }
        }
        // These ids do not fit in 32 bits. 1101 + 2^32 is the telling one: cut to 32 bits it
        // becomes 1101, which scores 1 in the first two rules, so the range must be checked before
        // narrowing.
        for (int64_t foreign : {int64_t(INT32_MIN) - 1, int64_t(INT32_MAX) + 1101, std::numeric_limits<int64_t>::min(),
                                std::numeric_limits<int64_t>::max(), int64_t(1101) + (int64_t(1) << 32)})
            EXPECT_EQ(keeper.ItemScore(foreign), 0) << foreign;
    }
}

TEST(ArenaLandBuilderTest, TheServersFieldBecomesOneRegionOfProfiles) {
    auto resp = std::make_shared<response::ArenaBattleStartResp>(Field());
    (*resp->mutable_mapdata()->mutable_landinfov2()->mutable_elementinfomap())[9].set_attrid(777);
    // Attribute 200 exists but has no product information, and element 10 refers to it; element 9
    // refers to 777, which has no attribute entry. The two cases differ in what is null: the
    // product for element 10, the whole attr for element 9.
    auto& bare = (*resp->mutable_mapdata()->mutable_eleattrmap())[200];
    bare.set_attrid(200);
    (*resp->mutable_mapdata()->mutable_landinfov2()->mutable_elementinfomap())[10].set_attrid(200);
    auto land = ArenaLandBuilder(resp, {}).BuildLandData();
    // Elements 9 and 10 keep their profiles although data is missing, and together with the six
    // from the server they make 8. Code that reads a profile must therefore check attr, and then
    // product.
    EXPECT_EQ(land->ElementProfiles.Count(), 8);
    const auto& crop = *land->ElementProfiles.Get(1);
    ASSERT_TRUE(crop.attr && crop.attr->product);
    EXPECT_EQ(crop.attr->eleType, 2);
    EXPECT_EQ(crop.attr->product->productMinCnt, 3);
    EXPECT_EQ(crop.attr->product->productMaxCnt, 3);
    ASSERT_TRUE(crop.attr->level);
    EXPECT_EQ(crop.attr->level->levelV2.at(0)->lv, 1);
    EXPECT_EQ(crop.basic->tileId, 1);
    EXPECT_EQ(land->Data->elementMap.Get(1)->tileId, 0);
    EXPECT_EQ(land->ElementProfiles.Get(9)->attr, nullptr);       // unknown attribute: no attributes
    EXPECT_EQ(land->ElementProfiles.Get(10)->attr->product, nullptr);  // no productInfo: no product part
    ASSERT_EQ(land->Regions.Count(), 1);
    EXPECT_EQ(land->Regions.Get(0)->themeId, 1);
    EXPECT_FLOAT_EQ(land->ScaleFactor, 1.f);
    ASSERT_TRUE(land->Environment);
    EXPECT_TRUE(land->SideScores && land->NpcScores);

    struct Case {
        const char* name;
        void (*spoil)(response::ArenaBattleStartResp&);
    } cases[] = {
        {"nan scale", [](response::ArenaBattleStartResp& r) { r.mutable_mapdata()->set_scalefactor(NAN); }},
        {"zero scale", [](response::ArenaBattleStartResp& r) { r.mutable_mapdata()->set_scalefactor(0); }},
        {"element", [](response::ArenaBattleStartResp& r) {
             (*r.mutable_mapdata()->mutable_landinfov2()->mutable_elementinfomap())[1].set_worldpos(0, INFINITY);
         }},
        {"start position", [](response::ArenaBattleStartResp& r) { r.mutable_other()->mutable_initposlist(0)->set_worldpos(2, NAN); }},
    };
    // The field passes even with elements 9 and 10 in it, so an incomplete element does not make
    // it unplayable. The reason argument may be left out, as here.
    EXPECT_TRUE(ArenaLandBuilder::IsPlayable(*resp));
    for (const auto& c : cases) {
        // Each case spoils a fresh copy, so a rejection comes from that one value and not from an
        // earlier case. The values spoiled are the scale, an element's position and a rival's
        // start position.
        auto spoiled = *resp;
        c.spoil(spoiled);
        std::string reason;
        EXPECT_FALSE(ArenaLandBuilder::IsPlayable(spoiled, &reason)) << c.name;
        EXPECT_FALSE(reason.empty());
    }
}

class ArenaBattleServiceTest : public activity_test::ActivityTest {
protected:
    // The service, the request queue and the tips are static, so they are emptied before each
    // test. The land data is published through HomelandContext and also kept in the fixture;
    // scores a test writes to land are the ones the finish request reads.
    void SetUp() override {
        ActivityTest::SetUp();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        ActivityMgr::HandleActivityCenterDataSync(activities.SyncPush());
        ArenaBattleService::Reset();
        RequestSender::Instance().Reset();
        TipManager::Reset();
        land = std::make_shared<ArenaLandData>();
        HomelandContext::LandDetail = land;
    }
    void TearDown() override {
        HomelandContext::LandDetail.reset();
        ArenaBattleService::ResultArrived().Clear();  // the tests' listeners capture their locals
        ArenaBattleService::Reset();
        RequestSender::Instance().Reset();
        DialogUtil::Destroy();
        ActivityTest::TearDown();
    }
    ws_proto::GeneralMsgData Deliver(const ws_proto::GeneralMsgData& m) {
        PushRouter().Dispatch(m);
        return m;
    }
    // The last request of that event, decoded.
    template <class T>
    T LastSent(const std::string& event) {
        // The loop does not stop at a match, so a later request overwrites an earlier one and the
        // last remains. With no request of that event the result is a default message, which shows
        // up as empty fields in the caller's checks.
        T body;
        for (const auto& req : RequestSender::Instance().queue())
            if (req.sendmsgreq().event() == event) body.ParseFromString(req.sendmsgreq().data());
        return body;
    }
    size_t Count(const std::string& event) {
        size_t n = 0;
        for (const auto& req : RequestSender::Instance().queue()) n += req.sendmsgreq().event() == event;
        return n;
    }
    sandbox::game::ActivityScenario activities;
    ArenaServer arena;
    std::shared_ptr<ArenaLandData> land;
};

TEST_F(ArenaBattleServiceTest, QuickPicksStartOnceAndRefusalsGoBackWithTheTip) {
    EXPECT_TRUE(ArenaBattleService::StartBattle("901"));
    // The second pick comes while the first request is unanswered; it returns false and queues
    // nothing, so the count stays at one.
    EXPECT_FALSE(ArenaBattleService::StartBattle("901"));
    EXPECT_EQ(Count("arena.battle.start"), 1u);
    EXPECT_EQ(LastSent<request::ArenaBattleStartReq>("arena.battle.start").otherid(), "901");

    ws_proto::GeneralMsgData refused;
    refused.set_event("arena.battle.start");
    refused.set_errcode(ArenaServer::kErrNoTicket);
    Deliver(refused);
    EXPECT_FALSE(ArenaBattleService::StartInFlight());
    EXPECT_EQ(ArenaBattleService::StartResp(), nullptr);
    ASSERT_EQ(TipManager::Shown.size(), 1u);

    // A field that cannot be played is a refusal too.
    TipManager::Reset();
    auto field = Field();
    field.mutable_mapdata()->set_scalefactor(NAN);
    // The start is accepted again, which shows that the refusal cleared the request in flight. The
    // reply then carries the success code 1 with a NaN scale, so the rejection comes from checking
    // the field and not from the code.
    ASSERT_TRUE(ArenaBattleService::StartBattle("901"));
    ws_proto::GeneralMsgData bad;
    bad.set_event("arena.battle.start");
    bad.set_errcode(1);
    bad.set_data(field.SerializeAsString());
    engine::LogCapture capture;
    Deliver(bad);
    EXPECT_EQ(ArenaBattleService::StartResp(), nullptr);
    EXPECT_EQ(TipManager::Shown.size(), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "scale"));
}

TEST_F(ArenaBattleServiceTest, FinishCarriesTheScoringAthletesAndTheReplyIsTakenOnce) {
    // Settled by the sandbox on its own numbers; the client only forwards the statistics.
    request::ArenaBattleStartReq start;
    start.set_otherid("902");
    auto started = arena.Handle("s1", "arena.battle.start", start.SerializeAsString());
    ArenaBattleService::SendStartRequest("902");
    Deliver(started.messages.at(0));
    ASSERT_TRUE(ArenaBattleService::StartResp());
    ArenaNpcRoster roster;
    roster.Init(*ArenaBattleService::StartResp());
    // The finish request needs the roster to turn score keys into athlete ids: 105 becomes athlete
    // 7 in the self map and 305 becomes athlete 1 in the other map. Athlete 205 has no score and
    // is not sent, hence one entry per side.
    ArenaBattleService::Roster = &roster;
    land->NpcScores->SetItem(105, 40);
    land->NpcScores->SetItem(305, 2);
    land->NpcScores->SetItem(9905, 1000);  // no athlete of that key: left out
    ArenaBattleService::SendFinishRequest(public_::ArenaFinshType_Normal);
    const auto finish = LastSent<request::ArenaBattleFinishReq>("arena.battle.finish");
    EXPECT_EQ(finish.battleid(), ArenaBattleService::StartResp()->battleid());
    EXPECT_EQ(finish.otherid(), "902");
    ASSERT_EQ(finish.self().size(), 1u);
    EXPECT_EQ(finish.self().at(7).score(), 40);
    ASSERT_EQ(finish.other().size(), 1u);
    EXPECT_EQ(finish.other().at(1).score(), 2);

    std::vector<int32_t> shown;
    ArenaBattleService::ResultArrived().Add([&](const response::ArenaFinishResp& r) { shown.push_back(r.afterscore()); });
    auto settled = arena.Handle("f1", "arena.battle.finish", finish.SerializeAsString());
    Deliver(settled.messages.at(0));
    // The server answers the repeated finish without settling again, and the client ignores the
    // second reply, so the listener runs once, one ticket is spent and the experience is counted
    // once.
    auto again = arena.Handle("f2", "arena.battle.finish", finish.SerializeAsString());  // re-sent: same reply
    Deliver(again.messages.at(0));
    EXPECT_EQ(shown, std::vector<int32_t>{25});  // 36 clamped vs 2: a win, one dialog
    EXPECT_EQ(arena.Settlements(), 1);
    EXPECT_EQ(arena.Tickets(), 4);
    EXPECT_EQ(ActivityBpUtils::GetTempGetExp("bp7"), 10);
}

TEST_F(ArenaBattleServiceTest, ExitRepliesRecordExpOnlyAndRefusedFinishesSaySo) {
    ArenaBattleService::SendStartRequest("901");
    auto field = Field();
    ws_proto::GeneralMsgData ok;
    ok.set_event("arena.battle.start");
    ok.set_errcode(1);
    ok.set_data(field.SerializeAsString());
    Deliver(ok);
    std::vector<int32_t> shown;
    ArenaBattleService::ResultArrived().Add([&](const response::ArenaFinishResp& r) { shown.push_back(r.afterscore()); });

    ArenaBattleService::SendFinishRequest(public_::ArenaFinshType_Exit);
    response::ArenaFinishResp exit;
    exit.set_finishtype(public_::ArenaFinshType_Exit);
    // Two items with the same id and type add up to 4 + 600 = 604. The third item has another id
    // and adds nothing to the experience.
    for (int64_t count : {4, 600}) {
        auto* item = exit.add_item();
        item->set_id(6);
        item->set_type(4);
        item->set_count(count);
    }
    exit.add_item()->set_id(1);
    ws_proto::GeneralMsgData reply;
    reply.set_event("game.arena.battle.finish");
    reply.set_errcode(1);
    reply.set_data(exit.SerializeAsString());
    Deliver(reply);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ActivityBpUtils::GetTempGetExp("bp7"), 604);

    ArenaBattleService::SendFinishRequest(public_::ArenaFinshType_Normal);
    ws_proto::GeneralMsgData refused;
    refused.set_event("game.arena.battle.finish");
    refused.set_errcode(ArenaServer::kErrUnknownBattle);
    // The tips are cleared just before the refusal so that the one counted afterwards belongs to
    // it.
    TipManager::Reset();
    Deliver(refused);
    EXPECT_EQ(TipManager::Shown.size(), 1u);
    EXPECT_FALSE(ArenaBattleService::FinishInFlight());
}

}  // namespace

namespace {

// An arena scene that cannot be entered: the loading closes, the failure is logged and the player
// is back as after a refusal.
TEST_F(ArenaBattleServiceTest, AFailedEntryClosesTheLoadingAndSaysSo) {
    engine::Template::Register("Dialog/PlayGameLoadingDialog",
                               [](engine::GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
    engine::LogCapture capture;
    ArenaBattleService::ShowLoading();
    ASSERT_TRUE(DialogUtil::IsDialogShowing<PlayGameLoadingDialog>());
    const auto savedClock = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        auto enter = ArenaBattleService::EnterBattle();  // no arena scene is registered
        // Entering takes frames, so the player is ticked until the task ends. 600 ticks of 1/60
        // are 10 seconds of game time, a bound that turns a task that never ends into a failed
        // check instead of a hang.
        for (int i = 0; i < 600 && !enter.IsCompleted(); ++i) player.Tick(1.f / 60);
        ASSERT_TRUE(enter.IsCompleted());
    }
    engine::Time::SetClock(savedClock);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<PlayGameLoadingDialog>());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "entering the arena scene failed"));
    ASSERT_EQ(TipManager::Shown.size(), 1u);
    EXPECT_EQ(TipManager::Shown.back(), engine::Localization::Get("label_bad_network"));
}

// An entry its world's end cuts short ends canceled with it: nothing failed, so no tip and no
// failure line.
TEST_F(ArenaBattleServiceTest, AnEntryTheWorldsEndCutsShortTellsNothing) {
    engine::LogCapture capture;
    const auto savedClock = engine::Time::ClockPtr();
    // The task is declared outside the player's block because its state is read after the player,
    // and the world with it, has been destroyed.
    engine::Task<void> enter;
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        enter = ArenaBattleService::EnterBattle();
        ASSERT_FALSE(enter.IsCompleted()) << "the scene loads over frames";
    }
    engine::Time::SetClock(savedClock);
    EXPECT_TRUE(enter.IsCanceled());
    EXPECT_TRUE(TipManager::Shown.empty());
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "entering the arena scene failed"));
}

// A return to the land its world's end cuts short ends canceled: logged as a cancellation, not a
// failure, with the loading closed and a later quit free to run.
TEST_F(ArenaBattleServiceTest, AReturnTheWorldsEndCutsShortIsNoFailure) {
    engine::Template::Register("Dialog/PlayGameLoadingDialog",
                               [](engine::GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
    engine::LogCapture capture;
    const auto savedClock = engine::Time::ClockPtr();
    engine::Task<void> exit;
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        exit = ArenaBattleService::ExitBattle();
        ASSERT_FALSE(exit.IsCompleted()) << "the land loads over frames";
    }
    engine::Time::SetClock(savedClock);
    EXPECT_TRUE(exit.IsCanceled());
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "returning to the land failed"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "returning to the land canceled"));
    EXPECT_FALSE(DialogUtil::IsDialogShowing<PlayGameLoadingDialog>());
    {
        // The first player is gone, so the new quit needs a world of its own. It is run to its end
        // to leave no quit pending when this player is destroyed.
        engine::Player player(std::make_shared<engine::ManualClock>());
        auto again = ArenaBattleService::ExitBattle();
        EXPECT_FALSE(again.IsCompleted()) << "the canceled return left no quit running";
        for (int i = 0; i < 600 && !again.IsCompleted(); ++i) player.Tick(1.f / 60);
    }
    engine::Time::SetClock(savedClock);
}

// A quit while one is returning to the land does nothing; the first ends with the loading closed.
TEST_F(ArenaBattleServiceTest, ASecondQuitWhileOneRunsDoesNothing) {
    engine::Template::Register("Dialog/PlayGameLoadingDialog",
                               [](engine::GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
    engine::LogCapture capture;  // no land scene is registered: the return fails over frames
    const auto savedClock = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        auto first = ArenaBattleService::ExitBattle();
        ASSERT_FALSE(first.IsCompleted()) << "the land loads over frames";
        // The second call gives back a task that is already complete, while the first goes on over
        // the following ticks and ends by itself.
        auto second = ArenaBattleService::ExitBattle();
        EXPECT_TRUE(second.IsCompleted()) << "the second quit returns at once";
        for (int i = 0; i < 600 && !first.IsCompleted(); ++i) player.Tick(1.f / 60);
        ASSERT_TRUE(first.IsCompleted());
        EXPECT_FALSE(DialogUtil::IsDialogShowing<PlayGameLoadingDialog>());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "returning to the land failed"));
        auto third = ArenaBattleService::ExitBattle();
        EXPECT_FALSE(third.IsCompleted()) << "once back, a new quit runs again";
        for (int i = 0; i < 600 && !third.IsCompleted(); ++i) player.Tick(1.f / 60);
    }
    engine::Time::SetClock(savedClock);
}

}  // namespace
