#pragma once
// Raises onBlendComplete once the camera brain has finished blending into this object's virtual
// camera. Each time the camera goes live a wait starts: it checks the brain at once and then
// every frame, and ends at the first check that finds the brain not blending, firing only when
// the brain's active camera is this one.
#include <cstdint>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class CameraBrain;
class VirtualCamera;
}  // namespace engine

class CameraBlendListener : public engine::Behaviour {
public:
    engine::Ref<engine::CameraBrain> cameraBrain;
    engine::Event<> onBlendComplete;

    engine::VirtualCamera* VirtualCamera() const { return virtualCamera_.Get(); }
    // Waits started and not yet ended.
    int32_t Waiting() const { return waiting_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCameraLive();
    // False while the brain still blends; otherwise fires when this camera is active.
    bool WaitBlendComplete();
    engine::Ref<engine::VirtualCamera> virtualCamera_;
    int32_t listener_ = 0;
    int32_t waiting_ = 0;
};
