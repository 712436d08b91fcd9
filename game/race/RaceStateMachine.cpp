/*
 * Runs the race from phase to phase on the physics step. The countdown and battle states count
 * seconds with their own SecondTicker, lower the counters in the shared RaceContext and publish
 * the new value for the dialogs. Start countdown leads to battle, battle to the end countdown, and
 * that to failure when the clock runs out; victory, pause and battle-over are requested from
 * outside these states. The end countdown carries on with the timeLeft that battle left behind.
 */
#include "game/race/RaceStateMachine.h"

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "foundation/eventbus/EventBus.h"
#include "game/race/ui/RaceDialogs.h"
#include "game/race/RaceEvents.h"
#include "game/race/Racer.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"
#include "proto/public/public.pb.h"

namespace {
template <class E>
void Publish(const E& e) {
    // Without a bus the event is dropped and the race goes on.
    if (EventBus* bus = RaceEvents::Bus()) bus->Publish(e);
}
void Sound(SoundNames::Id id) { AudioController::Instance().PlayOneShotSfx(SoundNames::Name(id)); }

void ShowMain(bool shown) {
    if (auto* d = TurboMianDialog::Instance()) shown ? d->Show() : d->Hide();
}
void ShowCountdown(bool shown, bool mask) {
    auto* d = TurboCountDownDialog::Instance();
    if (!d) return;
    if (!shown) return d->Hide();
    d->Show();
    d->SetMask(mask);
}
RaceTimeEvent TimeEvent(const RaceContext& c) {
    // With 30 of 120 seconds left the ratio is 0.25; a total of 0 gives 0 instead of a division by
    // zero.
    return {c.timeLeft, c.totalTime > 0 ? static_cast<float>(c.timeLeft) / static_cast<float>(c.totalTime) : 0.0f};
}
}  // namespace

namespace {
engine::Ref<IRaceOutcome>& CurrentOutcome() {
    static engine::Ref<IRaceOutcome> outcome;
    return outcome;
}
}  // namespace

IRaceOutcome* IRaceOutcome::Current() { return CurrentOutcome().Get(); }
void IRaceOutcome::SetCurrent(IRaceOutcome* outcome) { CurrentOutcome() = engine::Ref<IRaceOutcome>(outcome); }

// Add takes no index, so the order of these calls must match RaceStateId, by which ChangeState
// picks a phase. Two of the constructors publish the starting count and time, so the context must
// hold its final values before this runs.
void AddRacePhases(RaceController& controller) {
    RaceStateMachine& states = controller.States();
    states.AddState(std::make_unique<BattleState>(controller));
    states.AddState(std::make_unique<StartCountdownState>(controller));
    states.AddState(std::make_unique<EndCountdownState>(controller));
    states.AddState(std::make_unique<BattleOverState>(controller));
    states.AddState(std::make_unique<BattlePauseState>(controller));
    states.AddState(std::make_unique<GameFailureState>(controller));
    states.AddState(std::make_unique<GameVictoryState>(controller));
}

StartCountdownState::StartCountdownState(RaceController& c) : RacePhaseBase(c) {
    // Published on construction, not in Enter, so a listener that subscribes later first hears of
    // the count a second into the countdown.
    Publish(StartCountdownEvent{c.Context().startCount});
}

void StartCountdownState::Enter() {
    ShowMain(false);
    ShowCountdown(true, true);
}

void StartCountdownState::FixedTick(float dt) {
    auto& c = controller_.Context();
    if (second_.Add(dt)) {
        --c.startCount;
        Publish(StartCountdownEvent{c.startCount});
        Sound(SoundNames::CountdownBlow);
    }
    // From 3 the ticks publish 2, 1 and 0, and the one that reaches 0 also starts the battle. A
    // count that begins at 0 or less starts it on the first step.
    if (c.startCount <= 0) {
        controller_.ChangeState(static_cast<int32_t>(RaceStateId::Battle));
        Sound(SoundNames::CommonStart);
        if (GameOptions::Instance().bgmOn) AudioController::Instance().StartMusicByKey("theme_bgm_1");
    }
}

void StartCountdownState::Exit() { ShowCountdown(false, false); }

BattleState::BattleState(RaceController& c) : RacePhaseBase(c) { Publish(TimeEvent(c.Context())); }

void BattleState::Enter() {
    // A finished racer stays finished (a pause and resume does not set it racing again).
    for (IRaceStepper* s : controller_.Context().steppers) {
        auto* r = static_cast<Racer*>(s);
        if (!r->Data().finished) r->SetState(RacerStateId::Battle);
    }
    ShowMain(true);
}

void BattleState::FixedTick(float dt) {
    auto& c = controller_.Context();
    // The ticker is not reset on Enter, so a part of a second gathered before a pause still counts
    // after it.
    if (second_.Add(dt)) {
        --c.timeLeft;
        Publish(TimeEvent(c));
    }
    // With a threshold of 10 the end countdown takes over as timeLeft becomes 10; with 0 it takes
    // over at 0 and fails the race on its next step. The step that changes state does not move the
    // racers.
    if (c.endThreshold < c.timeLeft && c.timeLeft > 0)
        StepRacers(dt);
    else
        controller_.ChangeState(static_cast<int32_t>(RaceStateId::EndCountdown));
}

void EndCountdownState::Enter() {
    ShowCountdown(true, false);
    Publish(EndCountdownEvent{controller_.Context().timeLeft});
}

void EndCountdownState::FixedTick(float dt) {
    auto& c = controller_.Context();
    if (second_.Add(dt)) {
        --c.timeLeft;
        Publish(EndCountdownEvent{c.timeLeft});
    }
    if (c.timeLeft < 1)
        controller_.ChangeState(static_cast<int32_t>(RaceStateId::GameFailure));
    else
        StepRacers(dt);
}

void EndCountdownState::Exit() { ShowCountdown(false, false); }

// Only Exit sets the scale back to 1, so a pause must end through a state change or time stays
// stopped.
void BattlePauseState::Enter() { engine::Time::SetTimeScale(0); }
void BattlePauseState::Exit() { engine::Time::SetTimeScale(1); }

void GameFailureState::Enter() {
    for (IRaceStepper* s : controller_.Context().steppers) static_cast<Racer*>(s)->Stop();
    ShowMain(false);
    auto* manager = IRaceOutcome::Current();
    if (manager && manager->FailureDialog()) manager->FailureDialog()->Show();
    // Failure settles with rank 0, even when there is no dialog to show; victory sends 0 only if
    // the player is not found.
    if (manager) manager->SendSettle(0);
}

void GameVictoryState::Enter() {
    ShowMain(false);
    auto* manager = IRaceOutcome::Current();
    if (manager && manager->VictoryDialog()) manager->VictoryDialog()->Show();
    Racer* player = controller_.Context().Player();
    if (manager) manager->SendSettle(player ? player->Data().rank : 0);
}
