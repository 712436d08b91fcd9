#pragma once
// The move states of a character model's animator (the value of its "MoveState" parameter).
#include <cstdint>

enum class MoveState : int32_t {
    Default = -1,
    Move = 0,
    Idle = 1,
    Sit = 2,
    IdleB = 3,
    IdleC = 4,
    HighFive = 5,
    Fishing_Idle = 6,
    Fishing_Collect = 7,
    Fishing_Toss = 8,
    Skate_Up = 9,
    IdleD = 20,
    IdleE = 21,
    IdleF = 22,
    Dance = 23,
    Applaud = 24,
    Victory = 25,
};
