#pragma once
// Least form: the shine's running state and the number of starts.
#include "engine/core/GameObject.h"

class UIShinyScale : public engine::Behaviour {
public:
    static constexpr float StepDuration = 0.15f;
    bool playOnStart = true;
    bool playing = false;
    int plays = 0;
    void Play() {
        playing = true;
        ++plays;
    }
    void Stop() { playing = false; }
};
