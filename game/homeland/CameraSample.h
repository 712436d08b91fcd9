#pragma once
// The rig's cameras of the homeland: a spawned focus camera (CameraSample), the main camera's fit
// to narrow screens (CameraAdapter, CameraFit).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class VirtualCamera;
}

class CameraSample : public engine::Behaviour {
public:
    engine::VirtualCamera* virtualCamera = nullptr;
    // Disables the camera at once and destroys its object after `delay` seconds.
    void Release(float delay);
    // Instantiates the camera template registered under `path` at `position`, named `path`; none
    // when there is no such template or it has no camera.
    static CameraSample* Spawn(const std::string& path, const engine::Vector3& position);
};

// Narrower screens than 9:16 see the same width of the world.
float CameraFit(float size, float aspect);

class CameraAdapter : public engine::Behaviour {
public:
    engine::VirtualCamera* mainCamera = nullptr;
    void Awake() override;
};
