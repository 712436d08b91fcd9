#pragma once
// Keeps its object turned to the game camera found at start: a canvas looks the camera's way,
// anything else faces the camera. Survival's own; the base kit's LookAtCamera (foundation/kit)
// copies the rotation of a camera it is given.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace CoreSurvives {

class LookAtCamera : public engine::Behaviour {
public:
    bool isCanvas = false;
    engine::Ref<engine::Camera> gameCamera;

    void Start() override;
    void Update() override;
};

}  // namespace CoreSurvives
