#pragma once
// The screen as data: size in pixels and the safe area the platform reports (origin at the bottom
// left). Tests and the app set them; the default is a 1080 x 1920 portrait phone without insets.
#include <cstdint>
#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    static int32_t width() { return State().width; }
    static int32_t height() { return State().height; }
    // The safe area; the whole screen unless one was set.
    static Rect safeArea() {
        const auto& s = State();
        return s.hasSafeArea ? s.safe : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    }
    // Sets the size and resets the safe area to the whole screen.
    static void SetResolution(int32_t w, int32_t h) {
        State().width = w;
        State().height = h;
        State().hasSafeArea = false;
    }
    static void SetSafeArea(Rect area) {
        State().safe = area;
        State().hasSafeArea = true;
    }

private:
    struct Data {
        int32_t width = 1080, height = 1920;
        Rect safe;
        bool hasSafeArea = false;
    };
    static Data& State() {
        static Data d;
        return d;
    }
};

// The application's run-time flags.
class Application {
public:
    // True inside the engine's editor; the headless engine is never one unless a test says so.
    static inline bool isEditor = false;
};

}  // namespace engine
