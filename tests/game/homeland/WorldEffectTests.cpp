/*
 * Checks how timed world effects start, stop and change the player's movement speed. Each test
 * puts effects in the land's effect map and calls Init, which starts those not yet expired,
 * records them as running, applies their buffs and sets a timer for those with an end. Results are
 * read back from the running map, the speed factor and the timer service. The effect settings must
 * be in the config tables before Init, which SetUp takes care of.
 */
#include <gtest/gtest.h>

#include "game/homeland/PropEffects.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/WorldEffectLogic.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Shop.h"

namespace homeland_test {
namespace {

using namespace ::Core::Model::WorldV2::Effect;

class WorldEffectTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        ConfigTables::Props = std::make_shared<::Core::Model::WorldV2::Resource::PropCfgBundle>();
        Config(1, 0.5f, 0);
        Config(2, 0.25f, 9001);
    }
    // Gives the effect one speed buff aimed at the player. A summoned id of 0 adds no creature:
    // with effects 1 and 2 both running, a single one is active.
    void Config(int32_t id, float speed, int32_t summoned) {
        auto cfg = std::make_shared<EffectCfg>();
        cfg->id = id;
        auto buff = std::make_shared<BuffCfg>();
        buff->buffType = BuffType::RoleMovementSpeed;
        buff->target = kPlayer;
        buff->effectValue = speed;
        cfg->buffList.push_back(buff);
        cfg->summonedCreatureId = summoned;
        ConfigTables::Props->effectValueInfoMap.Set(id, cfg);
    }
    void Effect(int32_t id, int64_t endTime) {
        auto e = std::make_shared<EffectData>();
        e->effectId = id;
        e->endTime = endTime;
        detail_->Effects->effectMap.SetItem(id, e);
    }
    bool Running(int32_t id) const { return detail_->Effects->runningEffects.ContainsKey(id); }
    // Reads 0 both when no buff was ever applied and when it was taken away again, so a test has
    // to see a non-zero speed first to prove a removal.
    float Speed() const {
        auto detail = detail_->Buffs->roleFactor->factorDetail.GetValueOrDefault(kPlayer, nullptr);
        return detail ? detail->attrFactor.GetValueOrDefault(BuffApplier::MovementSpeedAttr, 0.0f) : 0.0f;
    }
    TimerService timers;
    WorldEffectLogic effects;
};

TEST_F(WorldEffectTest, EndlessEffectRunsUntilRelease) {
    // An end time of -1 means no end, so no timer is registered and Release is what stops the
    // effect.
    Effect(1, -1);
    effects.Init(&timers);
    EXPECT_TRUE(Running(1));
    EXPECT_FLOAT_EQ(Speed(), 0.5f);
    EXPECT_FALSE(timers.Contains("world_effect_1"));
    Run(10.0f);
    EXPECT_TRUE(Running(1));
    effects.Release();
    EXPECT_FALSE(Running(1));
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
}

TEST_F(WorldEffectTest, ExpiredEffectIsNotStarted) {
    Effect(1, Now() - 1);
    effects.Init(&timers);
    EXPECT_FALSE(Running(1));
}

TEST_F(WorldEffectTest, TwoRefreshesLeaveOneRunAndOneTimer) {
    Effect(1, Now() + 30);
    effects.Init(&timers);
    // Starting the effect a second time would add its buff again, giving 1.0 instead of 0.5, and
    // could leave a second timer.
    effects.Refresh();
    EXPECT_TRUE(Running(1));
    EXPECT_FLOAT_EQ(Speed(), 0.5f);
    EXPECT_EQ(timers.Count(), 1);
    Run(31.0f);
    EXPECT_FALSE(Running(1));
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
}

TEST_F(WorldEffectTest, ZeroSecondTimerWhenIdleStopsTheEffectInsideAddTimer) {
    // An effect ending within the second: not expired when tested, 0 whole seconds left when its
    // timer is added (the server clock reads the next second by then).
    const int64_t server = Now();
    Effect(1, server + 1);
    int calls = 0;
    // The first reading leaves 1 s, so the effect passes the expiry test; the later ones leave
    // server + 1 - (server + 1) = 0 s for the timer.
    TimeKit::SetupServerTimeGetter([&] { return ++calls == 1 ? server : server + 1; });
    effects.Init(&timers);
    EXPECT_FALSE(Running(1));  // started, then stopped by its 0 s timer, never left running
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(timers.IsRunning());
}

TEST_F(WorldEffectTest, ChangeOfEndTimeRearmsTheTimer) {
    Effect(1, Now() + 5);
    effects.Init(&timers);
    auto changed = std::make_shared<EffectData>();
    changed->effectId = 1;
    changed->endTime = Now() + 20;
    detail_->Effects->effectMap.SetItem(1, changed);  // Refresh runs on the change
    // At 6 s the old end of 5 s has passed and must have no effect any more; at 6 + 15 = 21 s the
    // new end of 20 s has passed too.
    Run(6.0f);
    EXPECT_TRUE(Running(1));
    Run(15.0f);
    EXPECT_FALSE(Running(1));
}

TEST_F(WorldEffectTest, SpeedEffectsAddUpAndSummonedJoins) {
    Effect(1, -1);
    Effect(2, -1);
    effects.Init(&timers);
    EXPECT_FLOAT_EQ(Speed(), 0.75f);
    EXPECT_EQ(detail_->Summoned->ActiveSummoned.Count(), 1);
    // Takes back just what effect 2 brought, its 0.25 and its creature, and leaves the 0.5 of
    // effect 1.
    EffectDataExtensions::StopEffect(2);
    EXPECT_FLOAT_EQ(Speed(), 0.5f);
    EXPECT_EQ(detail_->Summoned->ActiveSummoned.Count(), 0);
}

}  // namespace
}  // namespace homeland_test
