#pragma once
// A thing that can stand inside a trigger area, known there by its element id (characters are).
#include <cstdint>

class ITriggerOccupant {
public:
    virtual ~ITriggerOccupant() = default;
    virtual int32_t ElementId() const = 0;
};
