#pragma once
// A small 3D stage shown over the game: showing it switches the game camera off (nothing of the
// world is drawn behind it), hiding it switches the game camera back on.
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

class StageRenderBase : public engine::Behaviour {
public:
    virtual void Show();
    virtual void Hide();
    // Puts the interface camera on top of `camera` (drawn after it, into the same target).
    void StackUiCamera(engine::Camera* camera);
};
