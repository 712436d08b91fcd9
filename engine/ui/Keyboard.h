#pragma once
// The on-screen keyboard as recorded state: its height in interface units (0 while hidden) and
// the change event. The platform layer (or a test) reports the height.
#include "engine/base/Event.h"

namespace engine::ui {

class Keyboard {
public:
    static float Height() { return height_; }
    static void SetHeight(float height) {
        if (height == height_) return;
        height_ = height;
        HeightChanged().Invoke(height);
    }
    static Event<float>& HeightChanged() {
        static Event<float> event;
        return event;
    }

private:
    static inline float height_ = 0.0f;
};

}  // namespace engine::ui
