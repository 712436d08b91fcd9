#pragma once
// Summoned units of a scene (least form: spawns nothing, records Init and Shutdown).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class SummonedManager : public engine::Behaviour {
public:
    virtual void Init() { calls.push_back("Init"); }
    virtual void Shutdown() { calls.push_back("Shutdown"); }
    std::vector<std::string> calls;
};
