#pragma once
// Base of the full-screen 3D renders (resource stage, arena line-up, animal detail): while one is
// active the game camera is off, so nothing of the world is drawn behind it.
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

class RenderCameraSwitch : public engine::Behaviour {
public:
    // Puts the interface camera on `camera`'s overlay stack (drawn after it, into the same
    // target) unless it is there already; nothing without a camera manager or interface camera.
    void AttachUICamera(engine::Camera* camera);
    // The render object on, the game camera off.
    virtual void Activate();
    // The game camera on, the render object off.
    virtual void Deactivate();
};
