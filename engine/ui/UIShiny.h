#pragma once
// A shine sweeping across an interface element, as recorded state: whether it runs, how often it
// was started and whether the last start or stop reset it to its first frame.
#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine::ui {

class UIShiny : public Clonable<UIShiny> {
public:
    void Play(bool reset) {
        playing_ = true;
        lastReset_ = reset;
        ++plays_;
    }
    void Stop(bool reset) {
        playing_ = false;
        lastReset_ = reset;
    }
    bool IsPlaying() const { return playing_; }
    int32_t PlayCount() const { return plays_; }
    bool LastReset() const { return lastReset_; }

private:
    bool playing_ = false;
    bool lastReset_ = false;
    int32_t plays_ = 0;
};

}  // namespace engine::ui
