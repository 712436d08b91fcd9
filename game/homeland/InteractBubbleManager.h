#pragma once
// Least form: records Init and Shutdown.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class InteractBubbleManager : public engine::Behaviour {
public:
    virtual void Init() { calls.push_back("Init"); }
    virtual void Shutdown() { calls.push_back("Shutdown"); }
    std::vector<std::string> calls;
};
