#pragma once
// A homeland farm group as the grid farm actions see it: the stage it is in (1 sowing due,
// 2 watering due, 3 harvest due), implemented by the group's entity on an object above the
// targets it holds.
#include <cstdint>

class Interactable;

class IFarmGroupStage {
public:
    virtual ~IFarmGroupStage() = default;
    virtual int32_t CurrentStage() const = 0;
    // The group on the target's object or the nearest one above it; null when there is none.
    static IFarmGroupStage* Holding(Interactable* target);
};
