// The summoned storm on the survival fixture land: what it targets and harvests for the player,
// its views (appear, move, attack, projectile) and the manager that mirrors the land's active list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ModelAliases.h"
#include "game/homeland/SummonedHarvest.h"
#include "game/kit/AudioController.h"
#include "game/kit/EffectPool.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/ui/CropEntity.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "game/survival/SummonedBaseEntity.h"
#include "game/survival/SummonedTasks.h"
#include "game/survival/ui/SummonedViewManager.h"
#include "game/survival/ui/SummonedViews.h"
#include "model/RoleBird.h"
#include "model/Shop.h"
#include "sandbox/game/SurvivalScenario.h"

using namespace survivaltest;
using engine::Vector3;
using sandbox::SurvivalScenario;

namespace {

// Keeps a copy of each submitted request, with its order list at the same index, so a test can
// read back what a harvest sends. Tests clear the requests before the step they want to look at.
class RecordingDispatcher : public ElementOperateDispatcher {
public:
    void Submit(const request::ElementOperateReq& req, const std::vector<int32_t>& order) override {
        requests.push_back(req);
        orders.push_back(order);
    }
    std::vector<request::ElementOperateReq> requests;
    std::vector<std::vector<int32_t>> orders;
};

constexpr int32_t kPlayerId = 106;
constexpr int32_t kPond = 500;

// Enters the game on the scenario land with a player at (8, 0, 1), ripe plots and a recording
// dispatcher. The expected positions and ids in the tests below rest on this layout.
class SummonedStormTest : public SceneTest {
protected:
    void SetUp() override {
        SurvivalAssets::RegisterTemplates();
        fixture = SurvivalScenario::Build();
        // The map, the fill callback and the emptied land pool have to be in place before Enter,
        // since the land it leaves in HomelandContext::LandDetail is changed right after.
        game->mapEntity = fixture;
        game->mapCreator->map = fixture;
        game->fill = [](LandDetail& l) { SurvivalScenario::FillLand(l); };
        if (auto* pool = LandRegistry::LocalLandPool()) pool->detailMap.Clear();
        game->Enter();
        auto& land = *HomelandContext::LandDetail;
        // Tiles 1-2-3 over 4-5-6, each linked to its side neighbours; the plots on tile 2, the
        // tree on tile 3.
        const std::map<int32_t, std::vector<int32_t>> near{{1, {2, 4}}, {2, {1, 3, 5}}, {3, {2, 6}},
                                                          {4, {1, 5}},  {5, {2, 4, 6}}, {6, {3, 5}}};
        for (const auto& [tile, ids] : near) land.TileProfiles[tile]->basic->nearIds = ids;
        for (int32_t id : SurvivalScenario::Plots()) land.ElementsByTile[2].Add(id);
        land.ElementsByTile[3].Add(SurvivalScenario::kTree);
        // The player's own element: its storage takes the harvest.
        auto self = std::make_shared<homeland_model::ElementInfoProfile>();
        self->basic->id = kPlayerId;
        self->attr->eleType = static_cast<int32_t>(public_::ElementTypePlayer);
        land.ElementProfiles[kPlayerId] = self;
        // Installed only after Enter, so the recorder holds nothing from entering the game.
        recorder = std::make_shared<RecordingDispatcher>();
        HomelandContext::Dispatcher = recorder;
        MakePlayer({8, 0, 1});
        Ripen();
    }
    // The navigation mesh is shared static state, so it is cleared to keep one test's mesh out of
    // the next.
    void TearDown() override { engine::NavMesh::Clear(); }

    // The object stays inactive while the model, the animator and the id are added, so the
    // character becomes active with all its parts present. Init and the registration with the role
    // manager follow.
    CharacterPlayer* MakePlayer(Vector3 at) {
        auto* go = engine::GameObject::Create("Player");
        go->SetActive(false);
        go->GetTransform()->SetPosition(at);
        auto* model = engine::GameObject::Create("Model", go->GetTransform());
        model->AddComponent<engine::Animator>()->SetController(SurvivalAssets::CharacterController());
        model->AddComponent<CharacterAnim>();
        auto* p = go->AddComponent<CharacterPlayer>();
        p->id = kPlayerId;
        go->SetActive(true);
        p->Init();
        game->roleManager->player = p;
        playerCharacter = p;
        return p;
    }
    // Every plot and its field in the harvest stage, nothing taken.
    static void Ripen(int32_t groupStage = 3) {
        // A plot can be harvested only when its own stage agrees with the stage of its field's
        // group. Both are set to 3 by default; passing another groupStage, such as 1, makes them
        // differ while the plots stay at 3.
        auto products = HomelandContext::LandDetail->LocalData->eleProduct;
        products->productGroupMap.At(SurvivalScenario::kFieldGroup)->stage.SetValue(groupStage);
        for (int32_t id : SurvivalScenario::Plots()) {
            std::shared_ptr<homeland_model::ProductStageData> d;
            ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(id, d) && d);
            d->stage.SetValue(3);
        }
    }
    // Makes the storage full by lowering its capacity to 0 instead of adding stock, so the amounts
    // held by the land stay as they were.
    static void FillStorage() {
        auto& land = *HomelandContext::LandDetail;
        land.OperationRule = std::make_shared<homeland_model::MapOperationRule>();
        land.OperationRule->resLimitType = 1;
        land.OperationRule->filterItem.Add(11);
        land.Data->maxCapacity.SetValue(0);
    }
    // A pond right beside the plots, on their tile, with the plots' product record.
    void AddPond(Vector3 at) {
        auto* go = engine::GameObject::Create("Pond");
        go->GetTransform()->SetPosition(at);
        auto* pond = go->AddComponent<CropFishPondEntity>();
        pond->id = kPond;
        auto& land = *HomelandContext::LandDetail;
        SurvivalScenario::SetElementGroup(land, kPond, 0, 10);
        SurvivalScenario::SetElementData(land, kPond);
        auto& stages = land.LocalData->eleProduct->productMap;
        // Reusing the record of plot 300 makes the pond as ripe as the plots, so when the search
        // passes over it the reason is its kind and not its stage.
        stages.SetItem(kPond, stages.At(300));
        HomelandContext::MapData->Elements().Set(kPond, engine::Ref<EleEntity>(pond));
        land.ElementsByTile[2].Add(kPond);
    }
    // Sorted so that the comparison does not depend on the iteration order of the request's map.
    static std::vector<int32_t> Ids(const request::ElementOperateReq& r) {
        std::vector<int32_t> ids;
        for (const auto& [id, info] : r.operatemap()) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Turns a failed search into id 0, which no crop in these tests has.
    static int32_t Nearest(Vector3 at, float radius) {
        EleEntity* e = nullptr;
        return SummonedHarvest::TryFindNearestCrop(at, radius, e) ? e->id : 0;
    }
    static EleEntity* Element(int32_t id) { return HomelandContext::MapData->Elements().At(id).Get(); }

    MapEntity* fixture = nullptr;
    std::shared_ptr<RecordingDispatcher> recorder;
    CharacterPlayer* playerCharacter = nullptr;
};

// Plot 301 stands at (8, 0, 2.6), 0.1 from the first search point, so a radius of 10 finds it and
// 0.01 does not. From x = 7.5 plots 300 and 301 are equally far and 300 wins.
TEST_F(SummonedStormTest, NearestHarvestableCrop) {
    EXPECT_EQ(Nearest({8.1f, 0, 2.6f}, 10), 301);
    EXPECT_EQ(Nearest({7.5f, 0, 2.6f}, 10), 300);  // a tie keeps the first in walking order
    EXPECT_EQ(Nearest({15, 0, 3}, 10), SurvivalScenario::kTree);
    EXPECT_EQ(Nearest({8.1f, 0, 2.6f}, 0.01f), 0);  // nothing within the radius
    EXPECT_EQ(Nearest({33, 0, 3}, 100), 0);         // the point's tile is locked
    AddPond({8.1f, 0, 2.6f});
    EXPECT_EQ(Nearest({8.1f, 0, 2.6f}, 10), 301);  // the pond, nearer, is never a target
    // A plot whose operation differs from its field's current one is left alone.
    Ripen(1);
    // Ripen does not touch the tree, so the radius drops from 10 to 2 to keep the tree from being
    // found in place of the plots.
    EXPECT_EQ(Nearest({8.1f, 0, 2.6f}, 2), 0);
    Ripen(3);
    FillStorage();
    EXPECT_EQ(Nearest({8.1f, 0, 2.6f}, 10), 0);
}

// The target goes out alone in the first request and its neighbours follow in a second one that
// leaves the target out. The order matters to the checks, which compare the requests by index.
TEST_F(SummonedStormTest, HarvestAroundSendsTheTargetThenItsSurroundingsAsThePlayer) {
    const struct {
        bool full;
        std::vector<std::vector<int32_t>> sent;
    } cases[] = {
        {false, {{301}, {300, 302, 303, 305, 306, 307}}},  // within 2 of plot 301
        {true, {{301}}},                                   // a full storage: only the target's update
    };
    // FillStorage is not undone between rows, so the row with free storage has to come first.
    for (const auto& c : cases) {
        recorder->requests.clear();
        if (c.full) FillStorage();
        SummonedHarvest::HarvestAround(Element(301), 2);
        // Ends the test on a wrong number of requests, so the loop below cannot index past the
        // recorded ones.
        ASSERT_EQ(recorder->requests.size(), c.sent.size()) << c.full;
        for (size_t i = 0; i < c.sent.size(); ++i) {
            const auto& r = recorder->requests[i];
            EXPECT_EQ(Ids(r), c.sent[i]) << c.full;
            EXPECT_EQ(r.behavior(), public_::ElementOperateCropUpdate);
            EXPECT_EQ(r.operatefromid(), kPlayerId);
            EXPECT_FALSE(r.isfill());
            for (const auto& [id, info] : r.operatemap()) {
                // State 3 is the stage that Ripen gave the plots.
                EXPECT_EQ(info.state(), 3);
                EXPECT_EQ(info.influencemap().at(0), 1) << id;  // every unit left
            }
        }
    }
    recorder->requests.clear();
    SummonedHarvest::HarvestAround(nullptr, 2);
    EXPECT_TRUE(recorder->requests.empty());
}

// The steps build on each other in one list. Adding 3 twice leaves one entry, 5 goes behind it,
// switching 0 on or off changes nothing, and removing 3 leaves 5.
TEST_F(SummonedStormTest, ActiveListKeepsEachIdOnceAndIgnoresZero) {
    auto& list = HomelandContext::LandDetail->Summoned->ActiveSummoned;
    const struct {
        int32_t id;
        bool on;
        std::vector<int32_t> after;
    } steps[] = {{0, true, {}}, {3, true, {3}}, {3, true, {3}}, {5, true, {3, 5}}, {0, false, {3, 5}}, {3, false, {5}}};
    for (const auto& s : steps) {
        SummonedHarvest::SetSummonedActive(s.id, s.on);
        EXPECT_EQ(list.AsVector(), s.after) << s.id << s.on;
    }
}

// Adds a spawned unit with known attributes and a log of the states its views ask for, so that a
// test can check the order of the changes as well as the final state.
class SummonedUnitTest : public SummonedStormTest {
protected:
    SummonedStormyEntity* MakeUnit(Vector3 at) {
        auto cfg = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>();
        // The numbers expected in the tests come from these attributes: a projectile speed of 10
        // covers 5 units in 0.5 s, an attack speed of 2 becomes the animator's speed, and an
        // attack range of 1 puts the unit 1 short of its crop.
        cfg->basicAttr.Set(public_::BasicAttrProjectileSpeed, 10.0f);
        cfg->basicAttr.Set(public_::BasicAttrAttackSpeed, 2.0f);
        cfg->basicAttr.Set(public_::BasicAttrRotationSpeed, 90.0f);
        cfg->basicAttr.Set(public_::BasicAttrAttackRange, 1.0f);
        cfg->basicAttr.Set(public_::BasicAttrDamageRange, 2.0f);
        cfg->basicAttr.Set(public_::BasicAttrVisionRange, 10.0f);
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(SummonedManager::kTemplate), at,
                                                     engine::Quaternion::identity);
        auto* unit = go->GetComponent<SummonedStormyEntity>();
        views = go->GetComponent<SummonedViewManager>();
        // The log is emptied and the listeners are added before Init, so states requested during
        // Init are recorded as well. Tests that care only about later changes clear it again.
        requested.clear();
        for (SummonedViewBase* v : views->summonedBehaviours)
            v->onStateChanged.Add([this](SummonedViewState s) { requested.push_back(s); });
        unit->Init(cfg, playerCharacter);
        unit->behaviorTree->DisableBehavior();  // the tests step the unit's tasks themselves
        return unit;
    }
    // Looks through everything played so far, so a test that wants to prove a new effect has to
    // clear the list first.
    static bool Played(const std::string& name) {
        return std::any_of(EffectPool::played.begin(), EffectPool::played.end(),
                           [&](const EffectPool::Played& p) { return p.name == name; });
    }
    // Gives a running total that is not reset here, so tests take the count before a step and
    // compare it with the count after.
    static int Sounds(const std::string& name) {
        const auto& played = AudioController::Instance().played;
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& s) { return s.name == name; }));
    }
    SummonedViewManager* views = nullptr;
    std::vector<SummonedViewState> requested;
};

TEST_F(SummonedUnitTest, AppearsAndAttacksTwiceWithAFreshAttackEachTime) {
    // Cleared before the unit is made, because the appear effect is already played by the time
    // MakeUnit returns.
    EffectPool::played.clear();
    SummonedStormyEntity* unit = MakeUnit({8, 1, 5});
    EXPECT_TRUE(Played("Cloud_VFX_Appear"));
    EXPECT_EQ(views->currentState, SummonedViewState::Appear);
    requested.clear();
    unit->Target = engine::Ref<EleEntity>(Element(301));
    unit->Attack();
    const Vector3 first = unit->Model.AttackPoint.Value();
    unit->Attack();  // the crop has not moved: the point is shifted
    // The second point differs from the first by more than 0 and by at most 0.1. AttackPoint
    // therefore takes a new value with each attack, and the views go through Idle and Attack once
    // more, although the crop stands still.
    const Vector3 second = unit->Model.AttackPoint.Value();
    EXPECT_GT(Vector3::Distance(first, second), 0.0f);
    EXPECT_LE(Vector3::Distance(first, second), 0.1f + 1e-5f);
    using S = SummonedViewState;
    EXPECT_EQ(requested, (std::vector<S>{S::Idle, S::Attack, S::Idle, S::Attack}));
    EXPECT_EQ(views->currentState, S::Attack);
    auto* animator = views->animator;
    EXPECT_TRUE(animator->GetBool("Attack"));
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);
    EXPECT_TRUE(Played("Cloud_VFX_Glow"));
    // Each attack queues one hit, and no shot has landed yet, so both are still waiting.
    EXPECT_EQ(unit->pendingHits.size(), 2u);
}

// Pairs of names in the model stand for one value each: a write to movePoint is read back through
// MoveDestination and starts the move view, and attackPoint gives the same point as AttackPoint.
TEST_F(SummonedUnitTest, TheRulesNamesAreTheModelsOwnValuesAndPositionFollowsTheUnit) {
    SummonedStormyEntity* unit = MakeUnit({8, 1, 5});
    SummonedModel& m = unit->Model;
    EXPECT_TRUE(m.isAlive.Value());
    EXPECT_EQ(m.position.Value(), Vector3(8, 1, 5));
    m.movePoint.SetValue({10, 1, 5});  // the move view watches the same value
    EXPECT_EQ(m.MoveDestination.Value(), Vector3(10, 1, 5));
    EXPECT_TRUE(views->summonedViewBaseMoveView->moving);
    Frames(120);
    EXPECT_LE(Vector3::Distance(m.position.Value(), {10, 1, 5}), 0.1f);
    unit->Target = engine::Ref<EleEntity>(Element(301));
    unit->Attack();
    EXPECT_EQ(m.attackPoint.Value(), m.AttackPoint.Value());
    EXPECT_NE(m.attackPoint.Value(), Vector3(0, 0, 0));
    // The alive flag drops within the call itself; no frame has to pass.
    unit->Despawn();
    EXPECT_FALSE(m.isAlive.Value());
}

// A destination 0.05 away is too close to start a move, so no state is requested. One 2 units away
// gives Move and, on arrival within 0.1, a single Idle.
TEST_F(SummonedUnitTest, ANearDestinationNeitherMovesNorChangesState) {
    SummonedStormyEntity* unit = MakeUnit({8, 1, 5});
    requested.clear();
    unit->Model.MoveDestination.SetValue({8.05f, 1, 5});
    EXPECT_FALSE(views->summonedViewBaseMoveView->moving);
    EXPECT_TRUE(requested.empty());
    unit->Model.MoveDestination.SetValue({10, 1, 5});
    EXPECT_TRUE(views->summonedViewBaseMoveView->moving);
    Frames(120);
    EXPECT_FALSE(views->summonedViewBaseMoveView->moving);
    EXPECT_LE(Vector3::Distance(unit->GetTransform()->Position(), {10, 1, 5}), 0.1f);
    EXPECT_EQ(requested, (std::vector<SummonedViewState>{SummonedViewState::Move, SummonedViewState::Idle}));
    // The pitch is held at -15 degrees whatever it looks at.
    EXPECT_NEAR(unit->GetTransform()->EulerAngles().x, 345.0f, 0.01f);
}

// The path under test is attack, animation release, flight, impact, harvest. The unit stands at z
// = 3.6, just its attack range of 1 from plot 301 at z = 2.6.
TEST_F(SummonedUnitTest, TheAttackAnimationReleasesTheShotAndItsImpactHarvests) {
    SummonedStormyEntity* unit = MakeUnit({8, 1, 3.6f});
    unit->Target = engine::Ref<EleEntity>(Element(301));
    unit->Attack();
    ProjectileView* projectile = views->projectileView;
    const int impacts = Sounds("stormy_impact");
    const int attacks = Sounds("stormy_attack");
    // Both waiting loops have a frame limit, so a shot that never starts or never lands fails a
    // check instead of hanging the test.
    for (int i = 0; i < 120 && !projectile->Flying(); ++i) Frames(1);
    ASSERT_TRUE(projectile->Flying());
    EXPECT_TRUE(unit->AttackReleased);
    EXPECT_EQ(Sounds("stormy_attack"), attacks + 1);
    EXPECT_EQ(projectile->targetPoint, unit->Model.AttackPoint.Value());
    // Taken while the shot is in flight, so the bullet can still be inspected after the projectile
    // has finished with it.
    BaseEffect* bullet = projectile->bullet.Get();
    recorder->requests.clear();
    for (int i = 0; i < 240 && projectile->Flying(); ++i) Frames(1);
    EXPECT_FALSE(projectile->Flying());
    EXPECT_EQ(Sounds("stormy_impact"), impacts + 1);
    EXPECT_EQ(Sounds("stormy_attack"), attacks + 1);  // the animation released once
    EXPECT_EQ(bullet->recycles, 1);
    EXPECT_TRUE(Played("Cloud_VFX_Hit"));
    // The hit harvested the pending crop and its surroundings for the player.
    ASSERT_FALSE(recorder->requests.empty());
    // As with any harvest around a target, the first request holds the hit plot alone. The queue
    // is empty afterwards, so the same hit cannot be applied twice.
    EXPECT_EQ(Ids(recorder->requests[0]), std::vector<int32_t>{301});
    EXPECT_TRUE(unit->pendingHits.empty());
}

TEST_F(SummonedUnitTest, AShotRacesAheadThenHomesAtProjectileSpeed) {
    SummonedStormyEntity* unit = MakeUnit({8, 1, 5});
    ProjectileView* projectile = views->projectileView;
    engine::Transform* self = unit->GetTransform();
    // Worked out before Fire from the unit's position and facing: the shot first runs raceDis
    // straight ahead and only then turns to the target, here placed 5 units beyond that point.
    const Vector3 raceEnd = self->Position() + self->Forward() * projectile->raceDis;
    const Vector3 target = raceEnd + Vector3(0, 0, 5);
    int hits = 0;
    projectile->OnHit.Add([&hits] { ++hits; });
    projectile->Fire(target);
    // 0.125 is exact in binary, so four frames add up to exactly 0.5 s and the frame in which the
    // phase changes does not hang on rounding.
    const float dt = 0.125f;
    Frames(4, dt);  // the run-up takes 0.5 s
    ASSERT_FALSE(projectile->Homing());
    // The fifth frame only changes the phase: the bullet is homing but still at the end of its
    // run-up, so the 5 units to the target are counted from the next frame.
    Frames(1, dt);
    ASSERT_TRUE(projectile->Homing());
    BaseEffect* bullet = projectile->bullet.Get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_LE(Vector3::Distance(bullet->GetTransform()->Position(), raceEnd), 1e-4f);
    // 5 units at speed 10: at the target after 0.5 s, the hit in the frame after.
    Frames(3, dt);
    // Three frames at speed 10 cover 3 x 1.25 = 3.75 of the 5 units. The fourth reaches the target
    // without a hit, and the fifth reports the hit and ends the flight.
    EXPECT_GT(Vector3::Distance(bullet->GetTransform()->Position(), target), 0.1f);
    Frames(1, dt);
    EXPECT_LE(Vector3::Distance(bullet->GetTransform()->Position(), target), 1e-3f);
    EXPECT_EQ(hits, 0);
    Frames(1, dt);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(projectile->Flying());
}

TEST_F(SummonedUnitTest, DespawnMidFlightRecyclesTheBulletAndHitsNothing) {
    SummonedStormyEntity* unit = MakeUnit({8, 1, 5});
    unit->Target = engine::Ref<EleEntity>(Element(301));
    unit->Attack();
    // Releases the shot by hand, so the test need not wait for the animation. The two frames after
    // it take 0.25 s, which leaves the bullet within its 0.5 s run-up.
    views->summonedViewBaseAttackView->AnimFinish();
    Frames(2, 0.125f);
    BaseEffect* bullet = views->projectileView->bullet.Get();
    ASSERT_NE(bullet, nullptr);
    // The reference turns false once the object is destroyed, which makes it possible to tell when
    // that happens.
    engine::Ref<engine::GameObject> object(unit->GetGameObject());
    recorder->requests.clear();
    EffectPool::played.clear();
    unit->Despawn();
    EXPECT_EQ(bullet->recycles, 1);
    EXPECT_FALSE(bullet->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Played("Cloud_VFX_Vanish"));
    EXPECT_EQ(views->currentState, SummonedViewState::Disappear);
    // Ten frames are 1.25 s, short of the 1.5 s delay, so the object still exists and the lost
    // shot has harvested nothing. Six more bring the total to 2 s.
    Frames(10, 0.125f);
    EXPECT_TRUE(recorder->requests.empty());
    EXPECT_TRUE(object);
    Frames(6, 0.125f);  // 1.5 s after the vanish the object is gone
    EXPECT_FALSE(object);
}

// The unit's own tree: an in-range crop is attacked at once; without the animation's release the
// charge runs 1.5 s, then releases and hits itself.
TEST_F(SummonedUnitTest, ChargeTimeOutAppliesTheHitItself) {
    SummonedStormyEntity* unit = MakeUnit({8, 1, 3.6f});
    auto* runner = unit->GetComponent<engine::BehaviourTreeRunner>();
    ASSERT_NE(runner, nullptr);
    unit->behaviorTree->EnableBehavior();
    ASSERT_TRUE(runner->Load());
    // Advances the clock and the tree only. No scene frames run, so the attack animation cannot
    // move on and release the shot, and the charge has to run out.
    auto tick = [&](float dt) {
        engine::Time::BeginFrame(dt);
        return runner->Tick();
    };
    EXPECT_EQ(tick(0), engine::BehaviourStatus::Running);  // interval 0 passed, crop found in range
    EXPECT_NE(dynamic_cast<CndAttackCharge*>(runner->RunningTask()), nullptr);
    EXPECT_EQ(unit->Target.Get(), Element(301));
    EXPECT_EQ(unit->pendingHits.size(), 1u);
    EXPECT_FALSE(unit->AttackReleased);
    recorder->requests.clear();
    // After 1.0 s the charge is still below its 1.5 s limit. The next tick brings it to 1.6 s, so
    // that tick releases the attack, applies the hit and ends with Success.
    EXPECT_EQ(tick(1.0f), engine::BehaviourStatus::Running);
    EXPECT_TRUE(recorder->requests.empty());
    EXPECT_EQ(tick(0.6f), engine::BehaviourStatus::Success);  // no release in 1.5 s: released and hit here
    EXPECT_TRUE(unit->AttackReleased);
    EXPECT_FALSE(recorder->requests.empty());
    EXPECT_TRUE(unit->pendingHits.empty());
    unit->ApplyHit();  // a late hit without a pending crop does nothing
}

// Out of range the tree moves the unit to attack range and attacks once it is there; with no crop
// to attack it keeps to its band around the player.
TEST_F(SummonedUnitTest, TheTreeApproachesAttacksAndFollows) {
    // The unit starts 5.4 from plot 301 along z, within its vision of 10 but outside its attack
    // range of 1, so the tree has to choose the approach.
    SummonedStormyEntity* unit = MakeUnit({8, 1, 8});
    auto* runner = unit->GetComponent<engine::BehaviourTreeRunner>();
    unit->behaviorTree->EnableBehavior();
    ASSERT_TRUE(runner->Load());
    engine::Time::BeginFrame(0);
    EXPECT_EQ(runner->Tick(), engine::BehaviourStatus::Running);
    EXPECT_NE(dynamic_cast<ActMoveToTarget*>(runner->RunningTask()), nullptr);
    // Stopping 1 short of the plot gives z = 2.6 + 1 = 3.6.
    const Vector3 dest = unit->Model.MoveDestination.Value();  // range 1 on the unit's side of (8, 0, 2.6)
    EXPECT_NEAR(dest.z, 3.6f, 1e-4f);
    EXPECT_TRUE(unit->pendingHits.empty());
    unit->GetTransform()->SetPosition(dest);  // arrived: the attack branch takes over
    EXPECT_EQ(runner->Tick(), engine::BehaviourStatus::Running);
    EXPECT_NE(dynamic_cast<CndAttackCharge*>(runner->RunningTask()), nullptr);
    EXPECT_EQ(unit->pendingHits.size(), 1u);

    // The running attack is stopped and the target dropped, so the tree starts over. With a vision
    // range of 0 it finds no crop and is left with following the player.
    runner->Stop();
    unit->Target = engine::Ref<EleEntity>();
    unit->Cfg->basicAttr.Set(public_::BasicAttrVisionRange, 0.0f);  // nothing to find
    const Vector3 o = playerCharacter->GetTransform()->Position();
    const struct {
        float dx;
        bool moved;
    } cases[] = {{1.0f, false}, {0.3f, true}, {2.5f, true}};
    for (const auto& c : cases) {
        // Reset for each row, so a destination other than zero shows that this tick wrote it. At
        // 1.0 from the player the unit is inside its band and the tree fails without moving it;
        // 0.3 is too close and 2.5 too far.
        unit->Model.MoveDestination.SetValue({0, 0, 0});
        unit->GetTransform()->SetPosition(o + Vector3(c.dx, 1, 0));
        EXPECT_EQ(runner->Tick(), c.moved ? engine::BehaviourStatus::Success : engine::BehaviourStatus::Failure) << c.dx;
        EXPECT_EQ(unit->Model.MoveDestination.Value().magnitude() > 0, c.moved) << c.dx;
    }
}

TEST_F(SummonedUnitTest, FollowBandAttackRangeAndAttackPosition) {
    SummonedStormyEntity* unit = MakeUnit({8, 1, 1});
    const Vector3 o = playerCharacter->GetTransform()->Position();  // (8, 0, 1)
    const struct {
        float dx;
        bool near;
        float dest;  // distance of the follow destination from the player
    } band[] = {{0.3f, false, 1.0f}, {1.0f, true, 2.0f}, {2.5f, false, 2.0f}};
    // Only the horizontal distance counts: with the height of 1 included, an offset of 0.3 would
    // measure about 1.04 and pass as near. Follow backs off to 1 when the unit is too close and
    // otherwise aims for 2, always 1 above the player.
    for (const auto& b : band) {
        unit->GetTransform()->SetPosition(o + Vector3(b.dx, 1, 0));
        EXPECT_EQ(unit->IsNearOwner(), b.near) << b.dx;
        unit->Follow();
        const Vector3 d = unit->Model.MoveDestination.Value();
        EXPECT_NEAR(std::hypot(d.x - o.x, d.z - o.z), b.dest, 1e-4f) << b.dx;
        EXPECT_FLOAT_EQ(d.y, o.y + 1);
    }
    // Range 1: a target 1.05 away is in range, 1.2 is not.
    unit->Target = engine::Ref<EleEntity>(Element(301));  // (8, 0, 2.6)
    // Height is left out here as well, since the unit hovers 3 above the plot's level. A small
    // margin is allowed over the range of 1, enough for 1.05 but not for 1.2.
    for (const auto& [dz, in] : std::vector<std::pair<float, bool>>{{1.05f, true}, {1.2f, false}}) {
        unit->GetTransform()->SetPosition({8, 3, 2.6f + dz});
        EXPECT_EQ(CndTargetInAttackRange::IsInAttackRange(*unit), in) << dz;
    }
    // From (8, 1, 0) towards the plot the range point (8, 1, 1.6) is within 0.5 of the player at
    // (8, 0, 1.5): moved 1.0 on towards the plot.
    playerCharacter->GetTransform()->SetPosition({8, 0, 1.5f});
    unit->GetTransform()->SetPosition({8, 1, 0});
    ActMoveToTarget::MoveToAttackPosition(*unit, {8, 0, 2.6f});
    // Moving on from z = 1.6 by 1.0 gives 2.6, and the height stays the unit's own 1, not the
    // plot's 0.
    const Vector3 dest = unit->Model.MoveDestination.Value();
    EXPECT_NEAR(dest.z, 2.6f, 1e-4f);
    EXPECT_FLOAT_EQ(dest.y, 1.0f);
}

// The manager follows the list as it changes: each check comes right after an Add or Remove with
// no frame run in between. An id that stays in the list keeps its entity.
TEST_F(SummonedStormTest, ManagerMirrorsTheActiveList) {
    auto* manager = game->summonedManager;
    auto& list = HomelandContext::LandDetail->Summoned->ActiveSummoned;
    list.Add(3);
    ASSERT_EQ(manager->summonedEntities.size(), 1u);
    SummonedBaseEntity* three = manager->summonedEntities.at(3).Get();
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->Model.Active.Value());
    const Vector3 at = three->GetTransform()->Position();
    EXPECT_FLOAT_EQ(at.y, 1.0f);  // a unit above the player, within 2 of it
    EXPECT_LE(std::hypot(at.x - 8, at.z - 1), 2.0f + 1e-4f);
    list.Add(5);
    ASSERT_EQ(manager->summonedEntities.size(), 2u);
    EXPECT_EQ(manager->summonedEntities.at(3).Get(), three);  // only 5 spawned
    list.Remove(3);
    EXPECT_EQ(manager->summonedEntities.count(3), 0u);
    // Removal takes the entry out of the manager and switches the unit's model off, while the
    // entity itself can still be read at this point.
    EXPECT_FALSE(three->Model.Active.Value());
    EXPECT_EQ(manager->summonedEntities.count(5), 1u);
    // Id 5 is still spawned here, so leaving the game has to clear the units without a Remove for
    // each.
    game->Exit();
    EXPECT_TRUE(manager->summonedEntities.empty());
}

}  // namespace
