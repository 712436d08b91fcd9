#pragma once
// The hashes of the character animator's parameter names, computed once.
#include <cstdint>

struct CharacterAnimParams {
    static const int32_t MoveState, MoveSpeed, Run, Felling, Mining, Gathering, Seeding, Watering, Reaping,
        Skate_Up, Skate_Down, IdleB, IdleC, IdleD, IdleE, IdleF, HighFive, Sit, Dance, Applaud, Victory;
};
