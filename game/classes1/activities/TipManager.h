#pragma once
// The toast tip singleton (least form: the UI-camera getter it draws with, and the toasts shown,
// recorded, with the same text again within 2 seconds shown once).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace engine {
class Camera;
}

class TipManager {
public:
    static inline std::function<engine::Camera*()> CameraGetter;

    static constexpr double kRepeatSeconds = 2.0;
    // The toasts shown, in order.
    static inline std::vector<std::string> Shown;

    static void ShowTip(const std::string& text) {
        const double now = engine::Time::RealtimeSinceStartup();
        if (text == lastText_ && now - lastTime_ < kRepeatSeconds) return;
        lastText_ = text;
        lastTime_ = now;
        Shown.push_back(text);
    }
    static void Reset() {
        Shown.clear();
        lastText_.clear();
        lastTime_ = -1e9;
    }

private:
    static inline std::string lastText_;
    static inline double lastTime_ = -1e9;
};
