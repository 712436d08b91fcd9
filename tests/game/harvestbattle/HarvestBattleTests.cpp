// The harvest battle: records and levels, buffs, rules, flow, field, zones and props.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/app/GameplayRequests.h"
#include "game/kit/Haptics.h"
#include "game/app/GameOptions.h"
#include "game/activities/ActivityEvents.h"
#include "proto/game/request.pb.h"

namespace {

using HS = HarvestGameState;

// Runs a whole battle core without a scene and records what leaves it: countdown and buff events
// from the bus, settle ranks, settlement dialogs and music. Tests usually call StartInBattle,
// change entities or field views by hand, tick the core and look at the result. Entities hold the
// rules' state and field views the positions; the same id links the two.
class HarvestBattle : public ::testing::Test {
protected:
    void SetUp() override {
        ActivityEvents::SetBus(&bus);
        bus.Subscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(this, &HarvestBattle::OnCount));
        bus.Subscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestBattle::OnRemove));
        bus.Subscribe<EventHarvestAddBuff>(EventHandler<EventHarvestAddBuff>(this, &HarvestBattle::OnAdd));
        GameplayRequests::Sender = [this](ws_proto::Req r) {
            // The rank is the part of the request the tests compare, so the rest is dropped.
            request::GameplayCommonSettle s;
            s.ParseFromString(r.sendmsgreq().data());
            settles.push_back(s.rank());
        };
        HarvestCoreMgr::ShowSettlement = [this](const HarvestSettlementData& d) { shown.push_back(d); };
        HarvestCoreMgr::PlayMusic = [this](const char* m) { music.push_back(m); };
        // Options and haptic pulses are shared by the process, so each test starts from known
        // ones: music off, vibration on, no pulses.
        GameOptions::Instance().bgmOn = false;
        GameOptions::Instance().vibrateOn = true;
        Haptics::pulses.clear();
        // The seed is fixed, so the random draws repeat from run to run. The core is created last,
        // when the bus and the hooks are in place.
        core = std::make_unique<HarvestCoreMgr>(7);
    }
    void TearDown() override {
        // The core goes first, while the bus and hooks it may still use are set. After that the
        // hooks have to be cleared, since they capture this fixture.
        core.reset();
        HarvestCoreMgr::ShowSettlement = nullptr;
        HarvestCoreMgr::PlayMusic = nullptr;
        GameplayRequests::Sender = nullptr;
        ActivityEvents::SetBus(nullptr);
    }
    void OnCount(const EventHarvestCountDown& e) { counts.push_back(e.time); }
    void OnRemove(const EventHarvestRemoveBuff& e) { removed.push_back(static_cast<int32_t>(e.type)); }
    void OnAdd(const EventHarvestAddBuff& e) { added.push_back(static_cast<int32_t>(e.type)); }

    // A started battle on map `map`, run through its countdown; frozen: every harvester stands.
    void StartInBattle(int32_t map = 3, bool frozen = true) {
        // A failed ASSERT leaves just this helper, and the calling test goes on after it.
        ASSERT_TRUE(core->StartBattle(map));
        // The speed is taken away before the countdown ticks, so each harvester keeps its place
        // and cuts nothing. Tests with exact scores rely on this: what an entity holds is what the
        // test gave it.
        if (frozen)
            for (auto& [id, e] : core->BattleData().Participants())
                e->GetComponent<AttributeComponent>()->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64{});
        // One tick counts one second at most, so three separate ticks take the count from 3 to 0.
        for (int i = 0; i < 3; ++i) core->Tick(1.0f);
        ASSERT_EQ(core->StateMachine().Current(), HS::Battle);
    }
    // Null for an id that is not in the battle, which is how tests ask whether a harvester is
    // alive. Look it up again after anything that may kill.
    HarvesterEntity* E(int32_t id) { return HarvestBattleQueries::GetEntity(&core->BattleData(), id); }
    // The speed with buffs applied, as opposed to BaseMoveSpeed. The harvester has to be alive, as
    // the lookup is not checked.
    float Speed(int32_t id) { return static_cast<float>(E(id)->GetComponent<AttributeComponent>()->Get(HarvestAttribute::MoveSpeed)); }
    void Flag(int32_t id, HarvestAttribute a, int v = 1) {
        E(id)->GetComponent<AttributeComponent>()->Set(a, FixedPoint64(v));
    }

    EventBus bus;
    std::unique_ptr<HarvestCoreMgr> core;
    std::vector<int32_t> counts, removed, added, settles;
    std::vector<HarvestSettlementData> shown;
    std::vector<std::string> music;
};

TEST_F(HarvestBattle, PlantsMakeBundlesAndLevels) {
    StartInBattle();
    auto* p = E(1);
    // A bundle takes 25 plants, so 24 stay pending. The 25th completes it and gives the bundle its
    // type: 2201, although the other 24 were 2101.
    p->AddPlants(2101, 24);
    EXPECT_EQ(p->Score(), 24);
    EXPECT_TRUE(p->Bundles().empty());
    p->AddPlants(2201, 1);
    EXPECT_EQ(p->Score(), 25);
    ASSERT_EQ(p->Bundles().size(), 1u);
    EXPECT_EQ(p->Bundles()[0].type, 2201);
    EXPECT_TRUE(p->Pending().empty());

    std::vector<int32_t> ups;
    // The hook is static and refers to a local vector, so it has to be cleared before the test
    // returns.
    HarvesterEntity::OnLevelUp = [&](int32_t, int32_t level) { ups.push_back(level); };
    struct Case {
        int32_t score, level;
    };
    // The levels cost 35, 70, 100, 125 and 150 plants. 104 is one short of 35 + 70 and stays at
    // level 2, 105 reaches level 3, and 480 is the sum of all five and reaches level 6.
    for (const Case c : {Case{104, 2}, Case{105, 3}, Case{480, 6}}) {
        auto e = core->BattleData().CreateEntity(99, true);
        ups.clear();
        e->AddPlants(2101, c.score);
        EXPECT_EQ(e->Attributes().level, c.level) << c.score;
        // One large addition still reports each level passed: 480 plants give five calls, for
        // levels 2 to 6.
        EXPECT_EQ(static_cast<int32_t>(ups.size()), c.level - 1) << c.score;
    }
    auto e = core->BattleData().CreateEntity(98, true);
    e->AddPlants(2101, 100);
    ups.clear();
    e->AddPlants(2101, 25);  // a pack: 100 -> 125, one level-up (to 3 at 105)
    EXPECT_EQ(ups, std::vector<int32_t>{3});
    auto half = core->BattleData().CreateEntity(97, true);
    half->AddPlants(2101, 50);
    // Of 50 plants 35 went into level 2, which leaves 15 of the 70 that level 3 takes.
    EXPECT_FLOAT_EQ(half->LevelProgress(), 15.0f / 70.0f);
    HarvesterEntity::OnLevelUp = nullptr;
}

TEST_F(HarvestBattle, SharesAndProgressPastTheWholeAreKept) {
    StartInBattle();
    auto& data = core->BattleData();
    // AddTotalPlants adds to the total, so the difference is passed to bring it to exactly 400.
    // Shares are then easy to follow: 500 plants are 1.25 and 440 are 1.1.
    data.AddTotalPlants(400 - data.TotalPlants());
    E(2)->AddPlants(2101, 500);  // regrown cells are cut again: more than the field holds
    E(3)->AddPlants(2101, 440);
    EXPECT_FLOAT_EQ(HarvestBattleQueries::Percent(&data, 2), 1.25f);
    EXPECT_FLOAT_EQ(HarvestBattleQueries::Percent(&data, 3), 1.1f);
    EXPECT_EQ(E(2)->Attributes().level, 6);
    // 500 is past the 480 that the last step to level 6 needs, and there the progress reads full
    // instead of running over.
    EXPECT_FLOAT_EQ(E(2)->LevelProgress(), 1.0f);
    EXPECT_FLOAT_EQ(E(3)->LevelProgress(), (440.0f - 330.0f) / 150.0f);  // past 35 + 70 + 100 + 125
    E(1)->AddPlants(2101, 600);
    const HarvestSettlementData s = HarvestBattleQueries::BuildSettlement(&data, HarvestResult::Win);
    // 600 of 400 plants. The settlement reports the share as it is, not cut to 1.
    EXPECT_FLOAT_EQ(s.rankData.percent, 1.5f);
    EXPECT_EQ(s.rankData.rank, 1);
    HarvestBattleRules::HeadOn(3, 2);  // the larger share wins past 100 % too
    EXPECT_EQ(HarvestBattleQueries::GetEntity(&data, 3), nullptr);
    EXPECT_NE(HarvestBattleQueries::GetEntity(&data, 2), nullptr);
}

TEST_F(HarvestBattle, RankAndPercentOfADeadIdAndTheClock) {
    StartInBattle();
    // An id that is not in the battle gives rank -1 and share 0 rather than failing, so callers
    // may ask about a harvester that has just died.
    EXPECT_EQ(HarvestBattleQueries::Rank(&core->BattleData(), 42), -1);
    EXPECT_EQ(HarvestBattleQueries::Percent(&core->BattleData(), 42), 0.0f);
    EXPECT_EQ(HarvestBattleQueries::Rank(&core->BattleData(), -3), -1);
    // 0.25-s frames: the 480th battle frame wins; paused frames do not count.
    int frames = 0;
    // 200 frames are 50 s. The 40 paused frames that follow are left out of the count, and the
    // loop after them has to need 280 more: 480 x 0.25 s = 120 s. If the pause ran the clock, the
    // total would be 440. A step of 0.25 is exact in binary, so no rounding shifts the last frame.
    for (int i = 0; i < 200; ++i, ++frames) core->Tick(0.25f);
    core->OnClickExit();
    for (int i = 0; i < 40; ++i) core->Tick(0.25f);
    core->OnClickCancel();
    // The bound of 1000 frames ends the loop if the battle never leaves its state.
    while (core->StateMachine().Current() == HS::Battle && frames < 1000) {
        core->Tick(0.25f);
        ++frames;
    }
    EXPECT_EQ(frames, 480);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].result, HarvestResult::Win);
    EXPECT_EQ(settles.size(), 1u);
}

TEST_F(HarvestBattle, BuffsRefreshStackAcrossIdsAndExpire) {
    StartInBattle();
    EXPECT_FLOAT_EQ(Speed(1), 0.0f);
    E(1)->GetComponent<AttributeComponent>()->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64(4.5f));
    EXPECT_FLOAT_EQ(Speed(1), 4.5f);
    auto* buffs = E(1)->GetComponent<HarvestBuffComponent>();
    HarvestBattleRules::ApplyBuff(1, HarvestBuffType::SpeedUp20Percent);
    // Applying the same buff a second later moves its end time on but does not add its value
    // again: the speed stays 4.5 x 1.2 = 5.4, with one buff active.
    const float end = buffs->Find(602)->endTime;
    core->Tick(1.0f);
    HarvestBattleRules::ApplyBuff(1, HarvestBuffType::SpeedUp20Percent);
    EXPECT_NEAR(Speed(1), 5.4f, 1e-4);
    EXPECT_GT(buffs->Find(602)->endTime, end);
    EXPECT_EQ(buffs->ActiveCount(), 1u);
    HarvestBattleRules::ApplyBuff(1, HarvestBuffType::SpeedDown30Percent);
    // Values of different buffs are summed before they act on the base: 0.2 - 0.1 = 0.1, so 4.5
    // becomes 4.95. Multiplying one after the other would give 4.5 x 1.2 x 0.9 = 4.86.
    EXPECT_NEAR(Speed(1), 4.5f + 4.5f * 0.1f, 1e-4);
    HarvestBattleRules::RemoveBuff(1, HarvestBuffType::SpeedUp20Percent);
    // With the speed-up gone, -0.1 is left: 4.5 x 0.9 = 4.05.
    EXPECT_NEAR(Speed(1), 4.05f, 1e-4);
    for (int i = 0; i < 30; ++i) core->Tick(1.0f);
    EXPECT_TRUE(buffs->Find(601));  // Control: never by time

    removed.clear();
    HarvestBattleRules::ApplyBuff(2, HarvestBuffType::UnHarmed);
    // Seven seconds outlast this buff. Running out takes its flag away and announces the removal
    // once.
    for (int i = 0; i < 7; ++i) core->Tick(1.0f);
    EXPECT_FALSE(E(2)->HasFlag(HarvestAttribute::Unharmed));
    EXPECT_EQ(removed, std::vector<int32_t>{1004});

    removed.clear();
    HarvestBattleRules::RemoveBuff(3, HarvestBuffType::Gear);  // not active: still announced
    EXPECT_EQ(removed, std::vector<int32_t>{701});

    engine::LogCapture log;
    added.clear();
    // An unknown id is logged and changes nothing: no event and no active buff.
    HarvestBuffService::Add(E(3), static_cast<HarvestBuffType>(999));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Buff with ID 999 not found."));
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(E(3)->GetComponent<HarvestBuffComponent>()->ActiveCount(), 0u);
}

TEST_F(HarvestBattle, FlagsDecideKillsAndCuts) {
    StartInBattle();
    // One row for each flag: who carries it, and whether each of the three kinds of hit still
    // works. Unharmed prevents death but not the loss of trailers, which is why it has its own
    // column for cuts.
    struct Case {
        const char* name;
        HarvestAttribute flag;
        int32_t flagged;  // 1: the attacker, 2: the victim
        bool gearKills, headOnKills, cuts;
    };
    const Case cases[] = {
        {"none", HarvestAttribute::None, 0, true, true, true},
        {"disarmed attacker", HarvestAttribute::Disarmed, 1, false, false, false},
        {"uncheckable victim", HarvestAttribute::Uncheckable, 2, false, false, false},
        {"unharmed victim", HarvestAttribute::Unharmed, 2, false, false, true},
    };
    for (const auto& c : cases) {
        // 0 is gear on a head, 1 head against head, 2 gear on a body. Each runs in a battle of its
        // own, because a kill would change the next check.
        for (int action = 0; action < 3; ++action) {
            core->Quit();
            StartInBattle();
            const int32_t attacker = 2, victim = 3;
            // The attacker ends with 90 plants against 50, so a head-on goes its way unless a flag
            // prevents it.
            E(attacker)->AddPlants(2101, 30);  // a higher percent: wins head-on
            E(victim)->AddPlants(2101, 50);
            // Added by hand, without score: the victim gets a third trailer besides the two from
            // its 50 plants, while the shares stay as they are.
            E(victim)->Bundles().push_back({2101, 25});
            E(attacker)->AddPlants(2101, 60);
            if (c.flagged) Flag(c.flagged == 1 ? attacker : victim, c.flag);
            const size_t before = E(victim)->Bundles().size();
            if (action == 0) HarvestBattleRules::GearHitsHead(attacker, victim);
            // The victim is passed first, as the one reporting the hit. The shares decide, so the
            // attacker still wins from second place.
            if (action == 1) HarvestBattleRules::HeadOn(victim, attacker);
            if (action == 2) HarvestBattleRules::GearHitsBody(attacker, victim, 0);
            const bool alive = E(victim) != nullptr;
            if (action == 0) { EXPECT_EQ(!alive, c.gearKills) << c.name; }
            if (action == 1) { EXPECT_EQ(!alive, c.headOnKills) << c.name; }
            if (action == 2) {
                // A hit on the body does not kill another harvester in any row; it can just
                // shorten the trail.
                ASSERT_TRUE(alive) << c.name;
                EXPECT_EQ(E(victim)->Bundles().size() < before, c.cuts) << c.name;
            }
        }
    }
}

TEST_F(HarvestBattle, AHeadOnInAStepKillsTheSmallerShareWhicheverIdComesFirst) {
    struct Case {
        int32_t larger, smaller;
    };
    // The same meeting with the ids swapped, so a result that followed the order of the ids would
    // fail one of the two cases.
    for (const Case c : {Case{2, 3}, Case{3, 2}}) {
        core->Quit();
        StartInBattle();
        E(c.larger)->AddPlants(2101, 60);
        E(c.smaller)->AddPlants(2101, 10);
        FieldHarvester* winner = core->Field().View(c.larger);
        FieldHarvester* loser = core->Field().View(c.smaller);
        ASSERT_TRUE(winner && loser);
        // Both heads are put on one point, and a single short step has to find the meeting by
        // itself. Entity and field view both have to go.
        loser->x = winner->x;
        loser->z = winner->z;
        core->Tick(0.02f);
        EXPECT_TRUE(E(c.larger)) << c.larger << " against " << c.smaller;
        EXPECT_FALSE(E(c.smaller)) << c.larger << " against " << c.smaller;
        EXPECT_TRUE(core->Field().View(c.larger));
        EXPECT_FALSE(core->Field().View(c.smaller));
    }
}

TEST_F(HarvestBattle, OwnGearVibratesAndLosesOnce) {
    StartInBattle();
    // 25 plants make one trailer, so there is a body at index 0 to hit.
    E(1)->AddPlants(2101, 25);
    // Attacker and victim are both the player. Running into one's own trail ends the battle as a
    // loss, settled as rank 0.
    HarvestBattleRules::GearHitsBody(1, 1, 0);
    ASSERT_EQ(Haptics::pulses.size(), 1u);
    EXPECT_EQ(Haptics::pulses[0].strength, 10);
    EXPECT_EQ(core->StateMachine().Current(), HS::Settlement);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].result, HarvestResult::Lose);
    EXPECT_EQ(settles, std::vector<int32_t>{0});
    core->OnClickQuit();  // a second settlement request changes nothing
    EXPECT_EQ(settles.size(), 1u);
}

TEST_F(HarvestBattle, KilledAisReturnOnlyFromBattle) {
    StartInBattle();
    core->OnClickExit();
    // A kill during the pause still removes the harvester but schedules no replacement.
    HarvestBattleRules::Kill(2, 3);
    EXPECT_FALSE(E(2));
    EXPECT_EQ(core->RespawnsPending(), 0);
    core->OnClickCancel();

    // Two gears on one head in one step: one death, one respawn.
    HarvestBattleRules::GearHitsHead(4, 3);
    // Harvester 3 is already dead at the second hit, so the hit must neither kill nor schedule
    // again.
    HarvestBattleRules::GearHitsHead(5, 3);
    EXPECT_EQ(core->RespawnsPending(), 1);
    // A returning AI gets the next number of the counter, not the id of the dead one, so its id is
    // known before it appears.
    const int32_t next = core->BattleData().Counter() + 1;
    float waited = 0;
    while (!E(next) && waited < 5) {
        core->Tick(0.1f);
        waited += 0.1f;
    }
    ASSERT_TRUE(E(next));
    // The delay lies between 2 and 4 s. The bounds leave half a step of 0.1 s on either side for
    // the summed float steps.
    EXPECT_GE(waited, 1.95f);
    EXPECT_LE(waited, 4.05f);
    auto* view = core->Field().View(next);
    ASSERT_TRUE(view);
    EXPECT_EQ(core->Field().Views().size(), 5u);  // 2 and 3 died, one came back

    // Equal percents head-on: the reporter dies.
    HarvestBattleRules::HeadOn(4, 5);
    EXPECT_FALSE(E(4));
    EXPECT_TRUE(E(5));
}

// A killed AI's entity and field view are kept and handed to the next AI: as new ones in all the
// logic reads, whatever the dead harvester carried.
TEST_F(HarvestBattle, AKilledAisEntityAndViewReturnAsNewOnes) {
    // Not frozen, so the AI states change during the 3 s that follow and there is something to
    // reset.
    StartInBattle(3, false);
    for (int i = 0; i < 60; ++i) core->Tick(0.05f);  // the brains switch and move
    HarvesterEntity* dead = E(3);
    ASSERT_TRUE(dead);
    dead->AddPlants(2101, 140);  // trailers, a pending plant, level 3
    HarvestBattleRules::ApplyBuff(3, HarvestBuffType::SpeedUp20Percent);
    dead->AddPropCount(9, 2);
    Flag(3, static_cast<HarvestAttribute>(71), 4);  // an entry a new entity does not have
    FieldHarvester* deadView = core->Field().View(3);
    ASSERT_TRUE(deadView);
    // The view's fields are set to values a new one would not have, so a field missed by the reset
    // shows up below.
    deadView->segments.assign(5, {1, 2});
    deadView->touching.assign(3, 3001);
    deadView->trail.push_front({4, 5});
    deadView->inWater = true;
    deadView->inTeleport = 2;
    deadView->scale = 2;
    HarvestBattleRules::Kill(3, 2);
    ASSERT_FALSE(E(3));

    auto& data = core->BattleData();
    // The dead entity was kept aside, which is why the pointer dead may still be compared. AddAi
    // takes it back, leaving none retired.
    HarvesterEntity* back = data.AddAi();
    EXPECT_EQ(back, dead);  // reused
    EXPECT_EQ(data.RetiredCount(), 0u);
    // A newly created entity serves as the reference: the reused one is compared with it rather
    // than with numbers written into the test. The id is far off, so the two cannot clash.
    auto fresh = data.CreateEntity(back->Id() + 100, true);
    const HarvesterEntity* sides[] = {back, fresh.get()};
    for (const HarvesterEntity* e : sides) {
        SCOPED_TRACE(e == back ? "reused" : "new");
        EXPECT_TRUE(e->IsAi());
        EXPECT_EQ(e->Attributes().level, 1);
        EXPECT_TRUE(e->Pending().empty());
        EXPECT_TRUE(e->Bundles().empty());
        EXPECT_EQ(e->Score(), 0);
        EXPECT_FALSE(e->HasFlag(HarvestAttribute::Disarmed));
        auto* buffs = e->GetComponent<HarvestBuffComponent>();
        ASSERT_TRUE(buffs);
        // The components stay with the reused entity, so their link to the owner has to be intact.
        EXPECT_EQ(buffs->Owner(), e);
        EXPECT_EQ(buffs->ActiveCount(), 0u);
        EXPECT_FALSE(buffs->Find(602));
        ASSERT_TRUE(e->GetComponent<AttributeComponent>());
        EXPECT_EQ(e->GetComponent<AttributeComponent>()->Owner(), e);
        ASSERT_TRUE(e->AiStates());
        ASSERT_TRUE(e->AiStates()->Current());
        EXPECT_EQ(e->AiStates()->Current()->stateId, HarvesterAiStateId::FindResState);
    }
    // The values are compared as a whole, so a leftover such as entry 71 is found as well as a
    // wrong number.
    EXPECT_EQ(back->Attributes().values, fresh->Attributes().values);
    EXPECT_EQ(back->Attributes().propCounts, fresh->Attributes().propCounts);
    EXPECT_TRUE(back->Attributes().propCounts.empty());
    for (auto id : {HarvesterAiStateId::RandomMoveState, HarvesterAiStateId::FindResState}) {
        const HarvesterAiState* a = back->AiStates()->Get(id);
        const HarvesterAiState* b = fresh->AiStates()->Get(id);
        EXPECT_EQ(a->active, b->active);
        EXPECT_EQ(a->stateId, b->stateId);
    }
    auto* findA = static_cast<const FindResAiState*>(back->AiStates()->Get(HarvesterAiStateId::FindResState));
    auto* findB = static_cast<const FindResAiState*>(fresh->AiStates()->Get(HarvesterAiStateId::FindResState));
    // The timers of both AI states have to start over too, or the returning AI would carry on the
    // dead one's waiting time.
    EXPECT_EQ(findA->interval, findB->interval);
    EXPECT_EQ(findA->start, findB->start);
    auto* moveA = static_cast<const RandomMoveAiState*>(back->AiStates()->Get(HarvesterAiStateId::RandomMoveState));
    auto* moveB = static_cast<const RandomMoveAiState*>(fresh->AiStates()->Get(HarvesterAiStateId::RandomMoveState));
    EXPECT_EQ(moveA->duration, moveB->duration);
    EXPECT_EQ(moveA->start, moveB->start);
    // The kept buff component applies a buff as a new one does.
    back->GetComponent<HarvestBuffComponent>()->Add(602);
    fresh->GetComponent<HarvestBuffComponent>()->Add(602);
    EXPECT_EQ(back->Attributes().values, fresh->Attributes().values);
    EXPECT_EQ(back->GetComponent<HarvestBuffComponent>()->ActiveCount(), 1u);

    // Its view: the dead one's entry, reset.
    FieldHarvester* view = core->Field().SpawnAi(*back, true);
    EXPECT_EQ(view, deadView);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->id, back->Id());
    EXPECT_TRUE(view->segments.empty());
    EXPECT_TRUE(view->touching.empty());
    EXPECT_TRUE(view->trail.empty());
    EXPECT_FALSE(view->inWater);
    EXPECT_EQ(view->inTeleport, -1);
    EXPECT_FALSE(view->inTransfer);
    EXPECT_EQ(view->scale, 1);
    EXPECT_FALSE(view->isPlayer);
}

TEST_F(HarvestBattle, CountdownCancelQuitAndMusic) {
    ASSERT_TRUE(core->StartBattle(1));
    EXPECT_TRUE(music.empty());
    EXPECT_EQ(core->StateMachine().Current(), HS::CountDown);
    core->Tick(0.6f);
    core->Tick(0.6f);
    // The two ticks make 1.2 s and count once. The 0.2 s left over is dropped: the next second
    // starts from 0, so 1.0 counts again and 0.99 does not until 0.02 more arrives. If the rest
    // were kept, the 3.19 s passed by then would already have started the battle.
    EXPECT_EQ(counts, std::vector<int32_t>{2});
    core->Tick(1.0f);
    core->Tick(0.99f);
    EXPECT_EQ(core->StateMachine().Current(), HS::CountDown);
    core->Tick(0.02f);
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(core->StateMachine().Current(), HS::Battle);
    EXPECT_EQ(core->BattleData().RemainingSeconds(), 120);

    core->OnClickExit();
    EXPECT_EQ(core->StateMachine().Current(), HS::Pause);
    core->OnClickCancel();
    EXPECT_EQ(core->StateMachine().Current(), HS::Battle);
    // Cancelling returns straight to the battle without a new countdown, so no count follows the
    // 0.
    EXPECT_EQ(counts.back(), 0);

    // Each round brings the core into one state, and the Quit at the start of the next round
    // leaves from it; the Quit after the loop covers the last one. The first round leaves the
    // battle started above.
    for (HS from : {HS::CountDown, HS::Battle, HS::Pause, HS::Settlement}) {
        core->Quit();
        EXPECT_EQ(core->StateMachine().Current(), HS::None);
        // Quitting drops the states themselves. The next battle builds new ones, so its countdown
        // begins at 3 again.
        EXPECT_FALSE(core->StateMachine().Get(HS::CountDown));
        GameOptions::Instance().bgmOn = true;
        music.clear();
        ASSERT_TRUE(core->StartBattle(2));
        EXPECT_EQ(music, std::vector<std::string>{"bgm_harvest"});
        EXPECT_EQ(static_cast<CountDownGameState*>(core->StateMachine().Get(HS::CountDown))->count, 3);
        // Pause is reached through Battle and the exit click; the other states are entered
        // directly.
        if (from != HS::CountDown) core->StateMachine().Change(from == HS::Pause ? HS::Battle : from);
        if (from == HS::Pause) core->OnClickExit();
        EXPECT_EQ(core->StateMachine().Current(), from);
    }
    core->Quit();
    EXPECT_FALSE(core->Initialised());
    EXPECT_EQ(core->DelayedCount(), 0u);
}

TEST_F(HarvestBattle, FieldCellsZonesAndRegrowth) {
    float x, z;
    // Areas are numbered from 1, nine in a line along z, 6 apart: area 9 lies 8 x 6 = 48 from the
    // first. Area 10 starts the next line, 6 further along x.
    HarvestField::AreaPosition(1, x, z);
    EXPECT_EQ(std::make_pair(x, z), std::make_pair(0.0f, 0.0f));
    HarvestField::AreaPosition(9, x, z);
    EXPECT_EQ(std::make_pair(x, z), std::make_pair(0.0f, -48.0f));
    HarvestField::AreaPosition(10, x, z);
    EXPECT_EQ(std::make_pair(x, z), std::make_pair(-6.0f, 0.0f));

    StartInBattle();
    auto& field = core->Field();
    int32_t cells = 0, blocked = 0;
    for (const auto& a : field.AreasList())
        for (const auto& c : a.cells) {
            ++cells;
            blocked += c.blocked;
            if (c.blocked) { EXPECT_EQ(c.plantType, 0); }
        }
    // 54 areas of 16 cells make 864. Blocked cells grow nothing and are left out of TotalPlants,
    // so shares are measured against what can be cut.
    EXPECT_EQ(cells, 54 * 16);
    EXPECT_GT(blocked, 0);
    EXPECT_EQ(core->BattleData().TotalPlants(), cells - blocked);
}

TEST_F(HarvestBattle, ACellCutAt3sRegrowsInTheWindowWhileTheTipEmpties) {
    StartInBattle();
    auto& field = core->Field();
    HarvestArea* area = nullptr;
    for (auto& a : field.AreasList())
        if (a.isReborn) area = &a;
    ASSERT_TRUE(area);
    // The start of the area's current cycle. The times below are taken from it rather than from
    // the start of the battle.
    const float cycle = area->lastRegrow;
    while (core->BattleData().Elapsed() < 3) core->Tick(0.1f);
    // Cuts the cell by hand: plant type 0 means empty, and waiting marks it for the next regrowth.
    area->cells[0].plantType = 0;  // cut
    area->cells[0].waiting = true;
    float regrown = -1;
    std::vector<std::pair<float, float>> fills;  // (elapsed, fill) while the tip shows
    while (core->BattleData().Elapsed() < 10.45f) {
        core->Tick(0.1f);
        const float e = core->BattleData().Elapsed();
        if (regrown < 0 && !area->cells[0].waiting) regrown = e;
        if (area->tipShown) fills.emplace_back(e, area->tipFill);
    }
    // Regrowth comes with the first frame past 8.5 s, so it may be late by one step of 0.1 s plus
    // some rounding.
    EXPECT_GT(regrown - cycle, 8.5f);
    EXPECT_LT(regrown - cycle, 8.65f);
    EXPECT_EQ(area->cells[0].plantType, area->plantType);
    // The window from 8.5 to 10 s holds about 15 frames of 0.1 s; asking for ten keeps the loop
    // below from passing on an empty list.
    ASSERT_GE(fills.size(), 10u);
    EXPECT_FLOAT_EQ(fills[0].second, 1.0f);  // the first window frame shows the tip full
    // The tip empties evenly over the 1.5 s of the window: 9.25 s into the cycle it reads (10 -
    // 9.25) / 1.5 = 0.5. The first frame is left out because it is shown full whatever its time.
    for (size_t i = 1; i < fills.size(); ++i)
        EXPECT_NEAR(fills[i].second, (10 - (fills[i].first - cycle)) / 1.5f, 1e-4) << fills[i].first;
    EXPECT_FALSE(area->tipShown);  // past 10 s the next cycle began
    EXPECT_NEAR(area->lastRegrow - cycle, 10.0f, 0.11f);
}

TEST_F(HarvestBattle, WaterSlowsOnlyInBattleAndLeavingItEndsTheSlowDownInAnyState) {
    StartInBattle();
    auto& field = core->Field();
    ASSERT_FALSE(field.Water().empty());
    const auto& water = field.Water()[0].frame;
    auto* v = field.View(1);
    auto* buffs = E(1)->GetComponent<HarvestBuffComponent>();
    // The starting place is dry, as the check below confirms, and serves later as the way out of
    // the water.
    const float dryX = v->x, dryZ = v->z;
    ASSERT_FALSE(field.Water()[0].Contains(dryX, dryZ));
    v->x = water.x;
    v->z = water.z;
    core->Tick(0.02f);
    EXPECT_TRUE(buffs->Find(601));
    core->OnClickExit();  // out of Battle while in the water
    removed.clear();
    v->x = dryX;
    v->z = dryZ;
    // Leaving has to be handled in the pause as well. This slow-down never runs out by time, so a
    // missed exit would keep the harvester slow.
    core->Tick(0.02f);
    EXPECT_FALSE(buffs->Find(601));
    EXPECT_EQ(removed, std::vector<int32_t>{601});
    v->x = water.x;  // entering outside Battle slows nothing
    v->z = water.z;
    core->Tick(0.02f);
    EXPECT_FALSE(buffs->Find(601));
}

TEST_F(HarvestBattle, ALongFrameOverTheWindowEndsTheCycle) {
    // A reborn area cut early: its regrowth window is 8.5..10 s after the cycle's start.
    StartInBattle();
    auto& field = core->Field();
    HarvestArea* area = nullptr;
    for (auto& a : field.AreasList())
        if (a.isReborn) area = &a;
    ASSERT_TRUE(area);
    area->cells[0].plantType = 0;
    area->cells[0].waiting = true;
    for (int i = 0; i < 42; ++i) core->Tick(0.2f);  // 8.4 s
    EXPECT_FALSE(area->tipShown);
    // From 8.4 s this frame lands at 10.2 s, past both ends of the window. The cell stays cut, and
    // the new cycle starts at the frame's time, 10.2 s, not at 10.
    core->Tick(1.8f);  // 10.2 s: jumped over the window
    EXPECT_TRUE(area->cells[0].waiting);
    EXPECT_NEAR(area->lastRegrow, 10.2f, 1e-3);
    while (core->BattleData().Elapsed() < 18.6f) core->Tick(0.1f);
    // Counted from 10.2 s, the next window opens at 18.7 s. At about 18.6 s the cell is still
    // waiting, and 0.2 s more brings it back.
    EXPECT_TRUE(area->cells[0].waiting);
    core->Tick(0.2f);
    EXPECT_FALSE(area->cells[0].waiting);
    EXPECT_EQ(area->cells[0].plantType, area->plantType);
}

TEST_F(HarvestBattle, TeleportResetsBaseSpeedKeepsBuffsAndHoldsThePair) {
    StartInBattle();
    auto& field = core->Field();
    auto& tp = field.Teleports();
    ASSERT_EQ(tp.size(), 2u);
    // Keeps the points from switching by their own clock while the test uses them.
    for (auto& t : tp) t.timeRandomEnable = false;
    E(1)->GetComponent<AttributeComponent>()->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64(4.5f));
    HarvestBattleRules::ApplyBuff(1, HarvestBuffType::SpeedUp20Percent);
    auto* v = field.View(1);
    // Starts 2.5 to the side of the point and drives towards it. Input and facing are both set, so
    // no turn is needed.
    v->x = tp[0].zone.frame.x + 2.5f;
    v->z = tp[0].zone.frame.z;
    v->inputX = v->fx = -1;
    v->inputZ = v->fz = 0;
    // At 4.5 x 1.2 = 5.4 a second, 30 steps of 0.02 s cover 3.24, more than the 2.5 to the centre.
    // The loop stops as soon as the flag shows the transit.
    for (int i = 0; i < 30 && !E(1)->HasFlag(HarvestAttribute::Uncheckable); ++i) core->Tick(0.02f);
    ASSERT_TRUE(E(1)->HasFlag(HarvestAttribute::Uncheckable));
    EXPECT_NEAR(v->x, tp[1].zone.frame.x, 1e-4);  // no trailers: at once
    const float base = static_cast<float>(E(1)->GetComponent<AttributeComponent>()->Get(HarvestAttribute::BaseMoveSpeed));
    // Teleporting sets the base speed to 5 whatever it was before, while the buff stays on: 5 x
    // 1.2 = 6.
    EXPECT_FLOAT_EQ(base, 5.0f);
    EXPECT_NEAR(Speed(1), 6.0f, 1e-4);
    E(1)->GetComponent<AttributeComponent>()->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64{});
    // A second harvester at the busy pair is ignored.
    auto* other = field.View(2);
    other->x = tp[0].zone.frame.x;
    other->z = tp[0].zone.frame.z;
    // -1 stands for being in no teleport, so the harvester counts as newly arrived and is turned
    // away just because the pair is held.
    other->inTeleport = -1;
    core->Tick(0.02f);
    EXPECT_FALSE(E(2)->HasFlag(HarvestAttribute::Uncheckable));
    // 3.2 s outlast the 3 s hold, after which the flag is gone and the pair is free again.
    for (int i = 0; i < 32; ++i) core->Tick(0.1f);
    EXPECT_FALSE(E(1)->HasFlag(HarvestAttribute::Uncheckable));
    EXPECT_TRUE(tp[0].recordHarvestList.empty());
}

TEST_F(HarvestBattle, APointTogglesOnceInEachTenthSecondAndNeverInTransit) {
    StartInBattle();
    auto& tp = core->Field().Teleports();
    ASSERT_EQ(tp.size(), 2u);
    // For each point, the whole second at which its latch was seen to drop. A drop between two
    // frames marks one draw.
    std::vector<std::vector<int>> draws(tp.size());
    std::vector<bool> latch;
    for (const auto& t : tp) latch.push_back(t.latch);
    while (core->BattleData().Elapsed() < 65) {
        const float e = core->BattleData().Elapsed();
        // Covers the draw due at 30 s, which therefore has to be missing from the list below.
        const bool busy = e >= 25 && e < 35;  // a harvester in transit through the pair
        for (auto& t : tp) t.recordHarvestList.assign(busy ? 1 : 0, 99);
        core->Tick(0.1f);
        for (size_t i = 0; i < tp.size(); ++i) {
            // The cast drops the fraction, so a draw seen a little after 20 s is noted as 20.
            if (latch[i] && !tp[i].latch) draws[i].push_back(static_cast<int>(core->BattleData().Elapsed()));
            latch[i] = tp[i].latch;
        }
    }
    for (const auto& d : draws) EXPECT_EQ(d, (std::vector<int>{10, 20, 40, 50, 60}));
}

TEST_F(HarvestBattle, QuitMidTeleportWithARespawnDueLeavesNothingToFire) {
    StartInBattle();
    auto& field = core->Field();
    auto& tp = field.Teleports();
    ASSERT_EQ(tp.size(), 2u);
    for (auto& t : tp) t.timeRandomEnable = false;
    // The return is due 2 to 4 s later. The steps below take at most 0.6 s, so it is still pending
    // at the quit.
    HarvestBattleRules::Kill(2, 3);
    ASSERT_EQ(core->RespawnsPending(), 1);
    E(1)->GetComponent<AttributeComponent>()->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64(4.5f));
    auto* v = field.View(1);
    // The same approach as in the teleport test, without the buff: 30 steps at 4.5 a second cover
    // 2.7, still more than the 2.5.
    v->x = tp[0].zone.frame.x + 2.5f;
    v->z = tp[0].zone.frame.z;
    v->inputX = v->fx = -1;
    v->inputZ = v->fz = 0;
    for (int i = 0; i < 30 && !E(1)->HasFlag(HarvestAttribute::Uncheckable); ++i) core->Tick(0.02f);
    ASSERT_TRUE(E(1)->HasFlag(HarvestAttribute::Uncheckable));  // through the pair, its 3 s running
    // Two delayed actions are open at this moment, the respawn and the end of the transit. Quit
    // has to drop both, or they would act on the next battle.
    core->Quit();
    EXPECT_EQ(core->DelayedCount(), 0u);
    EXPECT_EQ(core->RespawnsPending(), 0);
    EXPECT_EQ(core->StateMachine().Current(), HS::None);
    // The next battle runs its own course: six harvesters, points free, nothing late arriving.
    counts.clear();
    StartInBattle();
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 0}));  // counted from 3 again
    // 5 s are longer than the transit's 3 s and the longest respawn delay of 4 s, so anything left
    // over would fire in this time. A late respawn would show as a seventh harvester.
    for (int i = 0; i < 250; ++i) core->Tick(0.02f);
    EXPECT_EQ(core->BattleData().Participants().size(), 6u);
    for (const auto& t : core->Field().Teleports()) EXPECT_TRUE(t.recordHarvestList.empty());
    EXPECT_FALSE(E(core->BattleData().PlayerId())->HasFlag(HarvestAttribute::Uncheckable));
}

TEST_F(HarvestBattle, AStandingHarvestersTrailDoesNotPileUp) {
    StartInBattle();  // frozen: every harvester stands
    // Pushed straight into the list, so the trail gets 30 trailers without any score.
    for (int i = 0; i < 30; ++i) E(1)->Bundles().push_back({2101, 25});
    // 500 steps are 10 s. The trail records where the head has been, and without movement it must
    // not grow with each frame.
    for (int i = 0; i < 500; ++i) core->Tick(0.02f);
    const auto* v = core->Field().View(1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->trail.size(), 1u);
    ASSERT_EQ(v->segments.size(), 30u);
    for (const auto& s : v->segments) EXPECT_EQ(s, std::make_pair(v->x, v->z));  // stacked at the head
}

TEST_F(HarvestBattle, PropsSpawnOnTheClockAndArePickedOnce) {
    StartInBattle();
    auto& field = core->Field();
    // 19 s pass without a prop and the 20th brings two; another 20 s bring the next two.
    for (int i = 0; i < 19; ++i) core->Tick(1.0f);
    EXPECT_EQ(field.PropsOnField(), 0);
    core->Tick(1.0f);
    EXPECT_EQ(field.PropsOnField(), 2);
    for (int i = 0; i < 20; ++i) core->Tick(1.0f);
    EXPECT_EQ(field.PropsOnField(), 4);
    // Five on the field stop the clock; four resume it.
    for (auto& p : field.PropPoints())
        if (!p.haveProp) {
            // Marks a fifth prop by hand, without the spawner, to reach the limit at once.
            p.haveProp = true;
            break;
        }
    const int32_t counter = core->PropTimer().spawnCounter;
    for (int i = 0; i < 5; ++i) core->Tick(1.0f);
    EXPECT_EQ(core->PropTimer().spawnCounter, counter);

    // Two blades on one prop in one step: one pick.
    auto& point = field.PropPoints()[0];
    point.haveProp = point.colliderOn = true;
    point.propId = 1;  // speed
    // Both harvesters stand 1 below the point and face it, so both blades reach the prop in the
    // same step. The first pick has to empty the point before the second is looked at.
    for (int32_t id : {1, 2}) {
        auto* v = field.View(id);
        v->x = point.x;
        v->z = point.z - 1.0f;
        v->fx = 0;
        v->fz = 1;
        v->inputX = v->inputZ = 0;
    }
    added.clear();
    core->Tick(0.02f);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_FALSE(point.haveProp);
}

TEST_F(HarvestBattle, MendsPilesSpawnPointsAndComponentSlots) {
    StartInBattle();
    auto& field = core->Field();
    // Four piles cut from a harvester with three trailers: the existing three drop.
    auto* v = field.View(2);
    // Gives the view three trailer positions by hand. Piles are laid where trailers are, so the
    // fourth bundle has no place.
    v->segments.assign(3, {v->x, v->z});
    const size_t packs = field.Packs().size();
    field.DropPiles(2, 0, std::vector<PlantBundle>(4, {2101, 25}));
    EXPECT_EQ(field.Packs().size(), packs + 3);

    // No spawn point left for a returning AI: no view, the entity released.
    for (auto& p : field.SpawnPoints()) p.x = v->x, p.z = v->z;
    engine::LogCapture log;
    auto* e = core->BattleData().AddAi();
    // The loop above moved the spawn points onto harvester 2, so each is occupied. The call then
    // returns null and logs the reason instead of placing one harvester on another.
    EXPECT_FALSE(field.SpawnAi(*e, true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no spawn point"));

    // A prop without a template leaves its point free.
    const auto rows = PropTable::Rows();
    // With this single row, whatever the spawner draws is the prop without a model.
    PropTable::LoadFrom({{9, PropModel{9, "", "", 602, 0}}});
    const int32_t before = field.PropsOnField();
    EXPECT_EQ(PropSpawner::Spawn(2, field, core->Random()), 0);
    EXPECT_EQ(field.PropsOnField(), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "prop 9 has no template"));
    PropTable::LoadFrom(rows);

    // Past 200 component types the slots grow.
    while (ComponentTypeIndex::Count() < 201) ComponentTypeIndex::Next();
    struct Late : HarvesterComponent {
        void OnAttach() override {}
    };
    auto* late = E(1)->AddComponent<Late>();
    EXPECT_EQ(E(1)->GetComponent<Late>(), late);
    EXPECT_TRUE(E(1)->GetComponent<AttributeComponent>());
}

TEST_F(HarvestBattle, AnAiChoosesAmongTheAreasWithinTenOnly) {
    StartInBattle();
    auto& field = core->Field();
    const auto& areas = field.Areas();
    ASSERT_FALSE(areas.empty());
    size_t west = 0;
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].x < areas[west].x) west = i;
    // The AI state is called directly, without ticks, so no other state or movement changes the
    // direction.
    auto* ai = static_cast<FindResAiState*>(E(2)->AiStates()->Get(HarvesterAiStateId::FindResState));
    ASSERT_TRUE(ai);
    auto* v = field.View(2);
    // The distance limit is inclusive: an area at exactly 10 is still a candidate, while at 10.5
    // there is none.
    const struct {
        const char* name;
        float away, x, z;
    } cases[] = {
        {"exactly 10 west of the westmost area: its only candidate", 10.0f, 1, 0},
        {"farther than 10 from every area: the direction stays", 10.5f, 0.6f, 0.8f},
    };
    for (const auto& c : cases) {
        v->x = areas[west].x - c.away;
        v->z = areas[west].z;
        for (size_t j = 0; j < areas.size(); ++j) {
            // Confirms that the map leaves the westmost area as the one possible candidate;
            // otherwise the expected direction would depend on a random choice.
            if (j != west) {
                ASSERT_GT(std::hypot(areas[j].x - v->x, areas[j].z - v->z), 10.0f) << c.name;
            }
        }
        // A known unit direction to start from. The first case replaces it with due east, towards
        // the area, and the second has to leave it untouched.
        v->inputX = 0.6f;
        v->inputZ = 0.8f;
        ai->ChooseTarget();
        EXPECT_FLOAT_EQ(v->inputX, c.x) << c.name;
        EXPECT_FLOAT_EQ(v->inputZ, c.z) << c.name;
    }
}

TEST(HarvestAi, PickIndexAndRectangle) {
    // The results match a share of the count rounded up and held to the last index: 0.2 of 10 is
    // 2, 0.32 of 10 is 3.2 and gives 4, and 0.3 of 1 would give 1 but is held at 0.
    EXPECT_EQ(FindResAiState::PickIndex(0.2f, 10), 2u);
    EXPECT_EQ(FindResAiState::PickIndex(0.32f, 10), 4u);
    EXPECT_EQ(FindResAiState::PickIndex(0.2f, 5), 1u);
    EXPECT_EQ(FindResAiState::PickIndex(0.3f, 1), 0u);
    HarvestBattleQueries::Frame f{0, 0, 0, 1, 1, 0};
    // A rectangle 2 wide and 5 long reaches 1 and 2.5 from its centre. The edge belongs to it, so
    // this corner is inside and 1.01 is not.
    EXPECT_TRUE(HarvestBattleQueries::InRectangle(1, 2.5f, f, 2, 5));
    EXPECT_FALSE(HarvestBattleQueries::InRectangle(1.01f, 0, f, 2, 5));
    HarvestBattleQueries::Frame zero{0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(HarvestBattleQueries::InRectangle(0.5f, 0.5f, zero, 2, 5));  // zero directions: only the centre line counts
}

TEST(HarvestTables, BadRowsAreRefusedByKey) {
    engine::LogCapture log;
    auto props = CsvDataModelLoader::ParsePropModels(
        R"({"1":{"PropID":1,"Model":"m","BuffId":602},"x":{"PropID":2},"3":{"PropID":"three"},"4":7,"5":{}})", "PropModel");
    // Bad rows are dropped one by one and the good ones stay: "x" is no number as a key, row 3 has
    // text for a number, and row 4 is not an object. That leaves 1 and 5.
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props.at(1).BuffId, 602);
    EXPECT_EQ(props.at(5).PropID, 0);  // missing properties keep their defaults
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "key \"x\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "row 3"));
    // Text that is not JSON gives an empty table rather than an exception.
    EXPECT_TRUE(CsvDataModelLoader::ParseBuffs("{not json", "HarvestBuff").empty());

    HarvestBuffTable::Reset();
    HarvestBuffTable::LoadFrom(CsvDataModelLoader::ParseBuffs(
        R"({"601":{"ConfigId":601,"BuffRemoveType":2,"AttributeType":"63","AddValue":"-0.1"},
            "602":{"ConfigId":602,"AttributeType":"63,61","AddValue":"0.2"},
            "603":{"ConfigId":603,"AttributeType":"6x","AddValue":"1"}})",
        "HarvestBuff"));
    EXPECT_TRUE(HarvestBuffTable::Get(601));
    // Row 602 names two attributes but gives one value, and 603 has an attribute that is not a
    // number. Both are refused, while 601 from the same text is loaded.
    EXPECT_FALSE(HarvestBuffTable::Get(602));
    EXPECT_FALSE(HarvestBuffTable::Get(603));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "row 602"));
    // Puts the regular buff table back, since the rows loaded here are shared with the other tests
    // in the process.
    HarvestBuffTable::Reset();
    HarvestBuffTable::Load();
}

}  // namespace
