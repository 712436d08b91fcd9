// The race's flow, ranks, pacing and the racer's parts, on a built field.
#include <functional>

#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/race/ui/RaceDialogs.h"
#include "game/kit/ClockUtils.h"
#include "game/race/RacerParts.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using engine::Vector3;

// Checks a race's rules on a track built by the fixture: how states follow one another, how ranks
// and finish records are kept, how AI racers are paced, and how speed, contacts, spurts, impulses
// and effects behave. RaceRulesTest first subscribes to the countdown and time events, which
// collect in Counts, then starts the race, so a test begins with the start countdown running.
// Tests move time with Step, which ticks the race directly, or with Frames and Seconds. Racer
// parts are also called on their own, with their input values set by hand just before.
struct Counts {
    std::vector<int32_t> start, end;
    std::vector<RaceTimeEvent> time;
};

class RaceRulesTest : public RaceFixture {
protected:
    // The subscriptions come before Start() because the start countdown publishes its 3 while the
    // state is being built. The other way round that event would be lost and counts.start would
    // open with 2.
    void SetUp() override {
        RaceFixture::SetUp();
        bus.Subscribe<StartCountdownEvent>(EventHandler<StartCountdownEvent>([this](const StartCountdownEvent& e) { counts.start.push_back(e.Count); }));
        bus.Subscribe<EndCountdownEvent>(EventHandler<EndCountdownEvent>([this](const EndCountdownEvent& e) { counts.end.push_back(e.Seconds); }));
        bus.Subscribe<RaceTimeEvent>(EventHandler<RaceTimeEvent>([this](const RaceTimeEvent& e) { counts.time.push_back(e); }));
        Start();
    }
    // Hands the race a fixed 0.02 s per tick, whatever the time scale is. A countdown second takes
    // 51 steps, since 50 additions of 0.02f end just below 1.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) Race().FixedTick(0.02f);
    }
    // Adds one for each entry whose name matches, so the result is a running total over the played
    // list, not the number of sounds since the last call.
    int Sounds(const char* name) {
        int n = 0;
        for (const auto& s : AudioController::Instance().played) n += s.name == name;
        return n;
    }
    Racer* Ai(int id) { return Race().Context().Find(id); }
    Counts counts;
};

TEST_F(RaceRulesTest, CountdownPublishesThreeToZeroAndBattleStartsInTheStepOfZero) {
    EXPECT_EQ(State(), RaceStateId::StartCountdown);
    EXPECT_EQ(counts.start, std::vector<int32_t>{3});  // from the state's construction
    Step(50);                                          // 50 × 0.02f stays below 1 s in 32 bits
    EXPECT_EQ(counts.start, std::vector<int32_t>{3});
    Step(1);
    EXPECT_EQ(counts.start, (std::vector<int32_t>{3, 2}));
    Step(51);
    EXPECT_EQ(State(), RaceStateId::StartCountdown);
    EXPECT_EQ(Sounds("SFX_Common_Start"), 0);
    // This makes 153 steps in all, 51 for each of the three seconds. The last one publishes 0 and
    // enters Battle in the same tick, so no step ends with a count of 0 and the countdown still
    // current.
    Step(51);
    EXPECT_EQ(counts.start, (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(State(), RaceStateId::Battle);
    // Four counts were published but the blow is heard three times, and the start sound once.
    EXPECT_EQ(Sounds("SFX_UI_Countdown_Blow_1"), 3);
    EXPECT_EQ(Sounds("SFX_Common_Start"), 1);  // both in the last step
    EXPECT_EQ(PlayerRacer()->State(), RacerStateId::Battle);
}

TEST_F(RaceRulesTest, StateMachineEdgeCases) {
    RaceStateMachine& m = Race().States();
    const int32_t before = m.CurrentState();
    m.ChangeState(static_cast<int32_t>(RaceStateId::StartCountdown));  // current: nothing
    // No state has the number 7 or -1, and -1 is also what a machine reports before its first
    // change. Such a request is dropped and the current state stays, instead of leaving the race
    // in no state.
    m.ChangeState(7);
    m.ChangeState(-1);
    EXPECT_EQ(m.CurrentState(), before);
    RaceStateMachine fresh;
    fresh.RevertState();  // nothing before a first change
    EXPECT_EQ(fresh.CurrentState(), -1);
}

// A startCount of 0 lets the very next step end the start countdown, which saves its 153 steps.
// With timeLeft at 1, one second brings it to 0. The end countdown then opens by publishing that
// 0, and its first step finds nothing left and fails the race with a settle of rank 0.
TEST_F(RaceRulesTest, ThresholdZeroLosesAtTheEndCountdownsFirstStep) {
    Race().Context().startCount = 0;
    Step(1);
    ASSERT_EQ(State(), RaceStateId::Battle);
    Race().Context().timeLeft = 1;
    Step(51);  // a second: 0 left, so the battle hands over
    EXPECT_EQ(State(), RaceStateId::EndCountdown);
    EXPECT_EQ(counts.end, std::vector<int32_t>{0});
    Step(1);
    EXPECT_EQ(State(), RaceStateId::GameFailure);
    EXPECT_EQ(settles, std::vector<int32_t>{0});
    EXPECT_TRUE(manager->FailureDialog()->GetGameObject()->ActiveSelf());
}

TEST_F(RaceRulesTest, APauseKeepsTheSecondsLeftAndCancelResumes) {
    Race().Context().startCount = 0;
    Frames(3);
    ASSERT_EQ(State(), RaceStateId::Battle);
    // Time runs by Frames and Seconds in this test because Step passes its 0.02 s whatever the
    // time scale is, and so could not show that a scale of 0 stops the clock.
    Seconds(5);
    const int32_t left = Race().Context().timeLeft;
    TurboMianDialog::Instance()->exitBtn->Click();
    EXPECT_EQ(State(), RaceStateId::BattlePause);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(TurboExitConfirmDialog::Instance()->GetGameObject()->ActiveSelf());
    // Thirty seconds would use up a good part of the race if the battle still ran, so an unchanged
    // timeLeft shows that it stands still.
    Seconds(30);
    EXPECT_EQ(Race().Context().timeLeft, left);
    TurboExitConfirmDialog::Instance()->cancleBtn->Click();
    EXPECT_EQ(State(), RaceStateId::Battle);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(Race().Context().timeLeft, left);
    // Confirming leaves in failure: rank 0, once.
    TurboMianDialog::Instance()->exitBtn->Click();
    TurboExitConfirmDialog::Instance()->confitmBtn->Click();
    EXPECT_EQ(State(), RaceStateId::GameFailure);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // Confirming has already sent the settle for this race. A second request must add nothing, so
    // settles still holds a single 0.
    manager->SendSettle(0);
    EXPECT_EQ(settles, std::vector<int32_t>{0});
}

TEST_F(RaceRulesTest, CancelDuringTheStartCountdownGoesOnFromWhereItStopped) {
    Step(51);
    ASSERT_EQ(counts.start.back(), 2);
    manager->ChangeState(static_cast<int32_t>(RaceStateId::BattlePause));
    manager->ReturnToPreviousState();
    EXPECT_EQ(State(), RaceStateId::StartCountdown);
    // The countdown stood at 2 when the pause began, so one more second gives 1. Had the state
    // started over from 3, the last count here would be 2.
    Step(51);
    EXPECT_EQ(counts.start.back(), 1);
}

TEST_F(RaceRulesTest, FinishedRacersKeepTheirPlaceAndStayFinishedAfterAPause) {
    Race().Context().startCount = 0;
    Step(2);
    auto& ctx = Race().Context();
    // AI 3 crosses while second by progress: it takes place 1; the rest follow from 2.
    ctx.Find(1)->Data().progress = 0.5f;
    ctx.Find(2)->Data().progress = 0.6f;
    ctx.Find(3)->Data().progress = 0.55f;
    ctx.Find(4)->Data().progress = 0.1f;
    // By progress the order is 2, 3, 1, 4 (0.6, 0.55, 0.5, 0.1). Once 3 has finished, progress no
    // longer decides its place, and the racers still running share the places after it: 2 becomes
    // second and 1 third.
    Race().UpdateRanks();
    EXPECT_EQ(ctx.Find(3)->Data().rank, 2);
    bus.Publish(RacerFinishedEvent{3});
    Race().UpdateRanks();
    EXPECT_EQ(ctx.Find(3)->Data().rank, 1);
    EXPECT_EQ(ctx.Find(2)->Data().rank, 2);
    EXPECT_EQ(ctx.Find(1)->Data().rank, 3);
    EXPECT_EQ(ctx.Find(4)->Data().rank, 4);
    const int32_t first = ctx.Find(3)->Data().finishRemainingSeconds;
    // Ten seconds are taken off so that a second record would differ from the first and be
    // noticed.
    ctx.timeLeft -= 10;
    bus.Publish(RacerFinishedEvent{3});  // a second finish keeps the first record
    EXPECT_EQ(ctx.Find(3)->Data().finishRemainingSeconds, first);
    bus.Publish(RacerFinishedEvent{99});  // unknown: ignored
    // The player next: place 2, victory, settle {2}.
    bus.Publish(RacerFinishedEvent{1});
    // The player gets place 2 with a progress of 0.5, although racer 2 is at 0.6: a racer that has
    // finished ranks ahead of those still on the road.
    EXPECT_EQ(PlayerRacer()->Data().rank, 2);
    EXPECT_EQ(State(), RaceStateId::GameVictory);
    EXPECT_EQ(settles, std::vector<int32_t>{2});
    // A pause and resume leaves the finished racers stopped.
    manager->ChangeState(static_cast<int32_t>(RaceStateId::Battle));
    // In Battle the racers drive, but one that has finished must keep its end state and its
    // kinematic body, or it would set off again.
    EXPECT_EQ(ctx.Find(3)->State(), RacerStateId::EmpusTerminus);
    EXPECT_TRUE(ctx.Find(3)->View()->Body()->isKinematic);
}

TEST_F(RaceRulesTest, PacingIsOnBetweenTwentyPercentAndTheCeiling) {
    auto& ctx = Race().Context();
    auto* lead = static_cast<AIRacer*>(ctx.Find(2));
    auto* attend = static_cast<AIRacer*>(ctx.Find(3));
    auto* behind = static_cast<AIRacer*>(ctx.Find(4));
    EXPECT_EQ(lead->role, PacingRole::Lead);
    EXPECT_EQ(behind->role, PacingRole::Behind);
    // The leader value is the player's progress, and the AI racers get half of it, so the player
    // is in front in each row. The bounds differ: 0.2 already switches catch-up on, while 0.65
    // switches it off.
    struct Case {
        float leader;
        bool active;
    } cases[] = {{0.1f, false}, {0.19f, false}, {0.2f, true}, {0.5f, true}, {0.65f, false}, {1.0f, false}};
    for (const auto& c : cases) {
        ctx.Find(1)->Data().progress = c.leader;
        for (int id : {2, 3, 4}) ctx.Find(id)->Data().progress = c.leader * 0.5f;
        Race().UpdateRanks();
        Race().UpdatePacing(0.6f);
        EXPECT_EQ(lead->pacing.catchUpActive, c.active) << c.leader;
    }
    // Off: the cap snaps back to the base.
    lead->Data().maxSpeed = 3;
    lead->pacing.catchUpActive = false;
    lead->Step(0.02f);
    EXPECT_EQ(lead->Data().maxSpeed, lead->Data().baseMaxSpeed);
    // Attend within ±0.001 of the player keeps its cap; behind, the cap climbs to 1.25 B and holds.
    const float b = attend->Data().baseMaxSpeed;
    ctx.Find(1)->Data().progress = 0.5f;
    // The gap is 0.0005, half of the allowed 0.001, so Pace() must leave the cap as it is.
    attend->Data().progress = 0.5005f;
    attend->Data().maxSpeed = b;
    attend->Pace();
    EXPECT_EQ(attend->Data().maxSpeed, b);
    behind->Data().progress = 0.1f;
    // Twenty calls are more than a check of one change needs: they carry the cap to its limit and
    // show that further calls do not push it past. The second loop starts from 1.25 B and must
    // come all the way down to 0.7 B in as many calls.
    for (int i = 0; i < 20; ++i) behind->Pace();
    EXPECT_FLOAT_EQ(behind->Data().maxSpeed, 1.25f * behind->Data().baseMaxSpeed);
    behind->Data().progress = 0.9f;  // ahead: it falls, not below 0.7 B
    for (int i = 0; i < 20; ++i) behind->Pace();
    EXPECT_FLOAT_EQ(behind->Data().maxSpeed, 0.7f * behind->Data().baseMaxSpeed);
}

// Acceleration comes first: 10 + 2 × 0.02 = 10.04. A turn rate of 15 stays under the threshold of
// 20 and costs nothing. At 100 the loss is speed² × step × turn / loss, so 100.8 × 0.02 × 100 / 90
// = 2.24, which leaves 7.80. In the last row 11.9 + 0.2 = 12.1 is cut to the cap of 12.
TEST_F(RaceRulesTest, SpeedModelCases) {
    auto& d = PlayerRacer()->Data();
    struct Case {
        float speed, max, accel, turn, threshold, loss, want;
    } cases[] = {
        {10, 12, 2, 15, 20, 90, 10.04f},
        {10, 12, 2, 100, 20, 90, 10.04f - 10.04f * 10.04f * 0.02f * 100 / 90},
        {8.5f, 12, 0, 300, 20, 90, 8.5f},  // not above 9: no loss
        {11.9f, 12, 10, 0, 20, 90, 12},    // clamped to the cap
    };
    for (const auto& c : cases) {
        d.speed = c.speed;
        d.maxSpeed = c.max;
        d.acceleration = c.accel;
        d.turnRate = c.turn;
        d.turnThreshold = c.threshold;
        d.steeringSpeedLoss = c.loss;
        PlayerRacer()->Speed().Tick(0.02f);
        EXPECT_NEAR(d.speed, c.want, 1e-3) << c.speed << " " << c.turn;
    }
    EXPECT_NEAR(10.04f - 10.04f * 10.04f * 0.02f * 100 / 90, 7.80f, 0.01f);
    d.speed = 10;
    // The argument is a percentage of the present speed: 50 turns 10 into 5.
    PlayerRacer()->Speed().ScaleSpeed(50);
    EXPECT_EQ(d.speed, 5);
}

TEST_F(RaceRulesTest, StaticRoadblockContactsAndPushes) {
    Racer* r = PlayerRacer();
    auto& d = r->Data();
    r->SetState(RacerStateId::Battle);
    ContactResponse contacts(d, r->Impulses(), r, r->View());
    // With the racer facing +z, the z part of a unit normal is the cosine between the two, so the
    // expected speeds can be read from the normals below.
    r->View()->GetTransform()->SetRotation(engine::Quaternion::identity);  // facing +z
    const Vector3 at = r->View()->GetTransform()->Position();
    // Builds a contact with one point, placed from the racer against the normal. A normal of (0,
    // 0, -1) therefore puts the block one unit ahead of a racer that looks along +z.
    auto contact = [&](const char* tag, Vector3 normal) {
        RaceContact c;
        c.tag = tag;
        c.points.push_back({at - normal, normal});
        return c;
    };
    auto* body = r->View()->Body();
    // Head-on: minSpeed and a push of 7 back.
    d.speed = 10;
    d.maxSpeed = 12;
    contacts.HandleContactEnter(contact("StaticRoadblock", {0, 0, -1}));
    EXPECT_EQ(d.speed, d.minSpeed);
    ASSERT_EQ(r->Impulses().Count(), 1u);
    // Glancing at c = ∓0.5 and v = 10: ∓2.5.
    struct Case {
        Vector3 n;
        float want;
    } cases[] = {{Vector3::Normalize({0.866f, 0, -0.5f}), 7.5f}, {Vector3::Normalize({0.866f, 0, 0.5f}), 12.0f}};
    // The first normal has z = -0.5 and takes 2.5 off, giving 7.5. The second would give 12.5, but
    // the cap of 12 holds it. Speed and body velocity are set anew for each row, because the
    // contact before has changed the speed.
    for (const auto& c : cases) {
        d.speed = 10;
        body->velocity = {0, 0, 10};
        contacts.HandleContactEnter(contact("StaticRoadblock", c.n));
        EXPECT_NEAR(d.speed, c.want, 1e-3);
    }
    // Pressed head-on at v = 0: 0.0625 + step × acceleration each step.
    body->velocity = Vector3::zero;
    d.speed = 10;
    d.acceleration = 4;
    // The body stands still, yet the press costs 0.0625 + 0.02 × 4 = 0.1425, so a speed of 10
    // drops to 9.8575 in one step.
    contacts.HandleContactStay(contact("StaticRoadblock", {0, 0, -1}));
    EXPECT_NEAR(d.speed, 10 - (0.0625f + 0.02f * 4), 1e-4);
    // No contact points: zero direction, zero push.
    RaceContact empty;
    empty.tag = "Player";
    EXPECT_EQ(contacts.GetPushDirection(empty), Vector3::zero);
    // A finished racer takes no push.
    r->Impulses().Clear();
    d.finished = true;
    contacts.HandleContactEnter(contact("Player", {1, 0, 0}));
    EXPECT_EQ(r->Impulses().Count(), 0u);
}

TEST_F(RaceRulesTest, ASpurtHoldsDashSpeedForFiveSecondsOfWallClockThenTheCap) {
    Racer* r = PlayerRacer();
    auto& d = r->Data();
    r->SetState(RacerStateId::Battle);
    d.maxSpeed = 12;
    // Kept before the spurt, since the buff triples the value and has to give back exactly this
    // one when it ends.
    const float smooth = d.rotationSmooth;
    bus.Publish(SpurtRequestEvent{});
    EXPECT_TRUE(r->HasBuff("SpurtBuff"));
    EXPECT_EQ(d.speed, d.dashSpeed);
    EXPECT_GT(d.dashSpeed, d.maxSpeed);
    EXPECT_FLOAT_EQ(d.rotationSmooth, smooth * 3);
    EXPECT_EQ(Sounds("Buff2"), 1);
    bus.Publish(SpurtRequestEvent{});  // a second one changes nothing
    EXPECT_EQ(Sounds("Buff2"), 1);
    r->Update(0.02f);
    EXPECT_EQ(d.speed, d.dashSpeed);  // above the cap, the speed model leaves it
    engine::Time::SetTimeScale(0);    // wall clock runs on while paused
    clock->Advance(4.99);
    r->Update(0.02f);
    EXPECT_TRUE(r->HasBuff("SpurtBuff"));
    // Now 5.01 s of wall clock have passed since the spurt began, while the three updates add up
    // to just 0.06 s. The buff's end therefore comes from the clock and not from the step passed
    // to Update.
    clock->Advance(0.02);
    r->Update(0.02f);
    EXPECT_FALSE(r->HasBuff("SpurtBuff"));
    EXPECT_LE(d.speed, d.maxSpeed);
    EXPECT_FLOAT_EQ(d.rotationSmooth, smooth);
    // The time scale is shared by the whole process, so it goes back to 1 for the tests that
    // follow.
    engine::Time::SetTimeScale(1);
}

// An impulse of 1 s loses a fiftieth of its strength in a step of 0.02 s, so 5 becomes 4.9 and
// that is the momentum. The second impulse starts at 0.102 and falls to 0.09996, just under 0.1;
// it is removed in that same step and leaves no momentum behind.
TEST_F(RaceRulesTest, ImpulsesFadeAndTinyOnesNeverCount) {
    Racer* r = PlayerRacer();
    r->AddImpulse(Impulse(Vector3{0, 0, 5}, 1.0f, r));
    r->Impulses().Step();
    EXPECT_NEAR(r->Data().momentum.z, 5 - 5.0f / 50, 1e-4);
    r->Impulses().Clear();
    r->AddImpulse(Impulse(Vector3{0, 0, 0.1f + 0.1f / 50}, 1.0f, r));
    r->Impulses().Step();
    EXPECT_EQ(r->Impulses().Count(), 0u);
    EXPECT_EQ(r->Data().momentum, Vector3::zero);
}

// The short format drops whole hours: 3725 s are 62 min 5 s and show as 02:05. Negative time shows
// as zero. In the long format 90061 = 86400 + 3600 + 60 + 1 gives one of each unit, with the days
// not padded.
TEST(ClockUtilsTest, Formats) {
    EXPECT_EQ(ClockUtils::FormatMinutesSeconds(65), "01:05");
    EXPECT_EQ(ClockUtils::FormatMinutesSeconds(3725), "02:05");
    EXPECT_EQ(ClockUtils::FormatMinutesSeconds(-3), "00:00");
    EXPECT_EQ(ClockUtils::FormatDaysHoursMinutesSeconds(90061), "1D.01H.01'01S");
}

}  // namespace

namespace {

TEST_F(RaceRulesTest, SpeedLinesShowAboveZeroAndEmitFromTheExcess) {
    RacerEffects& fx = PlayerRacer()->Effects();
    ASSERT_TRUE(fx.speedEffect);
    auto* particles = fx.speedEffect->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(particles, nullptr);
    struct Case {
        float x;
        bool shown;
    } cases[] = {{2, true}, {0, false}, {-1.5f, false}, {0.5f, true}};
    for (const auto& c : cases) {
        fx.SetSpeedEffect(c.x);
        EXPECT_EQ(fx.speedEffect->ActiveSelf(), c.shown) << c.x;
        EXPECT_FLOAT_EQ(particles->emission.rateOverTime.constant, c.x * 5 + 1.5f) << c.x;
    }
}

}  // namespace

namespace {

TEST_F(RaceRulesTest, HitAndGoldEffectsRestartTheirParticlesWhereTheyHappen) {
    RacerEffects& fx = PlayerRacer()->Effects();
    struct Case {
        // PlayHit and PlayGold take different arguments, so each row wraps its call in one common
        // signature and both effects go through the same checks.
        const char* name;
        engine::GameObject* effect;
        std::function<void(const Vector3&)> play;
    } cases[] = {
        {"hit", fx.hitEffect.Get(), [&](const Vector3& p) { fx.PlayHit(true, p); }},
        {"gold", fx.goldEffect.Get(), [&](const Vector3& p) { fx.PlayGold(p); }},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.effect, nullptr) << c.name;
        auto* particles = c.effect->GetComponentInChildren<engine::ParticleSystem>(true);
        ASSERT_NE(particles, nullptr) << c.name;
        c.play({1, 2, 3});
        // Set by hand between the two plays. It must be 0 after the second, which shows that the
        // old particles were cleared and the effect did not simply go on.
        particles->particleCount = 7;
        c.play({4, 5, 6});  // again while playing: from the start
        EXPECT_TRUE(c.effect->ActiveSelf()) << c.name;
        EXPECT_EQ(c.effect->GetTransform()->Position(), (Vector3{4, 5, 6})) << c.name;
        EXPECT_TRUE(particles->isPlaying) << c.name;
        EXPECT_EQ(particles->playCount, 2) << c.name;
        EXPECT_EQ(particles->particleCount, 0) << c.name;
    }
}

}  // namespace
