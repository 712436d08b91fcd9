#pragma once
// The race's flow: start countdown, battle with its clock, end countdown, pause while the exit
// confirmation is open, failure and victory (which report the result), and the neutral
// battle-over state.
#include <cstdint>

#include "game/race/RaceController.h"
#include "game/race/RaceStates.h"

class TurboGameResult;

// The end of a race as the scene that runs it shows and reports it: the result dialogs and the
// settle. The race manager implements it (the one created last; none once it is destroyed); a
// race without one ends without either.
class IRaceOutcome {
public:
    virtual TurboGameResult* FailureDialog() const { return nullptr; }
    virtual TurboGameResult* VictoryDialog() const { return nullptr; }
    virtual void SendSettle(int32_t /*rank*/) {}

    static IRaceOutcome* Current();
    static void SetCurrent(IRaceOutcome* outcome);

protected:
    ~IRaceOutcome() = default;
};

// The seven phases, in state id order, into the controller's machine.
void AddRacePhases(RaceController& controller);

// One second passes when the accumulated step time reaches 1 (the excess is dropped).
class SecondTicker {
public:
    bool Add(float dt) {
        acc_ += dt;
        if (acc_ < 1.0f) return false;
        acc_ = 0;
        return true;
    }

private:
    float acc_ = 0;
};

class StartCountdownState : public RacePhaseBase {
public:
    explicit StartCountdownState(RaceController& c);
    void Enter() override;
    void FixedTick(float dt) override;
    void Exit() override;

private:
    SecondTicker second_;
};

class BattleState : public RacePhaseBase {
public:
    explicit BattleState(RaceController& c);
    void Enter() override;
    void FixedTick(float dt) override;

private:
    SecondTicker second_;
};

class EndCountdownState : public RacePhaseBase {
public:
    using RacePhaseBase::RacePhaseBase;
    void Enter() override;
    void FixedTick(float dt) override;
    void Exit() override;

private:
    SecondTicker second_;
};

class BattleOverState : public RacePhaseBase {
public:
    using RacePhaseBase::RacePhaseBase;
};

class BattlePauseState : public RacePhaseBase {
public:
    using RacePhaseBase::RacePhaseBase;
    void Enter() override;
    void Exit() override;
};

class GameFailureState : public RacePhaseBase {
public:
    using RacePhaseBase::RacePhaseBase;
    void Enter() override;
};

class GameVictoryState : public RacePhaseBase {
public:
    using RacePhaseBase::RacePhaseBase;
    void Enter() override;
};
