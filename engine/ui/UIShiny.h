#pragma once
// A shine sweeping across an interface element, as recorded state: its sweep (the effect factor,
// 0..1), whether it runs, how often it was started and whether the last start or stop reset it to
// its first frame.
#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine::ui {

class UIShiny : public Clonable<UIShiny> {
public:
    float effectFactor = 0;
    bool isPlaying = false;
    int32_t plays = 0;
    bool lastReset = false;

    // Starts the sweep, from its beginning when `reset`.
    void Play(bool reset = true) {
        if (reset) effectFactor = 0;
        isPlaying = true;
        lastReset = reset;
        ++plays;
    }
    void Stop(bool reset = false) {
        isPlaying = false;
        lastReset = reset;
        if (reset) effectFactor = 0;
    }
    bool IsPlaying() const { return isPlaying; }
    int32_t PlayCount() const { return plays; }
    bool LastReset() const { return lastReset; }
};

}  // namespace engine::ui
