#pragma once
// Exposure triggers around the player's cell (least form: records Init and Shutdown).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class GridCellNeighbourhood;

class ExposureManager : public engine::Behaviour {
public:
    virtual void Init(GridCellNeighbourhood* cells) {
        tracker = cells;
        calls.push_back("Init");
    }
    virtual void Shutdown() { calls.push_back("Shutdown"); }
    GridCellNeighbourhood* tracker = nullptr;
    std::vector<std::string> calls;
};
