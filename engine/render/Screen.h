#pragma once
// The device screen in pixels; settable (tests, the headless app's window size).
#include <cstdint>

namespace engine {

class Screen {
public:
    static int32_t width();
    static int32_t height();
    static void SetResolution(int32_t width, int32_t height);
};

}  // namespace engine
