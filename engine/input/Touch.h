#pragma once
// One finger on the screen as a frame sees it. A finger that lifts is still listed, as Ended, in
// the frame it lifted; the next frame drops it.
#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase : int8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;
    Vector2 position;       // screen pixels
    Vector2 deltaPosition;  // moved since the last frame (zero when it began)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
