/*
 * Numbers the race's phases and switches between them by that number. RaceStateMachine passes its
 * calls on to an indexed machine with RaceStateId::Max slots, while the phases tell the dialogs of
 * their progress through small event structs that carry plain values.
 */
#pragma once
// The race's state machine, its state ids, the events of its phases for the race dialogs, and
// the race's sound names. The phases are RaceStateMachine.h.
#include <cstdint>
#include <memory>

#include "game/race/IndexedStateMachine.h"

// The values are slot indexes: a new phase needs its number here, before Max, and its place in
// AddRacePhases.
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
    // Time left as a share of the whole race, 1 at the start and 0 at the end.
    float RemainingRatio = 0;
};
struct StartCountdownEvent {
    int32_t Count = 0;
};
struct EndCountdownEvent {
    int32_t Seconds = 0;
};

struct SoundNames {
    // Each value is an index into the name table, so a new sound goes at the same place in both.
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
