#pragma once
// The race's flow: start countdown, battle with its clock, end countdown, pause while the exit
// confirmation is open, failure and victory (which report the result), and the neutral
// battle-over state; their events for the race dialogs; the race's sound names.
#include <cstdint>

#include "game/race/RaceController.h"
#include "game/race/IndexedStateMachine.h"

enum class RaceStateId : int32_t {
    Battle = 0,
    StartCountdown = 1,
    EndCountdown = 2,
    BattleOver = 3,
    BattlePause = 4,
    GameFailure = 5,
    GameVictory = 6,
    Max = 7
};

struct RaceTimeEvent {
    int32_t RemainingSeconds = 0;
    float RemainingRatio = 0;
};
struct StartCountdownEvent {
    int32_t Count = 0;
};
struct EndCountdownEvent {
    int32_t Seconds = 0;
};

struct SoundNames {
    enum Id : int32_t {
        Buff2 = 0,
        RaceFinish,
        CountdownBlow,
        CommonStart,
        HitPlayer1,
        HitPlayer2,
        HitPlayer3,
        CoinPickup,
        ArenaDefeat,
        ArenaVictory
    };
    static const char* Name(Id id);
};

class RaceStateMachine {
public:
    void AddState(std::unique_ptr<IndexedState> state) { machine_.Add(std::move(state)); }
    void ChangeState(int32_t index) { machine_.Change(index); }
    void RevertState() { machine_.ReturnToPrevious(); }
    void FixedTick(float dt) { machine_.FixedTick(dt); }
    void Tick(float dt) { machine_.Tick(dt); }
    void LateTick(float dt) { machine_.LateTick(dt); }
    int32_t CurrentState() const { return machine_.Current(); }
    IndexedState* State(RaceStateId id) const { return machine_.At(static_cast<int32_t>(id)); }

private:
    IndexedStateMachine<static_cast<size_t>(RaceStateId::Max), true> machine_;
};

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
