#pragma once
// The safe area the platform reports, in pixels with the origin at the bottom left; the whole
// screen unless one was set for the current resolution.
#include <cstdint>
#include "engine/math/Rect.h"
#include "engine/render/Screen.h"

namespace engine {

class ScreenSafeArea {
public:
    static Rect Get() {
        const auto& s = State();
        if (s.set && s.width == Screen::width() && s.height == Screen::height()) return s.area;
        return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    }
    static void Set(Rect area) {
        auto& s = State();
        s.area = area;
        s.width = Screen::width();
        s.height = Screen::height();
        s.set = true;
    }
    static void Clear() { State().set = false; }

private:
    struct Data {
        Rect area;
        int32_t width = 0, height = 0;
        bool set = false;
    };
    static Data& State() {
        static Data d;
        return d;
    }
};

// (0, 0) bottom left to (1, 1) top right of the screen; z is the distance along the view.
inline Vector3 WorldToViewportPoint(const class Camera& camera, const Vector3& world);

}  // namespace engine

#include "engine/render/Camera.h"

inline engine::Vector3 engine::WorldToViewportPoint(const Camera& camera, const Vector3& world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z};
}
