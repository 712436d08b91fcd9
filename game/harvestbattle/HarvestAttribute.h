#pragma once
// Attribute ids of a harvester, the buff ids and how a buff ends.
#include <cstdint>

// Ids 10..999 form families of ten: X0 derived, X1 base, X2 flat addition, X3 percent of the base.
// Ids from 1000 are flags, counted: on while greater than zero.
enum class HarvestAttribute : int32_t {
    None = 0,
    MoveSpeed = 60,
    BaseMoveSpeed = 61,
    MoveSpeedAddition = 62,
    MoveSpeedAdditionPercent = 63,
    Frozen = 1001,
    Disarmed = 1002,
    Uncheckable = 1003,
    Unharmed = 1004,
    Uncontrollable = 1005,
};

enum class HarvestBuffType : int32_t {
    SpeedDown30Percent = 601,
    SpeedUp20Percent = 602,
    Gear = 701,
    Frozen = 1001,
    Disarmed = 1002,
    UnCheckable = 1003,
    UnHarmed = 1004,
    Uncontrollable = 1005,
};

enum class BuffRemoveMode : int32_t { None = 0, Time = 1, Control = 2 };
