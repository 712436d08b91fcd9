#pragma once
// A sweeping highlight over an interface element as recorded state: its sweep (the effect
// factor, 0..1), whether it runs, and how often it was started.
#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine::ui {

class UIShiny : public Clonable<UIShiny> {
public:
    float effectFactor = 0;
    bool isPlaying = false;
    int32_t plays = 0;

    // Starts the sweep, from its beginning when `reset`.
    void Play(bool reset = true) {
        if (reset) effectFactor = 0;
        isPlaying = true;
        ++plays;
    }
    void Stop(bool reset = false) {
        isPlaying = false;
        if (reset) effectFactor = 0;
    }
};

}  // namespace engine::ui
