#pragma once
// What the harvest mini-game's dialogs need of the harvest core: its events, the current match's
// data and its state. The core publishes the events and drives the state; until it runs there
// is no match and the state only records what it is set to.
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/eventbus/EventRecords.h"  // the harvest events

struct HarvestRound {
    int32_t secondsLeft = 120;
    float battleElapsed = 0.0f;  // grows only in the battle state
    int32_t localUid = 0;
};

class HarvestData {
public:
    static constexpr float kBattleSeconds = 120.0f;
    static std::optional<HarvestRound>& CurrentRound() {
        static std::optional<HarvestRound> round;
        return round;
    }
    static bool IsLocalPlayer(int32_t uid) { return CurrentRound() && CurrentRound()->localUid == uid; }
};

enum class HarvestState : int32_t { None = 0, CountDown = 1, Battle = 2, Pause = 3, Settlement = 4 };

class HarvestStateMachine {
public:
    static HarvestState& State() {
        static HarvestState state = HarvestState::None;
        return state;
    }
    // Nothing when unchanged; else the new state (the core's enter and leave run through OnChange).
    static void SetState(HarvestState state) {
        if (State() == state) return;
        State() = state;
        if (OnChange()) OnChange()(state);
    }
    static std::function<void(HarvestState)>& OnChange() {
        static std::function<void(HarvestState)> change;
        return change;
    }
};
