#pragma once
// Least form: records Init, Shutdown and each limit bubble asked for (element id, value).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

class InteractBubbleManager : public engine::Behaviour {
public:
    virtual void Init() { calls.push_back("Init"); }
    virtual void Shutdown() { calls.push_back("Shutdown"); }
    virtual void ShowLimitBubble(int32_t elementId, int32_t value) { limitBubbles.emplace_back(elementId, value); }
    std::vector<std::string> calls;
    std::vector<std::pair<int32_t, int32_t>> limitBubbles;
};
