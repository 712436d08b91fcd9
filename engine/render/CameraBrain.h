#pragma once
// The camera rig's brain: follows which virtual camera is live, blends from the one before over
// `defaultBlend` seconds of game time (a cut when there was none or the time is 0) and tells the
// incoming camera's listeners that it went live, with the outgoing one. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Behaviour {
public:
    // (incoming, outgoing); the outgoing camera may be null.
    using LiveHandler = std::function<void(VirtualCamera* incoming, VirtualCamera* outgoing)>;

    float defaultBlend = 2.0f;

    bool IsBlending() const { return blending_; }
    // The camera the brain shows or blends into, or null.
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }

    // Calls `handler` each time `camera` goes live under a brain; returns an id for Remove.
    static int32_t AddLiveListener(VirtualCamera* camera, LiveHandler handler);
    static void RemoveLiveListener(int32_t id);

    void LateUpdate() override;

private:
    Ref<VirtualCamera> active_;
    float elapsed_ = 0;
    float duration_ = 0;
    bool blending_ = false;
};

}  // namespace engine
