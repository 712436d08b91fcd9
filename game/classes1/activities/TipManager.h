#pragma once
// The toast tip singleton (least form: the UI-camera getter it draws with).
#include <functional>

namespace engine {
class Camera;
}

class TipManager {
public:
    static inline std::function<engine::Camera*()> CameraGetter;
};
