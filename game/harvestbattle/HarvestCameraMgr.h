#pragma once
// The cameras of a mini-game scene: the interface camera, the world camera and the player's
// virtual camera, all set when the scene is built.
#include "foundation/kit/Singleton.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

class HarvestCameraMgr : public EngineSingleton<HarvestCameraMgr> {
public:
    engine::Camera* uiCamera = nullptr;
    engine::Camera* worldCamera = nullptr;
    engine::VirtualCamera* playerCamera = nullptr;

    engine::Camera* WorldCamera() const { return worldCamera; }
    engine::VirtualCamera* PlayerCamera() const { return playerCamera; }
};
